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

        // A Loader in Qt 6.4 cannot make a bound component, so the loaded panels read the outer ids unbound.
        Loader {
            active: panel.player.cuePointText !== null
            visible: panel.player.cuePointTextOnLayer
            sourceComponent: HPTCuePointTextPanel {
                box: panel.player.cuePointText // qmllint disable unqualified
                unit: panel.unit // qmllint disable unqualified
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

    Loader {
        active: panel.player.flagBar !== null
        sourceComponent: HazardPerceptionFlagBarPanel {
            bar: panel.player.flagBar // qmllint disable unqualified
            unit: panel.unit // qmllint disable unqualified
        }
    }

    Loader {
        active: panel.player.progressBar !== null
        sourceComponent: HazardPerceptionProgressBarPanel {
            bar: panel.player.progressBar // qmllint disable unqualified
            unit: panel.unit // qmllint disable unqualified
        }
    }
}
