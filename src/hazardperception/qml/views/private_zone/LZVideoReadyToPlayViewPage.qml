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
    // The bar is hidden; the back key still returns to the choice of mode.
    backKeyItem: BackItem { view: page.view }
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
        PlaySymbol {
            objectName: "imgPlay"
            anchors.horizontalCenter: parent.horizontalCenter
        }
    }

    TapHandler {
        onTapped: page.view.start()
    }
}
