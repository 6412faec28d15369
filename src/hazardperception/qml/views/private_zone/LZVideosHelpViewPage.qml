import HazardPerception

// Help for the videos list.
TextSectionPage {
    objectName: "page_LZVideosHelpView"
    heading: qsTr("Your practice clips")
    body: view ? view.helpText : ""
    bodyName: "lblHelp"
}
