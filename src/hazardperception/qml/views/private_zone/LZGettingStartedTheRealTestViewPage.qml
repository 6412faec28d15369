import HazardPerception

// The guide's section on the real test.
TextSectionPage {
    objectName: "page_LZGettingStartedTheRealTestView"
    heading: qsTr("On the day")
    body: view ? view.paragraphBody : ""
    bodyName: "lblPara4Body"
}
