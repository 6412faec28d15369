pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import HazardPerception

// "Clip n of N": a black page that counts down to the clip, which a tap anywhere starts at once.
ViewPage {
    id: page
    required property LZMockTestClipStartView view
    objectName: "page_LZMockTestClipStartView"

    readonly property real unit: App.scaleFactor

    backgroundColor: "black"
    // The whole page is the one control: a tap anywhere starts the clip.
    Accessible.role: Accessible.Button
    Accessible.name: page.view ? page.view.header : ""
    Accessible.description: page.view ? page.view.info : ""
    Accessible.onPressAction: page.view.start()

    navigationItems: ActionBarItem {
        objectName: "btnBack"
        iconName: "back_arrow"
        text: qsTr("Back")
        goesBack: true
        onTriggered: page.view.goBack()
    }

    Column {
        anchors.centerIn: parent
        width: Math.min(parent.width - 48 * page.unit, 520 * page.unit)
        spacing: 12 * page.unit

        Label {
            objectName: "lblHeader"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: page.view ? page.view.header : ""
            wrapMode: Text.WordWrap
            color: "white"
            font.pixelSize: 26 * page.unit
            font.bold: true
        }
        Label {
            objectName: "lblCountdown"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: page.view ? page.view.secondsLeft : ""
            color: "white"
            font.pixelSize: 44 * page.unit
            font.bold: true
        }
        Label {
            objectName: "lblInfo"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: page.view ? page.view.info : ""
            wrapMode: Text.WordWrap
            color: "white"
            font.pixelSize: 15 * page.unit
        }
    }

    TapHandler {
        onTapped: page.view.start()
    }
}
