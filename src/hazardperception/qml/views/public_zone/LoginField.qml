pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import HazardPerception

// A text field of the login form: an outlined white box that shows the accent colour in focus.
TextField {
    id: input

    readonly property real unit: App.scaleFactor

    font.pixelSize: 16 * unit
    color: Skin.textColor
    leftPadding: 10 * unit
    rightPadding: 10 * unit
    inputMethodHints: Qt.ImhNoAutoUppercase | Qt.ImhNoPredictiveText
    selectByMouse: true

    background: Rectangle {
        implicitHeight: 42 * input.unit
        radius: 4 * input.unit
        color: "white"
        border.color: input.activeFocus ? Skin.accentColor : Skin.separatorColor
        border.width: Math.max(1, (input.activeFocus ? 2 : 1) * input.unit)
    }
}
