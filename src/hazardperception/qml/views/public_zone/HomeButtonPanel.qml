pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import HazardPerception

// The start screen's buttons: under the picture where there is room, with a line about the app
// above them when that fits too; otherwise over the picture's lower edge on a light band. Side by
// side on a wide display.
Item {
    id: panel

    required property Item picture
    default property alias buttons: grid.data
    readonly property real unit: App.scaleFactor
    readonly property real margin: 16 * unit
    readonly property bool wide: parent.width > parent.height
    readonly property real buttonWidth: wide ? Math.min((width - 2 * margin - grid.spacing) / 2, 260 * unit)
                                             : Math.min(width - 2 * margin, 280 * unit)
    readonly property bool overPicture: parent.height - picture.height < grid.implicitHeight + 2 * margin
    readonly property bool introFits: !overPicture
                                      && height - grid.implicitHeight - 2 * margin >= intro.implicitHeight + column.spacing

    anchors.left: parent.left
    anchors.right: parent.right
    anchors.bottom: parent.bottom
    height: overPicture ? grid.implicitHeight + 2 * margin : parent.height - picture.height

    Rectangle {
        anchors.fill: parent
        visible: panel.overPicture
        gradient: Gradient {
            GradientStop { position: 0; color: Qt.rgba(0.94, 0.94, 0.94, 0) }
            GradientStop { position: 0.45; color: Qt.rgba(0.94, 0.94, 0.94, 0.85) }
            GradientStop { position: 1; color: Qt.rgba(0.94, 0.94, 0.94, 0.95) }
        }
    }

    Column {
        id: column
        anchors.horizontalCenter: parent.horizontalCenter
        // Spare room goes mostly below the buttons, so the text stays close to the picture it
        // goes with; over the picture the band is just large enough.
        y: panel.overPicture ? (panel.height - height) / 2 : (panel.height - height) / 3
        spacing: 14 * panel.unit

        Label {
            id: intro
            objectName: "lblIntro"
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(panel.width - 2 * panel.margin, 320 * panel.unit)
            visible: panel.introFits
            text: qsTr("Watch the clips, tap when you see a hazard developing, and see how you score.")
            font.pixelSize: 14 * panel.unit
            color: Skin.secondaryTextColor
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
        }

        Grid {
            id: grid
            anchors.horizontalCenter: parent.horizontalCenter
            columns: panel.wide ? 2 : 1
            spacing: 12 * panel.unit
        }
    }
}
