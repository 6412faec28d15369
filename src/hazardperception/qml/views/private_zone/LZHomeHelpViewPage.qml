import QtQuick
import QtQuick.Controls.Basic
import HazardPerception

// Help for the progress screen, with the synchronisation paragraph for users who synchronise.
ViewPage {
    id: page
    required property LZHomeHelpView view

    readonly property real unit: App.scaleFactor
    readonly property real margin: 16 * unit

    backgroundColor: "#FFFFFF"
    navigationContent: Component { BackButton { view: page.view } } // qmllint disable unqualified

    Flickable {
        id: scroller
        anchors.fill: parent
        contentWidth: width
        contentHeight: text.height + 2 * page.margin
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ScrollBar.vertical: FadingScrollBar {}

        Column {
            id: text
            x: page.margin
            y: page.margin
            width: scroller.width - 2 * page.margin
            spacing: 14 * page.unit

            Label {
                objectName: "lblHelp"
                width: parent.width
                text: page.view.helpText
                font.pixelSize: 15 * page.unit
                color: Skin.textColor
                wrapMode: Text.WordWrap
                lineHeight: 1.15
            }

            Label {
                objectName: "lblSyncHelp"
                width: parent.width
                visible: page.view.syncHelpVisible
                text: page.view.syncHelpText
                font.pixelSize: 15 * page.unit
                color: Skin.textColor
                wrapMode: Text.WordWrap
                lineHeight: 1.15
            }
        }
    }
}
