pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import HazardPerception

// One category of the progress screen: its colour key, its count and its sentence.
Item {
    id: row

    required property HorizontalStackedBarChart key
    required property string count
    required property string sentence
    property alias keyName: keyBar.objectName
    property alias countName: countLabel.objectName
    property alias sentenceName: sentenceLabel.objectName
    readonly property real unit: App.scaleFactor

    implicitHeight: Math.max(countLabel.implicitHeight, sentenceLabel.implicitHeight) + 10 * unit

    HorizontalStackedBarChartPanel {
        id: keyBar
        chart: row.key
        anchors.verticalCenter: parent.verticalCenter
        width: 16 * row.unit
        height: 16 * row.unit
    }

    Label {
        id: countLabel
        anchors.left: keyBar.right
        anchors.leftMargin: 10 * row.unit
        anchors.verticalCenter: parent.verticalCenter
        width: 34 * row.unit
        text: row.count
        font.pixelSize: 22 * row.unit
        font.bold: true
        color: Skin.textColor
        horizontalAlignment: Text.AlignRight
    }

    Label {
        id: sentenceLabel
        anchors.left: countLabel.right
        anchors.leftMargin: 10 * row.unit
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        text: row.sentence
        font.pixelSize: 14 * row.unit
        color: Skin.textColor
        wrapMode: Text.WordWrap
    }
}
