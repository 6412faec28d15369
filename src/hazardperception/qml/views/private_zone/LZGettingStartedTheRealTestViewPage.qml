pragma ComponentBehavior: Bound
import QtQuick
import HazardPerception

// The guide's section on the real test.
TextSectionPage {
    id: page
    required property LZGettingStartedTheRealTestView view

    objectName: "page_LZGettingStartedTheRealTestView"
    heading: qsTr("On the day")
    body: view ? view.paragraphBody : ""
    bodyName: "lblPara4Body"
    navigationItems: BackItem { view: page.view }
}
