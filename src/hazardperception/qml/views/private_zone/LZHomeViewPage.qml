pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import HazardPerception

// The progress screen: the overall bar, the four category rows, and beside or under them the mock
// tests over time, the synchronisation group and the shortcuts for a user who has not started yet.
ViewPage {
    id: page
    required property LZHomeView view

    readonly property real unit: App.scaleFactor
    readonly property real margin: 16 * unit

    backgroundColor: "#FFFFFF"
    navigationItems: ActionBarItem {
        objectName: "btnLogout"
        text: page.view.logoutCaption
        onTriggered: page.view.logout()
    }
    actionItems: ActionBarItem {
        objectName: "btnHelp"
        iconName: "help"
        accessibleName: qsTr("Help")
        onTriggered: page.view.showHelp()
    }

    Flickable {
        id: scroller
        objectName: "flkProgress"
        anchors.fill: parent
        contentWidth: width
        contentHeight: content.height + 2 * page.margin
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ScrollBar.vertical: FadingScrollBar {}

        // Drawn once into a texture, and again only when something in it changes.
        Item {
            id: content
            x: page.margin
            y: page.margin
            width: scroller.width - 2 * page.margin
            height: page.landscape ? Math.max(counts.height, groups.height) : counts.height + groups.height + page.margin
            layer.enabled: true

            Column {
                id: counts
                width: page.landscape ? (content.width - page.margin) * 0.56 : content.width
                spacing: 4 * page.unit

                Label {
                    text: qsTr("Your results on the practice clips")
                    font.pixelSize: 13 * page.unit
                    font.bold: true
                    color: Skin.secondaryTextColor
                }

                HorizontalStackedBarChartPanel {
                    objectName: "bcVideos"
                    chart: page.view.bcVideos
                    width: parent.width
                    height: 30 * page.unit
                }

                Item { width: 1; height: 6 * page.unit }

                ProgressCategoryRow {
                    width: parent.width
                    key: page.view.bcVideosPassed
                    count: page.view.videosPassedCount
                    sentence: page.view.videosPassedText
                    keyName: "bcVideosPassed"
                    countName: "lblVideosPassed"
                    sentenceName: "lblVideosPassedText"
                }
                ProgressCategoryRow {
                    width: parent.width
                    key: page.view.bcVideosNotPassedLessThan80Percent
                    count: page.view.videosNotPassedLessThan80PercentCount
                    sentence: page.view.videosNotPassedLessThan80PercentText
                    keyName: "bcVideosNotPassedLessThan80Percent"
                    countName: "lblVideosNotPassedLessThan80Percent"
                    sentenceName: "lblVideosNotPassedLessThan80PercentText"
                }
                ProgressCategoryRow {
                    width: parent.width
                    key: page.view.bcVideosNotPassedLessThan40Percent
                    count: page.view.videosNotPassedLessThan40PercentCount
                    sentence: page.view.videosNotPassedLessThan40PercentText
                    keyName: "bcVideosNotPassedLessThan40Percent"
                    countName: "lblVideosNotPassedLessThan40Percent"
                    sentenceName: "lblVideosNotPassedLessThan40PercentText"
                }
                ProgressCategoryRow {
                    width: parent.width
                    key: page.view.bcVideosNotYetSeen
                    count: page.view.videosNotYetSeenCount
                    sentence: page.view.videosNotYetSeenText
                    keyName: "bcVideosNotYetSeen"
                    countName: "lblVideosNotYetSeen"
                    sentenceName: "lblVideosNotYetSeenText"
                }
            }

            Column {
                id: groups
                x: page.landscape ? counts.width + page.margin : 0
                y: page.landscape ? 0 : counts.height + page.margin
                width: page.landscape ? content.width - counts.width - page.margin : content.width
                spacing: 12 * page.unit

                MockTestChartPanel {
                    objectName: "mockTestChart"
                    width: parent.width
                    visible: page.view.mockTestChart.shown
                    chart: page.view.mockTestChart
                    onPointClicked: index => page.view.openMockTest(index)
                }

                ProgressShortcut {
                    objectName: "grpSync"
                    width: parent.width
                    visible: page.view.syncVisible
                    text: page.view.dateLastSynced
                    textName: "lblDateLastSynced"
                    buttonName: "btnSyncWithServer"
                    buttonText: qsTr("Sync now")
                    onClicked: page.view.syncWithServer()
                }

                ProgressShortcut {
                    objectName: "grpGoToVideos"
                    width: parent.width
                    visible: page.view.shortcutsVisible
                    text: qsTr("Pick a clip and take your first test.")
                    buttonName: "btnGoToVideos"
                    buttonText: qsTr("Go to the videos")
                    onClicked: page.view.goToVideos()
                }

                ProgressShortcut {
                    objectName: "grpGettingStarted"
                    width: parent.width
                    visible: page.view.shortcutsVisible
                    text: qsTr("New to hazard perception? Find out how the test works.")
                    buttonName: "btnGettingStarted"
                    buttonText: qsTr("Getting started")
                    buttonColor: "#3C4A5C"
                    onClicked: page.view.goToGettingStarted()
                }
            }
        }
    }
}
