pragma ComponentBehavior: Bound
import QtQuick
import HazardPerception

// Draws the cue point text: the explanation and, below it, the score with what the last test
// earned there, on a dark box.
Item {
    id: panel

    required property HPTCuePointText box
    required property real unit

    x: box.area.x * unit
    y: box.area.y * unit
    width: box.area.width * unit
    height: box.area.height * unit

    Rectangle {
        id: rctOutline
        objectName: "rctOutline"
        anchors.fill: parent
        color: "#000000"
        opacity: 0.7
        radius: 6 * panel.unit
    }

    Column {
        id: vgItems
        objectName: "vgItems"

        Text {
            id: lblText
            objectName: "lblText"
            visible: panel.box.textShown
            width: panel.box.textWidth * panel.unit
            text: panel.box.displayedText
            Accessible.name: text
            color: "#FFFFFF"
            wrapMode: Text.Wrap
            font.pixelSize: Math.max(1, panel.box.textFontSize * panel.unit)
            lineHeightMode: Text.ProportionalHeight
            lineHeight: 1.0
            topPadding: panel.box.textTopPadding * panel.unit
            leftPadding: panel.box.textSidePadding * panel.unit
            rightPadding: panel.box.textSidePadding * panel.unit
            bottomPadding: panel.box.textBottomPadding * panel.unit
        }

        Row {
            width: panel.width

            Text {
                id: lblScore
                objectName: "lblScore"
                visible: panel.box.scoreShown
                text: panel.box.scoreText
                Accessible.name: text
                color: "#FFD700"
                font.bold: true
                font.pixelSize: Math.max(1, panel.box.scoreFontSize * panel.unit)
                padding: panel.box.scorePadding * panel.unit
            }
            Text {
                objectName: "lblTapResult"
                visible: panel.box.tapResultShown
                width: parent.width - (lblScore.visible ? lblScore.width : 0)
                anchors.verticalCenter: lblScore.verticalCenter
                text: panel.box.tapResult
                Accessible.name: text
                color: "#FFFFFF"
                wrapMode: Text.Wrap
                font.pixelSize: Math.max(1, panel.box.textFontSize * panel.unit)
                padding: panel.box.scorePadding * panel.unit
            }
        }
    }
}
