pragma ComponentBehavior: Bound
import QtQuick
import HazardPerception

// Draws the progress bar: the tan cue point band with its marks, the black tap-marker band with
// its arrows, and the playhead across both. Presses, taps and drags go to the bar.
Item {
    id: panel

    required property HazardPerceptionProgressBar bar
    required property real unit

    x: bar.area.x * unit
    y: bar.area.y * unit
    width: bar.area.width * unit
    height: bar.area.height * unit
    clip: true
    Accessible.role: Accessible.Slider
    Accessible.name: qsTr("Video progress")

    Item {
        id: grpMarkers
        objectName: "grpMarkers"
        width: parent.width
        height: panel.bar.markersHeight * panel.unit

        Rectangle {
            anchors.fill: parent
            color: panel.bar.markersBackground
        }

        Repeater {
            model: panel.bar.cuePointMarks

            Item {
                id: mark
                required property var modelData
                x: modelData.x * panel.unit
                width: modelData.width * panel.unit
                height: grpMarkers.height

                Rectangle {
                    anchors.fill: parent
                    visible: !mark.modelData.fading
                    color: mark.modelData.colour
                    opacity: mark.modelData.alpha
                }

                // A scoring window fades as the score a tap would earn falls.
                Rectangle {
                    anchors.fill: parent
                    visible: mark.modelData.fading
                    gradient: Gradient {
                        orientation: Gradient.Horizontal
                        GradientStop { position: 0; color: Qt.rgba(1, 0, 0, 1) }
                        GradientStop { position: 1; color: Qt.rgba(1, 0, 0, mark.modelData.fadedAlpha) }
                    }
                }
            }
        }
    }

    Item {
        id: grpClicks
        objectName: "grpClicks"
        y: grpMarkers.height
        width: parent.width
        height: parent.height - y

        Rectangle {
            anchors.fill: parent
            color: panel.bar.clicksBackground
        }

        Repeater {
            model: panel.bar.clickMarkers

            Canvas {
                required property var modelData
                x: modelData.x * panel.unit
                y: grpClicks.height - height
                width: modelData.width * panel.unit
                height: modelData.height * panel.unit
                onPaint: {
                    // An upward arrow whose tip lies 4 units from its left edge, over the tap's time.
                    const ctx = getContext("2d");
                    ctx.reset();
                    const tip = 4 * panel.unit;
                    ctx.fillStyle = "#FFFFFF";
                    ctx.beginPath();
                    ctx.moveTo(tip, 0);
                    ctx.lineTo(tip * 2, height * 0.55);
                    ctx.lineTo(0, height * 0.55);
                    ctx.closePath();
                    ctx.fill();
                    ctx.fillRect(tip - panel.unit, height * 0.5, 2 * panel.unit, height * 0.5);
                }
            }
        }
    }

    Canvas {
        id: imgProgress
        objectName: "imgProgress"
        x: panel.bar.playheadX * panel.unit
        width: panel.bar.playheadWidth * panel.unit
        height: parent.height
        onWidthChanged: requestPaint()
        onHeightChanged: requestPaint()
        onPaint: {
            // A white line with a downward head over the cue point band.
            const ctx = getContext("2d");
            ctx.reset();
            ctx.fillStyle = "#FFFFFF";
            ctx.strokeStyle = "#000000";
            ctx.lineWidth = Math.max(1, panel.unit * 0.5);
            ctx.beginPath();
            ctx.moveTo(0, 0);
            ctx.lineTo(width, 0);
            ctx.lineTo(width / 2, width);
            ctx.closePath();
            ctx.fill();
            ctx.stroke();
            ctx.fillRect(width / 2 - panel.unit, width, 2 * panel.unit, height - width);
        }
    }

    Rectangle {
        id: rctOutline
        objectName: "rctOutline"
        anchors.fill: parent
        color: "transparent"
        border.color: "#555555"
        border.width: Math.max(1, panel.unit * 0.5)
    }

    MouseArea {
        anchors.fill: parent
        enabled: panel.bar.inputEnabled
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onPressed: mouse => panel.bar.onMouseDown(mouse.x / panel.unit, mouse.y / panel.unit)
        onClicked: mouse => panel.bar.onClick(mouse.x / panel.unit, mouse.y / panel.unit)
        onPositionChanged: mouse => panel.bar.onMouseMove(mouse.x / panel.unit, mouse.y / panel.unit,
                                                         (mouse.buttons & Qt.LeftButton) !== 0)
    }
}
