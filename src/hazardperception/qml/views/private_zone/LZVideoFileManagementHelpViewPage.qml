import QtQuick
import HazardPerception

// Help for video file management.
TextSectionPage {
    id: page
    required property LZVideoFileManagementHelpView view

    objectName: "page_LZVideoFileManagementHelpView"
    heading: qsTr("Your video files")
    body: view ? view.helpText : ""
    bodyName: "lblHelp"
    navigationContent: Component { BackButton { view: page.view } } // qmllint disable unqualified
}
