pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import HazardPerception

// A button for the action bar: an icon, a caption, or both, in the accent colour.
AbstractButton {
    id: control

    readonly property real unit: App.scaleFactor
    // A skin icon name, such as "help" or "back_arrow"; none for a caption alone.
    property string iconName: ""

    implicitHeight: Skin.actionBarHeight * unit
    implicitWidth: Math.max(implicitHeight, content.implicitWidth + 12 * unit)
    font.pixelSize: 16 * unit
    // Qt 6.4's buttons list a screen reader's press but do nothing on it.
    Accessible.onPressAction: if (control.enabled) control.clicked()

    contentItem: Item { /* Qt 6.4's lint flags any id in a deferred part; the button's width reads this one's */ // qmllint disable deferred-property-id
        Row {
            id: content
            anchors.centerIn: parent
            spacing: 2 * control.unit

            Image {
                anchors.verticalCenter: parent.verticalCenter
                visible: control.iconName !== ""
                width: 26 * control.unit
                height: width
                sourceSize { width: Math.round(width); height: Math.round(height) }
                source: control.iconName !== "" ? Skin.icon(control.iconName) : ""
                Accessible.ignored: true
            }
            Label {
                anchors.verticalCenter: parent.verticalCenter
                visible: control.text !== ""
                text: control.text
                font: control.font
                color: Skin.accentColor
            }
        }
    }

    background: Rectangle {
        color: control.down ? Qt.darker(Skin.barColor, 1.08) : "transparent"
        radius: 4 * control.unit
    }
}
