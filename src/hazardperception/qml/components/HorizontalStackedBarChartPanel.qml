pragma ComponentBehavior: Bound
import QtQuick
import HazardPerception

// Draws a stacked bar chart: its segments, each filled and outlined in its colour, and the black
// outline round the whole bar when the chart asks for one. The area it fills is the chart's.
Item {
    id: panel

    required property HorizontalStackedBarChart chart

    implicitHeight: 20

    Binding {
        target: panel.chart
        property: "size"
        value: Qt.size(grpMain.width, grpMain.height)
    }

    Item {
        id: grpMain
        objectName: "grpMain"
        anchors.fill: parent

        Repeater {
            model: panel.chart.segments

            Rectangle {
                required property var modelData
                visible: modelData.rect.width > 0
                x: modelData.rect.x
                y: modelData.rect.y
                width: modelData.rect.width
                height: modelData.rect.height
                color: modelData.color
            }
        }

        Rectangle {
            visible: panel.chart.borderShown
            x: panel.chart.borderRect.x
            y: panel.chart.borderRect.y
            width: panel.chart.borderRect.width
            height: panel.chart.borderRect.height
            color: "transparent"
            border.color: "black"
            border.width: 1
        }
    }
}
