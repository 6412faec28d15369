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
    readonly property real unit: App.scaleFactor
    readonly property rect area: busy
        ? busy.layout(Qt.size(parent.width, parent.height), actionBarHeight, unit, busy.progressVisible)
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
            open();
        } else {
            close();
        }
    }

    // It fades in, but goes at once: Qt's overlay keeps taking every press meant for the screen
    // behind while a pop-up plays its exit transition, even a pop-up no longer modal.
    enter: Transition {
        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: Skin.fadeDuration }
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
            text: panel.busy ? panel.busy.message : ""
            color: "white"
            font.pixelSize: 15 * panel.unit
        }

        Column {
            objectName: "grpProgress"
            width: parent.width
            spacing: 6 * panel.unit
            visible: panel.busy !== null && panel.busy.progressVisible

            // The current item above the whole run.
            PopupProgressBar {
                objectName: "pbItem"
                value: panel.busy ? panel.busy.itemProgress : 0
            }
            PopupProgressBar {
                objectName: "pbRun"
                value: panel.busy ? panel.busy.runProgress : 0
            }
        }

        FlatButton {
            objectName: "btnOk"
            anchors.horizontalCenter: parent.horizontalCenter
            visible: text !== ""
            text: panel.busy ? panel.busy.buttonText : ""
            onClicked: if (panel.busy) panel.busy.close()
        }
    }
}
