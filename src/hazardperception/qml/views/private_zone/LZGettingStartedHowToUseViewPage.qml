pragma ComponentBehavior: Bound
import QtQuick
import HazardPerception

// The guide's section on how to practise with the videos.
TextSectionPage {
    id: page
    required property LZGettingStartedHowToUseView view

    objectName: "page_LZGettingStartedHowToUseView"
    heading: qsTr("Watching the videos")
    body: view ? view.paragraphBody : ""
    bodyName: "lblPara1Body"
    navigationItems: BackItem { view: page.view }
}
