import QtQuick
import HazardPerception

// Help for the videos list.
TextSectionPage {
    id: page
    required property LZVideosHelpView view

    objectName: "page_LZVideosHelpView"
    heading: qsTr("Your practice clips")
    body: view ? view.helpText : ""
    bodyName: "lblHelp"
    navigationContent: Component { BackButton { view: page.view } } // qmllint disable unqualified
}
