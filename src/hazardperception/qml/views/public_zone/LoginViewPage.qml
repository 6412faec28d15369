pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import HazardPerception

// The login form: user name, password, the check box for remembering the name and the login
// button, in a column in the middle that scrolls when the display is short. Tab moves between the
// fields and Enter in the password field logs in.
ViewPage {
    id: page
    required property LoginView view

    readonly property real unit: App.scaleFactor
    readonly property real margin: 16 * unit

    backgroundColor: "#F0F0F0"
    navigationItems: BackItem { view: page.view }
    actionItems: ActionBarItem {
        objectName: "btnHelp"
        iconName: "help"
        accessibleName: qsTr("Help")
        onTriggered: page.view.showHelp()
    }

    Flickable {
        id: scroller
        anchors.fill: parent
        contentWidth: width
        contentHeight: Math.max(height, form.height + 2 * page.margin)
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ScrollBar.vertical: FadingScrollBar {}

        Column {
            id: form
            width: Math.min(scroller.width - 2 * page.margin, 400 * page.unit)
            x: (scroller.width - width) / 2
            // In the upper part of a tall display, where the eye starts; at the top of a short one.
            y: Math.max(page.margin, (scroller.height - height) / 3)
            spacing: 16 * page.unit

            Label {
                objectName: "lblIntro"
                width: parent.width
                text: qsTr("Log in with the username and password of your account on our web site.")
                wrapMode: Text.WordWrap
                font.pixelSize: 15 * page.unit
                color: Skin.textColor
            }

            Column {
                width: parent.width
                spacing: 6 * page.unit

                Label {
                    id: lblUsername
                    text: qsTr("Username")
                    font.pixelSize: 14 * page.unit
                    color: Skin.secondaryTextColor
                }
                LoginField {
                    id: txtUsername
                    objectName: "txtUsername"
                    Accessible.name: lblUsername.text
                    width: parent.width
                    focus: true
                    text: page.view ? page.view.username : ""
                    onTextEdited: page.view.username = text
                    onAccepted: txtPassword.forceActiveFocus()
                    KeyNavigation.tab: txtPassword
                }
            }

            Column {
                width: parent.width
                spacing: 6 * page.unit

                Label {
                    id: lblPassword
                    text: qsTr("Password")
                    font.pixelSize: 14 * page.unit
                    color: Skin.secondaryTextColor
                }
                LoginField {
                    id: txtPassword
                    objectName: "txtPassword"
                    Accessible.name: lblPassword.text
                    width: parent.width
                    echoMode: TextInput.Password
                    text: page.view ? page.view.password : ""
                    onTextEdited: page.view.password = text
                    onAccepted: page.view.login()
                    KeyNavigation.tab: chkRememberUsername
                    KeyNavigation.backtab: txtUsername
                }
            }

            FlatCheckBox {
                id: chkRememberUsername
                objectName: "chkRememberUsername"
                width: parent.width
                text: qsTr("Remember my username")
                checked: page.view ? page.view.rememberUsername : false
                onToggled: page.view.rememberUsername = checked
                KeyNavigation.tab: btnLogin
            }

            FlatButton {
                id: btnLogin
                objectName: "btnLogin"
                width: parent.width
                enabled: page.view ? !page.view.loggingIn : false
                text: qsTr("Log in")
                onClicked: page.view.login()
                Keys.onReturnPressed: page.view.login()
                Keys.onEnterPressed: page.view.login()
            }
        }
    }
}
