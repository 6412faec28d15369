pragma ComponentBehavior: Bound
import QtQuick
import HazardPerception

// The guide's section on one hazard as it develops.
TextSectionPage {
    id: page
    required property LZGettingStartedExampleScenariosView view

    objectName: "page_LZGettingStartedExampleScenariosView"
    heading: qsTr("From parked car to hazard")
    body: view ? view.paragraphBody : ""
    bodyName: "lblPara3Body"
    navigationItems: BackItem { view: page.view }
}
