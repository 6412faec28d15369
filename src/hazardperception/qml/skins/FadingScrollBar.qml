pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import HazardPerception

// A thin scroll bar that shows while the content moves and fades away after.
ScrollBar {
    id: control

    readonly property real unit: App.scaleFactor

    policy: ScrollBar.AsNeeded
    padding: 2 * unit

    contentItem: Rectangle {
        implicitWidth: 4 * control.unit
        implicitHeight: 4 * control.unit
        radius: width / 2
        color: "#000000"
        opacity: control.active && control.size < 1 ? 0.45 : 0

        Behavior on opacity {
            NumberAnimation { duration: 450 }
        }
    }

    background: null
}
