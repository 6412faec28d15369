pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import HazardPerception

// The skin's check box: an outlined square that fills with the accent colour and a tick.
CheckBox {
    id: control

    readonly property real unit: App.scaleFactor

    spacing: 10 * unit
    font.pixelSize: 16 * unit

    // A screen reader's press or toggle does what a tap does. Left to Qt 6.4, it would only flip
    // the check mark and tell no handler.
    function toggleAsTapped() {
        if (!enabled)
            return;
        toggle();
        toggled();
        clicked();
    }
    Accessible.onPressAction: toggleAsTapped()
    Accessible.onToggleAction: toggleAsTapped()

    indicator: Rectangle {
        implicitWidth: 24 * control.unit
        implicitHeight: 24 * control.unit
        x: control.leftPadding
        y: (control.height - height) / 2
        radius: 4 * control.unit
        color: control.checked ? Skin.accentColor : "white"
        border.color: control.checked ? Skin.accentColor : Skin.secondaryTextColor
        border.width: Math.max(1, 1.5 * control.unit)

        Text {
            anchors.centerIn: parent
            visible: control.checked
            text: "\u2713"
            // The check box itself says whether it is checked.
            Accessible.ignored: true
            color: "white"
            font.pixelSize: 18 * control.unit
            font.bold: true
        }
    }

    contentItem: Label {
        leftPadding: control.indicator.width + control.spacing
        text: control.text
        font: control.font
        color: Skin.textColor
        verticalAlignment: Text.AlignVCenter
        wrapMode: Text.Wrap
    }
}
