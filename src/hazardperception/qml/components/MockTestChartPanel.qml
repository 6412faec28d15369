pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import HazardPerception

// Draws the mock test chart: its caption, the scale at the left, the pass line, a point per test
// (green passed, red failed) that opens its result, the first and last dates, and what the line is.
Item {
    id: panel

    required property MockTestChart chart
    readonly property real unit: App.scaleFactor
    // A point is drawn small but takes taps over a finger's width.
    readonly property real dotSize: 14 * unit
    readonly property real touchSize: 36 * unit
    readonly property real scaleWidth: 34 * unit
    signal pointClicked(int index)

    implicitHeight: content.implicitHeight

    Binding {
        target: panel.chart
        property: "size"
        value: Qt.size(plot.width, plot.height)
    }
    Binding {
        target: panel.chart
        property: "minimumSpacing"
        value: panel.touchSize
    }

    Column {
        id: content
        width: parent.width
        spacing: 4 * panel.unit

        Label {
            objectName: "lblMockTestChartCaption"
            width: parent.width
            text: panel.chart.caption
            font.pixelSize: 13 * panel.unit
            font.bold: true
            color: Skin.secondaryTextColor
            wrapMode: Text.WordWrap
        }

        Item {
            id: frame
            width: parent.width
            height: 150 * panel.unit

            Label {
                objectName: "lblMockTestChartTop"
                anchors.right: axis.left
                anchors.rightMargin: 4 * panel.unit
                y: plot.y - height / 2
                text: panel.chart.topLabel
                font.pixelSize: 12 * panel.unit
                color: Skin.secondaryTextColor
            }
            Label {
                objectName: "lblMockTestChartBottom"
                anchors.right: axis.left
                anchors.rightMargin: 4 * panel.unit
                y: plot.y + plot.height - height / 2
                text: "0"
                font.pixelSize: 12 * panel.unit
                color: Skin.secondaryTextColor
            }
            // The scale's line and the base line.
            Rectangle {
                id: axis
                x: panel.scaleWidth
                y: plot.y
                width: Math.max(1, Math.round(panel.unit))
                height: plot.height
                color: Skin.separatorColor
            }
            Rectangle {
                x: axis.x
                y: plot.y + plot.height
                width: frame.width - axis.x
                height: axis.width
                color: Skin.separatorColor
            }

            // Where the points' centres lie: room for a whole touch area round each.
            Item {
                id: plot
                x: axis.x + panel.touchSize / 2
                y: panel.dotSize
                width: frame.width - x - panel.touchSize / 2
                height: frame.height - 2 * panel.dotSize

                Repeater {
                    model: panel.chart.passLine

                    // The line runs on past the end points to the scale and to the frame's edge.
                    Rectangle {
                        required property rect modelData
                        readonly property real lineLeft: modelData.x > 0.5 ? modelData.x : -plot.x + axis.x
                        readonly property real lineRight: modelData.x + modelData.width < plot.width - 0.5
                                                      ? modelData.x + modelData.width
                                                      : frame.width - plot.x
                        x: lineLeft
                        y: modelData.y - height / 2
                        width: lineRight - lineLeft
                        height: 2 * panel.unit
                        color: "#3C4A5C"
                    }
                }

                Repeater {
                    model: panel.chart.points

                    AbstractButton {
                        id: point
                        required property int index
                        required property mockTestChartPoint modelData

                        objectName: "mockTestPoint" + index
                        x: modelData.centre.x - width / 2
                        y: modelData.centre.y - height / 2
                        width: panel.touchSize
                        height: panel.touchSize
                        onClicked: panel.pointClicked(index)
                        Accessible.role: Accessible.Button
                        Accessible.name: modelData.name
                        Accessible.onPressAction: panel.pointClicked(index)

                        contentItem: Item {}
                        background: Rectangle {
                            x: (point.width - width) / 2
                            y: (point.height - height) / 2
                            width: point.down ? panel.dotSize * 1.3 : panel.dotSize
                            height: width
                            radius: width / 2
                            color: point.modelData.passed ? "#1E8E1E" : "#C00000"
                            border.color: "white"
                            border.width: 2 * panel.unit
                        }
                    }
                }
            }
        }

        Item {
            width: parent.width
            height: firstDate.implicitHeight

            Label {
                id: firstDate
                objectName: "lblMockTestChartFirstDate"
                // Under the first point, or in the middle for a single one.
                x: panel.chart.lastDate === ""
                   ? plot.x + (plot.width - width) / 2
                   : Math.max(axis.x, plot.x - width / 2)
                text: panel.chart.firstDate
                font.pixelSize: 12 * panel.unit
                color: Skin.secondaryTextColor
            }
            Label {
                objectName: "lblMockTestChartLastDate"
                x: Math.min(parent.width - width, plot.x + plot.width - width / 2)
                // Left out where it would run into the first.
                visible: text !== "" && x >= firstDate.x + firstDate.width + 8 * panel.unit
                text: panel.chart.lastDate
                font.pixelSize: 12 * panel.unit
                color: Skin.secondaryTextColor
            }
        }

        Label {
            width: parent.width
            text: qsTr("Tap a point to see that test's result.")
            font.pixelSize: 13 * panel.unit
            color: Skin.secondaryTextColor
            wrapMode: Text.WordWrap
        }

        Row {
            width: parent.width
            spacing: 8 * panel.unit

            Rectangle {
                anchors.verticalCenter: parent.verticalCenter
                width: 18 * panel.unit
                height: 2 * panel.unit
                color: "#3C4A5C"
            }
            Label {
                objectName: "lblMockTestPassMark"
                width: parent.width - 18 * panel.unit - parent.spacing
                text: panel.chart.passMarkText
                font.pixelSize: 13 * panel.unit
                color: Skin.textColor
                wrapMode: Text.WordWrap
            }
        }
    }
}
