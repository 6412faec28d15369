pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import HazardPerception

// Draws any stand-in screen: its title, a back button when there is a screen to go back to, and
// a help button.
ViewPage {
    id: page
    required property View view

    objectName: "page_" + (view ? view.title : "")
    backgroundColor: "#F0F0F0"

    navigationItems: view && view.navigator && view.navigator.length > 1 ? [back] : []
    actionItems: ActionBarItem {
        objectName: "btnHelp"
        iconName: "help"
    }

    BackItem {
        id: back
        view: page.view
    }

    Column {
        anchors.centerIn: parent
        spacing: 12 * App.scaleFactor

        Label {
            objectName: "lblTitle"
            text: page.view ? page.view.title : ""
            font.pixelSize: 20 * App.scaleFactor
        }
        FlatButton {
            objectName: "btnContinue"
            text: "Continue"
        }
        FlatCheckBox {
            text: "Remember me"
            checked: true
        }
    }
}
