pragma ComponentBehavior: Bound
import QtQuick
import HazardPerception

// Draws the flag bar: its red flags from left to right, each in its room.
Item {
    id: panel

    required property HazardPerceptionFlagBar bar
    required property real unit

    x: bar.area.x * unit
    y: bar.area.y * unit
    width: bar.area.width * unit
    height: bar.area.height * unit
    objectName: "flagBar"
    // Read again as each tap comes.
    Accessible.role: Accessible.StaticText
    Accessible.name: bar.tapCountText

    // Taps on the flag bar do not reach the video.
    MouseArea {
        anchors.fill: parent
    }

    Row {
        objectName: "flags"
        anchors.verticalCenter: parent.verticalCenter

        Repeater {
            model: panel.bar.flags

            Item {
                required property var modelData
                width: modelData.room * panel.unit
                height: modelData.size * panel.unit

                RedFlag {
                    width: parent.height
                    height: parent.height
                }
            }
        }
    }
}
