import HazardPerception

// The guide's section on the kinds of hazard to watch for.
TextSectionPage {
    objectName: "page_LZGettingStartedHintsAndTipsView"
    heading: qsTr("What to look out for")
    body: view ? view.paragraphBody : ""
    bodyName: "lblPara2Body"
}
