pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import HazardPerception

// A screen of fixed text under a back button: a heading, the screen's paragraphs and a note that
// some screens show only to some users, scrolling when they do not fit. It reads the same in
// either orientation.
ViewPage {
    id: page

    readonly property real unit: App.scaleFactor
    property string heading: ""
    property string body: ""
    // The name of the body's label, as the screen names it.
    property string bodyName: ""
    property string note: ""
    property string noteName: ""
    property bool noteVisible: false

    Flickable {
        id: flickable
        anchors.fill: parent
        contentHeight: content.height + 2 * content.y
        clip: true
        ScrollBar.vertical: FadingScrollBar {}

        Column {
            id: content
            // Long lines are hard to read, so wide windows keep a column in the middle.
            width: Math.min(flickable.width - 32 * page.unit, 560 * page.unit)
            x: (flickable.width - width) / 2
            y: 16 * page.unit
            spacing: 12 * page.unit

            Label {
                objectName: "lblHeading"
                width: parent.width
                visible: text !== ""
                text: page.heading
                wrapMode: Text.WordWrap
                color: Skin.accentColor
                font.pixelSize: 20 * page.unit
                font.bold: true
            }
            Label {
                objectName: page.bodyName
                width: parent.width
                text: page.body
                wrapMode: Text.WordWrap
                color: Skin.textColor
                font.pixelSize: 15 * page.unit
                lineHeight: 1.25
            }
            Label {
                objectName: page.noteName
                width: parent.width
                visible: page.noteVisible
                text: page.note
                wrapMode: Text.WordWrap
                color: Skin.textColor
                font.pixelSize: 15 * page.unit
                lineHeight: 1.25
            }
        }
    }
}
