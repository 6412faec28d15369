import HazardPerception

// Help for the mode choice.
TextSectionPage {
    objectName: "page_LZVideoModeSelectorHelpView"
    heading: qsTr("Test or answers")
    body: view ? view.helpText : ""
    bodyName: "lblHelp"
}
