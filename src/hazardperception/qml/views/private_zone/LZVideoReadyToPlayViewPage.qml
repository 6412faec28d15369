pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import HazardPerception

// The black page before a run: the mode's heading, its instructions and a play symbol. A tap
// anywhere starts the run.
ViewPage {
    id: page
    required property LZVideoReadyToPlayView view
    objectName: "page_LZVideoReadyToPlayView"

    readonly property real unit: App.scaleFactor

    backgroundColor: "black"
    // The whole page is the one control: a tap anywhere starts.
    Accessible.role: Accessible.Button
    Accessible.name: page.view ? page.view.header : ""
    Accessible.description: page.view ? page.view.info : ""
    Accessible.onPressAction: page.view.start()

    Column {
        anchors.centerIn: parent
        width: Math.min(parent.width - 48 * page.unit, 520 * page.unit)
        spacing: 8 * page.unit

        Label {
            objectName: "lblHeader"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: page.view ? page.view.header : ""
            wrapMode: Text.WordWrap
            color: "white"
            font.pixelSize: 22 * page.unit
            font.bold: true
        }
        Label {
            objectName: "lblInfo"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: page.view ? page.view.info : ""
            wrapMode: Text.WordWrap
            color: "white"
            font.pixelSize: 15 * page.unit
        }
        // A white disc with a black triangle pointing right.
        Rectangle {
            objectName: "imgPlay"
            anchors.horizontalCenter: parent.horizontalCenter
            width: 56 * page.unit
            height: width
            radius: width / 2
            color: "white"

            Canvas {
                anchors.fill: parent
                onPaint: {
                    const ctx = getContext("2d");
                    ctx.reset();
                    ctx.fillStyle = "black";
                    ctx.beginPath();
                    ctx.moveTo(width * 0.38, height * 0.28);
                    ctx.lineTo(width * 0.74, height * 0.5);
                    ctx.lineTo(width * 0.38, height * 0.72);
                    ctx.closePath();
                    ctx.fill();
                }
            }
        }
    }

    TapHandler {
        onTapped: page.view.start()
    }
}
