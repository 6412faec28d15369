pragma ComponentBehavior: Bound
import QtQuick

// A red flag on a dark pole, drawn to its size.
Canvas {
    onWidthChanged: requestPaint()
    onHeightChanged: requestPaint()
    onPaint: {
        const ctx = getContext("2d");
        ctx.reset();
        const w = width;
        const h = height;
        ctx.fillStyle = "#333333";
        ctx.fillRect(w * 0.15, h * 0.05, Math.max(1, w * 0.08), h * 0.9);
        ctx.fillStyle = "#FF0000";
        ctx.beginPath();
        ctx.moveTo(w * 0.23, h * 0.05);
        ctx.lineTo(w * 0.9, h * 0.27);
        ctx.lineTo(w * 0.23, h * 0.5);
        ctx.closePath();
        ctx.fill();
    }
}
