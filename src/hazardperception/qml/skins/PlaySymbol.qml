pragma ComponentBehavior: Bound
import QtQuick
import HazardPerception

// The play symbol: a white disc with a black triangle pointing right.
Rectangle {
    readonly property real unit: App.scaleFactor

    width: 56 * unit
    height: width
    radius: width / 2
    color: "white"
    Accessible.ignored: true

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
