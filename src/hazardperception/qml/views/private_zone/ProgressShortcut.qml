pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import HazardPerception

// A card of the progress screen: a line of text over a button, and below it whatever the card is
// given.
Rectangle {
    id: card
    default property alias extraContent: content.data

    property alias text: message.text
    property alias textName: message.objectName
    property alias buttonText: button.text
    property alias buttonName: button.objectName
    property alias buttonColor: button.fillColor
    readonly property real unit: App.scaleFactor
    signal clicked()

    implicitHeight: content.implicitHeight + 24 * unit
    radius: 8 * unit
    color: "#F3F6FA"
    border.color: Skin.separatorColor
    border.width: 1

    Column {
        id: content
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        anchors.margins: 12 * card.unit
        spacing: 10 * card.unit

        Label {
            id: message
            width: parent.width
            visible: text !== ""
            font.pixelSize: 14 * card.unit
            color: Skin.textColor
            wrapMode: Text.WordWrap
        }

        FlatButton {
            id: button
            width: parent.width
            onClicked: card.clicked()
        }
    }
}
