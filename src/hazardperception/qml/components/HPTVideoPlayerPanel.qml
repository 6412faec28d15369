pragma ComponentBehavior: Bound
import QtQuick
import HazardPerception

// Draws a player on its screen: the tap layer with the black bars and the cue point text, and
// the flag bar or the progress bar in the strip above it. The video lies behind the screen.
Item {
    id: panel

    required property HPTVideoPlayer player
    readonly property real unit: player.scaleFactor

    width: player.size.width * unit
    height: player.size.height * unit

    Component.onDestruction: if (player) player.onStage = false

    Item {
        id: gOverlays
        objectName: "gOverlays"
        anchors.fill: parent
        Accessible.role: Accessible.Button
        Accessible.name: qsTr("Video")

        Repeater {
            model: panel.player.blackBars

            Rectangle {
                required property var modelData
                objectName: modelData.id
                x: modelData.rect.x * panel.unit
                y: modelData.rect.y * panel.unit
                width: modelData.rect.width * panel.unit
                height: modelData.rect.height * panel.unit
                color: "black"
            }
        }

        // Each strip part is made while the player has it. A repeater rather than a loader: Qt 6.4's
        // loader refuses a bound component made in a file that another bound component made.
        Repeater {
            model: panel.player.cuePointText ? [panel.player.cuePointText] : []

            HPTCuePointTextPanel {
                required property HPTCuePointText modelData
                box: modelData
                unit: panel.unit
                visible: panel.player.cuePointTextOnLayer
            }
        }

        // The press is the tap, however long it is held and however far the finger then slides:
        // the learner reacted when pressing. The handler grabs each press once, as it comes.
        TapHandler {
            gesturePolicy: TapHandler.ReleaseWithinBounds
            onGrabChanged: (transition, point) => {
                if (transition === PointerDevice.GrabExclusive)
                    panel.player.onTapLayerTapped(point.pressTimestamp)
            }
        }

        HPTTapKeyFilter {
            player: panel.player
        }
    }

    Repeater {
        model: panel.player.flagBar ? [panel.player.flagBar] : []

        HazardPerceptionFlagBarPanel {
            required property HazardPerceptionFlagBar modelData
            bar: modelData
            unit: panel.unit
        }
    }

    Repeater {
        model: panel.player.progressBar ? [panel.player.progressBar] : []

        HazardPerceptionProgressBarPanel {
            required property HazardPerceptionProgressBar modelData
            bar: modelData
            unit: panel.unit
        }
    }
}
