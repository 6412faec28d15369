pragma ComponentBehavior: Bound
import QtQuick
import HazardPerception

// The iOS start screen: the start picture, then the way in with the local account and the
// web-service login.
ViewPage {
    id: page
    required property HomeView_iOS view

    backgroundColor: "#F0F0F0"

    HomeStartPicture {
        id: imgHome
        view: page.view
    }

    HomeButtonPanel {
        id: buttons
        picture: imgHome

        FlatButton {
            objectName: "btnLoginWithLocalAccount"
            width: buttons.buttonWidth
            text: page.view.localAccountCaption
            onClicked: page.view.loginWithLocalAccount()
        }

        FlatButton {
            objectName: "btnLoginWithVelkAccount"
            width: buttons.buttonWidth
            visible: page.view.velkLoginVisible
            fillColor: "#3C4A5C"
            text: qsTr("Log in to your account")
            onClicked: page.view.loginWithVelkAccount()
        }
    }
}
