import HazardPerception

// The guide's section on one hazard as it develops.
TextSectionPage {
    objectName: "page_LZGettingStartedExampleScenariosView"
    heading: qsTr("From parked car to hazard")
    body: view ? view.paragraphBody : ""
    bodyName: "lblPara3Body"
}
