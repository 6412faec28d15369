pragma ComponentBehavior: Bound
import QtQuick
import HazardPerception

// The Android start screen: the start picture and the web-service login.
ViewPage {
    id: page
    required property HomeView_Android view

    backgroundColor: "#F0F0F0"

    HomeStartPicture {
        id: imgHome
        view: page.view
    }

    HomeButtonPanel {
        id: buttons
        picture: imgHome

        FlatButton {
            objectName: "btnLoginWithVelkAccount"
            width: buttons.buttonWidth
            visible: page.view.velkLoginVisible
            text: qsTr("Log in to your account")
            onClicked: page.view.loginWithVelkAccount()
        }
    }
}
