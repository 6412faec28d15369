import QtQuick
import HazardPerception

// Help for the login screen.
TextSectionPage {
    id: page

    body: page.view ? page.view.helpText : ""
    bodyName: "lblThisApp"
}
