pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import HazardPerception

// Video file management: one of two groups, by whether every video file is on the device, each
// with a line of explanation over its button.
ViewPage {
    id: page
    required property LZVideoFileManagementView view
    objectName: "page_LZVideoFileManagementView"

    readonly property real unit: App.scaleFactor

    navigationItems: BackItem { view: page.view }
    actionItems: ActionBarItem {
        objectName: "btnHelp"
        iconName: "help"
        accessibleName: qsTr("Help")
        onTriggered: page.view.showHelp()
    }

    Flickable {
        id: flickable
        anchors.fill: parent
        contentHeight: content.height + 2 * content.y
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ScrollBar.vertical: FadingScrollBar {}

        Column {
            id: content
            width: Math.min(flickable.width - 32 * page.unit, 560 * page.unit)
            x: (flickable.width - width) / 2
            y: 16 * page.unit
            spacing: 16 * page.unit

            ProgressShortcut {
                objectName: "grpFilesNotPresent"
                width: parent.width
                visible: page.view !== null && !page.view.filesArePresent
                text: qsTr("Some of the video files are not on this device yet. Download them to take the "
                           + "tests and see the answers.\n\nThe download is large: a Wi-Fi connection is best.")
                textName: "lblFilesNotPresent"
                buttonName: "btnDownloadFiles"
                buttonText: qsTr("Download the videos")
                onClicked: page.view.downloadFiles()

                // What a run that failed kept can be deleted too.
                FlatButton {
                    objectName: "btnDeleteFiles"
                    width: parent.width
                    visible: page.view !== null && page.view.downloadedFilesArePresent
                    text: qsTr("Delete the downloaded videos")
                    fillColor: "#B3261E"
                    onClicked: page.view.deleteFiles()
                }
            }

            ProgressShortcut {
                objectName: "grpFilesArePresent"
                width: parent.width
                visible: page.view !== null && page.view.filesArePresent
                text: qsTr("All the video files are on this device, ready to play.\n\nDelete the ones you "
                           + "downloaded to free the space again; you can download them again at any time.")
                textName: "lblFilesArePresent"
                buttonName: "btnDeleteFiles"
                buttonText: qsTr("Delete the videos")
                buttonColor: "#B3261E"
                onClicked: page.view.deleteFiles()
            }
        }
    }
}
