import QtQuick
import HazardPerception

// One run in the player: the player's bars and strip over the video that lies behind the scene,
// under a black cover until the video is ready.
ViewPage {
    id: page
    required property LZVideoPlayerView view
    objectName: "page_LZVideoPlayerView"

    backgroundColor: view ? view.backgroundColor : "black"

    navigationContent: Component {
        ActionBarButton {
            objectName: "btnBack"
            iconName: "back_arrow"
            text: qsTr("Back")
            onClicked: page.view.goBack() // qmllint disable unqualified
        }
    }
    actionContent: Component {
        ActionBarButton {
            objectName: "btnPlayPause"
            visible: page.view !== null && page.view.pauseAllowed // qmllint disable unqualified
            text: page.view && page.view.player && page.view.player.isVideoPlaying ? qsTr("Pause") : qsTr("Play") // qmllint disable unqualified
            onClicked: page.view.togglePlayPause() // qmllint disable unqualified
        }
    }

    // Square on the display's longer side, so that it covers the page in either orientation.
    Rectangle {
        id: blackCurtain
        objectName: "blackCurtain"
        z: -1
        width: page.view ? page.view.curtainSide : 0
        height: width
        color: "black"
        visible: page.view !== null && page.view.curtainVisible
    }

    Loader {
        active: page.view !== null && page.view.player !== null
        sourceComponent: HPTVideoPlayerPanel {
            player: page.view.player // qmllint disable unqualified
            // Under a dialog the video takes no taps, from the keyboard either.
            enabled: !App.tinted
        }
    }
}
