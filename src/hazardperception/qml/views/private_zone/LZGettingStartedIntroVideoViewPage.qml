pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import HazardPerception

// The guide's introduction section: the instruction and the video's still under a play symbol,
// which plays it; the text and the picture side by side in landscape.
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

        // Upright the picture lies under the text, in landscape beside it; either way it is no
        // higher than the page leaves it, so that it shows whole without scrolling.
        Grid {
            id: content
            readonly property real margin: 16 * page.unit
            width: Math.min(flickable.width - 2 * margin, (page.landscape ? 900 : 560) * page.unit)
            x: (flickable.width - width) / 2
            y: margin
            columns: page.landscape ? 2 : 1
            spacing: margin
            horizontalItemAlignment: Grid.AlignHCenter
            verticalItemAlignment: Grid.AlignVCenter

            Label {
                id: lblDvsaIntroText
                objectName: "lblDvsaIntroText"
                // Half the row in landscape, whatever the picture's size, so that neither waits
                // on the other.
                width: page.landscape ? (content.width - content.spacing) / 2 : content.width
                text: page.view ? page.view.introText : ""
                wrapMode: Text.WordWrap
                color: Skin.textColor
                font.pixelSize: 15 * page.unit
                lineHeight: 1.2
            }

            Rectangle {
                id: frame
                objectName: "rctDvsaIntroPicture"
                // The page's height less the margins, and upright less the text above.
                readonly property real room: flickable.height - 2 * content.margin
                                             - (page.landscape ? 0 : lblDvsaIntroText.height + content.spacing)
                width: Math.max(Math.min(160 * page.unit, content.width),
                                Math.min(page.landscape ? lblDvsaIntroText.width : content.width, room * 16 / 9))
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
                // What a tap does: play it.
                PlaySymbol {
                    objectName: "imgPlay"
                    anchors.centerIn: parent
                    visible: imgDvsaIntroThumbnail.status === Image.Ready
                    opacity: 0.9
                }
                TapHandler {
                    onTapped: page.view.playIntroduction()
                }
            }
        }
    }
}
