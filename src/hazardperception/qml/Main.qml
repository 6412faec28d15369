import QtQuick
import QtQuick.Controls

ApplicationWindow {
    id: window
    width: 390
    height: 844
    visible: true
    title: qsTr("Hazard Perception")

    Label {
        anchors.centerIn: parent
        text: qsTr("Hazard Perception")
        font.pixelSize: 24
    }
}
