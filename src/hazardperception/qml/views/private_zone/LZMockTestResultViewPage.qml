pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import HazardPerception

// A mock test's result: the total and the verdict, then a row per clip that opens its results.
ViewPage {
    id: page
    required property LZMockTestResultView view
    objectName: "page_LZMockTestResultView"

    readonly property real unit: App.scaleFactor

    navigationItems: BackItem {
        view: page.view
    }

    Flickable {
        id: flickable
        objectName: "flkMockTestResult"
        anchors.fill: parent
        contentHeight: content.height + 2 * content.y
        clip: true
        ScrollBar.vertical: FadingScrollBar {}

        Column {
            id: content
            width: Math.min(flickable.width - 32 * page.unit, 560 * page.unit)
            x: (flickable.width - width) / 2
            y: 16 * page.unit
            spacing: 8 * page.unit

            Label {
                objectName: "lblScore"
                width: parent.width
                text: page.view ? page.view.score : ""
                wrapMode: Text.WordWrap
                color: Skin.accentColor
                font.pixelSize: 22 * page.unit
                font.bold: true
            }
            Label {
                objectName: "lblVerdict"
                width: parent.width
                text: page.view ? page.view.verdict : ""
                wrapMode: Text.WordWrap
                color: page.view && page.view.passed ? "#1E8E1E" : "#C00000"
                font.pixelSize: 17 * page.unit
                font.bold: true
            }
            Label {
                objectName: "lblWhen"
                width: parent.width
                text: page.view ? page.view.when : ""
                color: Skin.secondaryTextColor
                font.pixelSize: 13 * page.unit
            }
            Repeater {
                model: page.view ? page.view.rows : []

                ItemDelegate {
                    id: row
                    required property int index
                    required property mockTestResultRow modelData

                    objectName: "clip_" + index
                    width: content.width
                    enabled: modelData.opens
                    padding: 8 * page.unit
                    onClicked: page.view.openClip(index)
                    Accessible.role: Accessible.Button
                    Accessible.name: modelData.caption
                    Accessible.onPressAction: page.view.openClip(index)
                    Accessible.description: modelData.scoreText

                    background: Rectangle {
                        color: row.down ? Qt.rgba(0, 0, 0, 0.06) : "white"
                        Rectangle {
                            anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
                            height: Math.max(1, Math.round(page.unit))
                            color: Skin.separatorColor
                        }
                    }
                    contentItem: Item { /* Qt 6.4's lint flags any id in a deferred part; these parts anchor to each other */ // qmllint disable deferred-property-id
                        implicitHeight: Math.max(lblCaption.implicitHeight + lblClipScore.implicitHeight, 20 * page.unit)

                        Label {
                            id: lblCaption
                            anchors { left: parent.left; right: imgArrow.left; rightMargin: 6 * page.unit }
                            text: row.modelData.caption
                            elide: Text.ElideRight
                            color: Skin.textColor
                            font.pixelSize: 15 * page.unit
                            font.bold: true
                        }
                        Label {
                            id: lblClipScore
                            objectName: "lblClipScore"
                            anchors { left: parent.left; right: imgArrow.left; top: lblCaption.bottom }
                            text: row.modelData.scoreText
                            // Wrapped, as the reason a clip was voided must be read whole.
                            wrapMode: Text.WordWrap
                            color: row.modelData.voided ? "#C00000" : Skin.secondaryTextColor
                            font.pixelSize: 13 * page.unit
                        }
                        Image {
                            id: imgArrow
                            Accessible.ignored: true
                            visible: row.modelData.opens
                            anchors { right: parent.right; verticalCenter: parent.verticalCenter }
                            width: 20 * page.unit
                            height: width
                            sourceSize { width: Math.round(width); height: Math.round(height) }
                            source: Skin.icon("right_arrow")
                        }
                    }
                }
            }
            FlatButton {
                objectName: "btnDone"
                width: parent.width
                text: qsTr("Done")
                onClicked: page.view.done()
            }
        }
    }
}
