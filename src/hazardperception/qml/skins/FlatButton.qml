pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import HazardPerception

// The skin's button: a flat, rounded block of the accent colour with white text.
Button {
    id: control

    readonly property real unit: App.scaleFactor
    property color fillColor: Skin.accentColor

    padding: 10 * unit
    leftPadding: 20 * unit
    rightPadding: 20 * unit
    font.pixelSize: 16 * unit
    font.bold: true
    // Qt 6.4's buttons list a screen reader's press but do nothing on it.
    Accessible.onPressAction: if (control.enabled) control.clicked()

    contentItem: Label {
        text: control.text
        font: control.font
        color: "white"
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        // A long caption shrinks to fit before it is cut short.
        fontSizeMode: Text.HorizontalFit
        minimumPixelSize: 11 * control.unit
        elide: Text.ElideRight
    }

    background: Rectangle {
        implicitWidth: 120 * control.unit
        implicitHeight: 44 * control.unit
        radius: 6 * control.unit
        color: control.down ? Qt.darker(control.fillColor, 1.2) : control.fillColor
        opacity: control.enabled ? 1 : 0.4
    }
}
