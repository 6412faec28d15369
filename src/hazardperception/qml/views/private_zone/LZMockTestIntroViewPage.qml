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

    Flickable {
        id: flickable
        objectName: "flkMockTestIntro"
        anchors.fill: parent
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
            FlatButton {
                objectName: "btnStartMockTest"
                width: parent.width
                text: qsTr("Start the mock test")
                onClicked: page.view.start()
            }
        }
    }
}
