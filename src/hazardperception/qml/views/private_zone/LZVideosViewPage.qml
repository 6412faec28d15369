pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import HazardPerception

// The videos list: the mock test control, then one row per clip with its thumbnail, name, status
// bar, and its last score and date or the not-yet-seen mark.
ViewPage {
    id: page
    required property LZVideosView view
    objectName: "page_LZVideosView"

    readonly property real unit: App.scaleFactor

    actionItems: ActionBarItem {
        objectName: "btnHelp"
        iconName: "help"
        accessibleName: qsTr("Help")
        onTriggered: page.view.showHelp()
    }

    // The rows are attached once per screen, whichever comes first: activation or a resize.
    onWidthChanged: if (view) view.bindPortrait()
    onHeightChanged: if (view) view.bindPortrait()

    // A whole mock test, above the single clips.
    Rectangle {
        id: grpMockTest
        objectName: "grpMockTest"
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: btnMockTest.height + 16 * page.unit
        color: "white"

        FlatButton {
            id: btnMockTest
            objectName: "btnMockTest"
            anchors.centerIn: parent
            width: Math.min(parent.width - 16 * page.unit, 420 * page.unit)
            text: qsTr("Mock test")
            Accessible.description: qsTr("Take a whole test of clips in a row, as in the real test")
            onClicked: page.view.startMockTest()
        }
        Rectangle {
            anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
            height: Math.max(1, Math.round(page.unit))
            color: Skin.separatorColor
        }
    }

    ListView {
        id: lstVideos
        objectName: "lstVideos"
        anchors { left: parent.left; right: parent.right; top: grpMockTest.bottom; bottom: parent.bottom }
        clip: true
        model: page.view ? page.view.rows : [] /* Qt 6.4's lint cannot name a list of objects as a type */ // qmllint disable type
        ScrollBar.vertical: FadingScrollBar {}

        delegate: ItemDelegate {
            id: row
            required property LZVideosViewRow modelData
            required property int index

            objectName: "video_" + index
            width: ListView.view.width
            padding: 0
            onClicked: page.view.chooseVideo(index)
            Accessible.name: row.modelData.name
            Accessible.description: row.modelData.attempted ? lblScore.text + ", " + lblWhen.text : lblNotYetSeen.text

            background: Rectangle {
                color: "white"
                Rectangle {
                    anchors.fill: parent
                    color: Skin.accentColor
                    opacity: row.down ? 0.12 : 0
                }
                Rectangle {
                    anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
                    height: Math.max(1, Math.round(page.unit))
                    color: Skin.separatorColor
                }
            }

            contentItem: Item { /* Qt 6.4's lint flags any id in a deferred part; these parts anchor to each other */ // qmllint disable deferred-property-id
                implicitHeight: 72 * page.unit
                // Drawn once into an image over white, and again only when the row changes.
                layer.enabled: true

                Rectangle {
                    id: thumbnailFrame
                    anchors { left: parent.left; leftMargin: 8 * page.unit; verticalCenter: parent.verticalCenter }
                    width: 96 * page.unit
                    height: 54 * page.unit
                    color: "#E4E6EA"

                    // Shown while there is no picture: a neutral film frame.
                    Rectangle {
                        anchors.centerIn: parent
                        visible: imgThumbnail.status !== Image.Ready
                        width: 28 * page.unit
                        height: 20 * page.unit
                        radius: 3 * page.unit
                        color: "transparent"
                        border.color: "#A9AFB8"
                        border.width: 2 * page.unit
                    }
                    Image {
                        id: imgThumbnail
                        objectName: "imgThumbnail"
                        Accessible.ignored: true
                        anchors.fill: parent
                        fillMode: Image.PreserveAspectCrop
                        asynchronous: true
                        sourceSize { width: Math.round(width); height: Math.round(height) }
                        source: row.modelData.thumbnailSource
                    }
                }

                Column {
                    anchors {
                        left: thumbnailFrame.right
                        leftMargin: 10 * page.unit
                        right: imgItemRight.left
                        rightMargin: 6 * page.unit
                        verticalCenter: parent.verticalCenter
                    }
                    spacing: 5 * page.unit

                    Label {
                        objectName: "lblName"
                        width: parent.width
                        text: row.modelData.name
                        elide: Text.ElideRight
                        color: Skin.textColor
                        font.pixelSize: 15 * page.unit
                        font.bold: true
                    }
                    HorizontalStackedBarChartPanel {
                        objectName: "bcScore"
                        width: parent.width
                        height: 10 * page.unit
                        chart: row.modelData.bcScore
                    }
                    Row {
                        spacing: 12 * page.unit

                        Row {
                            objectName: "hgScore"
                            visible: row.modelData.attempted
                            Label {
                                id: lblScore
                                objectName: "lblScore"
                                text: row.modelData.scoreText
                                color: Skin.textColor
                                font.pixelSize: 13 * page.unit
                                font.bold: true
                            }
                        }
                        Row {
                            objectName: "hgWhen"
                            visible: row.modelData.attempted
                            Label {
                                id: lblWhen
                                objectName: "lblWhen"
                                text: row.modelData.whenText
                                color: Skin.secondaryTextColor
                                font.pixelSize: 13 * page.unit
                            }
                        }
                        Row {
                            objectName: "hgNotYetSeen"
                            visible: !row.modelData.attempted
                            Label {
                                id: lblNotYetSeen
                                text: qsTr("Not yet seen")
                                color: Skin.secondaryTextColor
                                font.pixelSize: 13 * page.unit
                                font.italic: true
                            }
                        }
                    }
                }

                Image {
                    id: imgItemRight
                    objectName: "imgItemRight"
                    Accessible.ignored: true
                    anchors { right: parent.right; rightMargin: 8 * page.unit; verticalCenter: parent.verticalCenter }
                    width: 20 * page.unit
                    height: width
                    sourceSize { width: Math.round(width); height: Math.round(height) }
                    source: Skin.icon("right_arrow")
                }
            }
        }
    }
}
