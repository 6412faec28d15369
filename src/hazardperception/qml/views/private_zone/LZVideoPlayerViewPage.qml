pragma ComponentBehavior: Bound
import QtQuick
import HazardPerception

// One run in the player: the player's bars and strip over the video that lies behind the scene,
// under a black cover until the video is ready.
ViewPage {
    id: page
    required property LZVideoPlayerView view
    objectName: "page_LZVideoPlayerView"

    backgroundColor: view ? view.backgroundColor : "black"

    navigationItems: ActionBarItem {
        objectName: "btnBack"
        iconName: "back_arrow"
        text: qsTr("Back")
        goesBack: true
        onTriggered: page.view.goBack()
    }
    actionItems: ActionBarItem {
        objectName: "btnPlayPause"
        visible: page.view !== null && page.view.pauseAllowed
        text: page.view && page.view.player && page.view.player.isVideoPlaying ? qsTr("Pause") : qsTr("Play")
        onTriggered: page.view.togglePlayPause()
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

    // Made while the screen has a player. A repeater rather than a loader: Qt 6.4's loader refuses
    // a bound component once it is active after the page was made.
    Repeater {
        model: page.view && page.view.player ? [page.view.player] : []

        HPTVideoPlayerPanel {
            required property HPTVideoPlayer modelData
            player: modelData
            // Under a dialog the video takes no taps, from the keyboard either.
            enabled: !App.tinted
        }
    }
}
