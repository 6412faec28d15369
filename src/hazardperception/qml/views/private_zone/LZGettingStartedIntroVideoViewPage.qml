pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import HazardPerception

// The guide's introduction section: the instruction and the video's still, which plays it. The
// picture is wider in landscape.
ViewPage {
    id: page
    required property LZGettingStartedIntroVideoView view
    objectName: "page_LZGettingStartedIntroVideoView"

    readonly property real unit: App.scaleFactor

    navigationItems: BackItem { view: page.view }

    Flickable {
        id: flickable
        anchors.fill: parent
        contentHeight: content.height + 2 * content.y
        clip: true
        ScrollBar.vertical: FadingScrollBar {}

        Column {
            id: content
            width: Math.min(flickable.width - 32 * page.unit, 560 * page.unit)
            x: (flickable.width - width) / 2
            y: 16 * page.unit
            spacing: 16 * page.unit

            Label {
                objectName: "lblDvsaIntroText"
                width: parent.width
                text: page.view ? page.view.introText : ""
                wrapMode: Text.WordWrap
                color: Skin.textColor
                font.pixelSize: 15 * page.unit
                lineHeight: 1.2
            }

            Rectangle {
                id: frame
                anchors.horizontalCenter: parent.horizontalCenter
                width: page.landscape ? Math.min(parent.width, 400 * page.unit) : parent.width
                height: width * 9 / 16
                color: "#E4E6EA"
                Accessible.role: Accessible.Button
                Accessible.name: qsTr("Play the introduction video")
                Accessible.onPressAction: page.view.playIntroduction()

                // Shown while there is no picture: a neutral film frame.
                Rectangle {
                    anchors.centerIn: parent
                    visible: imgDvsaIntroThumbnail.status !== Image.Ready
                    width: 48 * page.unit
                    height: 34 * page.unit
                    radius: 4 * page.unit
                    color: "transparent"
                    border.color: "#A9AFB8"
                    border.width: 2 * page.unit
                }
                Image {
                    id: imgDvsaIntroThumbnail
                    objectName: "imgDvsaIntroThumbnail"
                    anchors.fill: parent
                    fillMode: Image.PreserveAspectFit
                    asynchronous: true
                    sourceSize { width: Math.round(width); height: Math.round(height) }
                    source: page.view ? page.view.thumbnailSource : ""
                }
                TapHandler {
                    onTapped: page.view.playIntroduction()
                }
            }
        }
    }
}
