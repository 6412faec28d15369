pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import HazardPerception

// Before a mock test: its rules, which format it takes and why, and the button that starts it.
ViewPage {
    id: page
    required property LZMockTestIntroView view
    objectName: "page_LZMockTestIntroView"

    readonly property real unit: App.scaleFactor

    navigationItems: BackItem {
        view: page.view
    }

    Flickable {
        id: flickable
        objectName: "flkMockTestIntro"
        anchors { left: parent.left; right: parent.right; top: parent.top; bottom: grpStart.top }
        contentHeight: content.height + 2 * content.y
        clip: true
        ScrollBar.vertical: FadingScrollBar {}

        Column {
            id: content
            width: Math.min(flickable.width - 32 * page.unit, 560 * page.unit)
            x: (flickable.width - width) / 2
            y: 16 * page.unit
            spacing: 12 * page.unit

            Label {
                objectName: "lblReason"
                width: parent.width
                text: page.view ? page.view.reason : ""
                wrapMode: Text.WordWrap
                color: Skin.accentColor
                font.pixelSize: 17 * page.unit
                font.bold: true
            }
            Label {
                objectName: "lblRules"
                width: parent.width
                text: page.view ? page.view.rules : ""
                wrapMode: Text.WordWrap
                color: Skin.textColor
                font.pixelSize: 15 * page.unit
                lineHeight: 1.2
            }
        }
    }

    // Always in sight below the rules, however long they are.
    Rectangle {
        id: grpStart
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        height: btnStartMockTest.height + 16 * page.unit
        color: "white"

        Rectangle {
            anchors { left: parent.left; right: parent.right; top: parent.top }
            height: Math.max(1, Math.round(page.unit))
            color: Skin.separatorColor
        }
        FlatButton {
            id: btnStartMockTest
            objectName: "btnStartMockTest"
            anchors.centerIn: parent
            width: Math.min(parent.width - 32 * page.unit, 560 * page.unit)
            text: qsTr("Start the mock test")
            onClicked: page.view.start()
        }
    }
}
