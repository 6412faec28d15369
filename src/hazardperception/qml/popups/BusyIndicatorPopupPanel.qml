pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import HazardPerception

// Draws the application's busy indicator: the spinner, the message it is given while it stays
// open, the two progress bars when it measures its work, and a button only when it has a caption.
Popup {
    id: panel

    required property real actionBarHeight
    readonly property BusyIndicatorPopup busy: App.busyIndicatorPopup
    property BusyIndicatorPopup shown: null
    readonly property real unit: App.scaleFactor
    readonly property rect area: shown
        ? shown.layout(Qt.size(parent.width, parent.height), actionBarHeight, unit, shown.progressVisible)
        : Qt.rect(0, 0, 0, 0)

    objectName: "busyIndicatorPopup"
    parent: T.Overlay.overlay
    modal: true
    closePolicy: Popup.NoAutoClose
    x: area.x
    y: area.y
    width: area.width
    height: area.height
    padding: 12 * unit
    T.Overlay.modal: Item {}

    component PopupProgressBar: ProgressBar {
        id: bar
        width: parent.width
        height: 6 * panel.unit
        background: Rectangle {
            radius: height / 2
            color: "white"
            opacity: 0.3
        }
        contentItem: Item {
            Rectangle {
                width: bar.visualPosition * parent.width
                height: parent.height
                radius: height / 2
                color: "white"
            }
        }
    }

    onBusyChanged: {
        if (busy) {
            shown = busy;
            open();
        } else {
            close();
        }
    }

    enter: Transition {
        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: Skin.fadeDuration }
    }
    exit: Transition {
        NumberAnimation { property: "opacity"; from: 1; to: 0; duration: Skin.fadeDuration }
    }

    background: PopupSkin {
        backgroundColor: Skin.popupBackgroundBusyIndicator
        backgroundOpacity: Skin.popupBackgroundBusyIndicatorOpacity
        open: panel.busy !== null
    }

    contentItem: Column {
        spacing: 8 * panel.unit

        BusyIndicator {
            objectName: "indicator"
            anchors.horizontalCenter: parent.horizontalCenter
            width: 44 * panel.unit
            height: width
            running: panel.visible
            palette.dark: "white"
        }

        Label {
            objectName: "lblMessage"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            maximumLineCount: 3
            elide: Text.ElideRight
            text: panel.shown ? panel.shown.message : ""
            color: "white"
            font.pixelSize: 15 * panel.unit
        }

        Column {
            objectName: "grpProgress"
            width: parent.width
            spacing: 6 * panel.unit
            visible: panel.shown !== null && panel.shown.progressVisible

            // The current item above the whole run.
            PopupProgressBar {
                objectName: "pbItem"
                value: panel.shown ? panel.shown.itemProgress : 0
            }
            PopupProgressBar {
                objectName: "pbRun"
                value: panel.shown ? panel.shown.runProgress : 0
            }
        }

        FlatButton {
            objectName: "btnOk"
            anchors.horizontalCenter: parent.horizontalCenter
            visible: text !== ""
            text: panel.shown ? panel.shown.buttonText : ""
            onClicked: if (panel.shown) panel.shown.close()
        }
    }
}
