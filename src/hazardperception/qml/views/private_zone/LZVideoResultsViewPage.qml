pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import HazardPerception

// The end of a run: the score (after a test), the message, how the taps scored or voided the run,
// and the three ways on. Portrait stacks the retake and answers buttons; landscape sets them side
// by side in one row.
ViewPage {
    id: page
    required property LZVideoResultsView view
    objectName: "page_LZVideoResultsView"

    readonly property real unit: App.scaleFactor

    Flickable {
        id: flickable
        objectName: "flkResults"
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
                objectName: "lblScore"
                width: parent.width
                // Hidden items take no room in a Column.
                visible: page.view !== null && page.view.scoreVisible
                text: page.view ? page.view.score : ""
                wrapMode: Text.WordWrap
                color: Skin.accentColor
                font.pixelSize: 22 * page.unit
                font.bold: true
            }
            Label {
                objectName: "lblMessage"
                width: parent.width
                text: page.view ? page.view.message : ""
                wrapMode: Text.WordWrap
                color: Skin.textColor
                font.pixelSize: 15 * page.unit
                lineHeight: 1.2
            }
            Label {
                objectName: "lblBreakdownTitle"
                width: parent.width
                visible: text !== ""
                text: page.view ? page.view.breakdownTitle : ""
                wrapMode: Text.WordWrap
                color: Skin.textColor
                font.pixelSize: 16 * page.unit
                font.bold: true
            }
            Repeater {
                model: page.view ? page.view.breakdown : []

                Label {
                    required property int index
                    required property string modelData

                    objectName: "lblBreakdown_" + index
                    width: content.width
                    text: modelData
                    wrapMode: Text.WordWrap
                    color: Skin.textColor
                    font.pixelSize: 15 * page.unit
                    lineHeight: 1.2
                }
            }
            FlatButton {
                objectName: "btnRetakeTest"
                width: parent.width
                visible: !page.landscape
                text: qsTr("Retake the test")
                onClicked: page.view.retakeTest()
            }
            FlatButton {
                objectName: "btnShowAnswers"
                width: parent.width
                visible: !page.landscape
                text: qsTr("See the answers")
                onClicked: page.view.showAnswers()
            }
            Row {
                objectName: "hgLandscapeButtons"
                width: parent.width
                visible: page.landscape
                spacing: 12 * page.unit

                FlatButton {
                    objectName: "btnRetakeTest2"
                    width: (parent.width - parent.spacing) / 2
                    text: qsTr("Retake the test")
                    onClicked: page.view.retakeTest()
                }
                FlatButton {
                    objectName: "btnShowAnswers2"
                    width: (parent.width - parent.spacing) / 2
                    text: qsTr("See the answers")
                    onClicked: page.view.showAnswers()
                }
            }
            FlatButton {
                objectName: "btnWatchAnotherVideo"
                width: parent.width
                fillColor: Skin.secondaryTextColor
                text: qsTr("Watch another video")
                onClicked: page.view.watchAnotherVideo()
            }
        }
    }
}
