import HazardPerception

// Help for video file management.
TextSectionPage {
    objectName: "page_LZVideoFileManagementHelpView"
    heading: qsTr("Your video files")
    body: view ? view.helpText : ""
    bodyName: "lblHelp"
}
