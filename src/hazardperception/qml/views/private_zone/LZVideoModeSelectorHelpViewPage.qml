import QtQuick
import HazardPerception

// Help for the mode choice.
TextSectionPage {
    id: page
    required property LZVideoModeSelectorHelpView view

    objectName: "page_LZVideoModeSelectorHelpView"
    heading: qsTr("Test or answers")
    body: view ? view.helpText : ""
    bodyName: "lblHelp"
    navigationContent: Component { BackButton { view: page.view } } // qmllint disable unqualified
}
