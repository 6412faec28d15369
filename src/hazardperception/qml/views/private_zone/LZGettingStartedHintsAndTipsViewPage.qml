pragma ComponentBehavior: Bound
import QtQuick
import HazardPerception

// The guide's section on the kinds of hazard to watch for.
TextSectionPage {
    id: page
    required property LZGettingStartedHintsAndTipsView view

    objectName: "page_LZGettingStartedHintsAndTipsView"
    heading: qsTr("What to look out for")
    body: view ? view.paragraphBody : ""
    bodyName: "lblPara2Body"
    navigationItems: BackItem { view: page.view }
}
