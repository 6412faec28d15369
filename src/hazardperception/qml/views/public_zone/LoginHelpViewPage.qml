import QtQuick
import HazardPerception

// Help for the login screen.
TextSectionPage {
    id: page
    required property LoginHelpView view

    body: page.view ? page.view.helpText : ""
    bodyName: "lblThisApp"
    navigationContent: Component { BackButton { view: page.view } } // qmllint disable unqualified
}
