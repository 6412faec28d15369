pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import HazardPerception

// Draws the application's open alert: the message in its scroller, and its one or two buttons.
Popup {
    id: panel

    required property real actionBarHeight
    readonly property AlertPopup alert: App.alertPopup
    readonly property real unit: App.scaleFactor
    readonly property rect area: alert
        ? alert.layout(Qt.size(parent.width, parent.height), actionBarHeight,
                       alert.owner !== null && alert.owner.actionBarVisible, implicitHeight)
        : Qt.rect(0, 0, 0, 0)

    objectName: "alertPopup"
    parent: T.Overlay.overlay
    modal: true
    closePolicy: Popup.NoAutoClose
    x: area.x
    y: area.y
    width: area.width
    padding: 16 * unit
    // The tint behind takes the place of a dimmed overlay.
    T.Overlay.modal: Item {}

    onAlertChanged: {
        if (alert) {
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
        backgroundColor: Skin.popupBackground
        backgroundOpacity: Skin.popupBackgroundOpacity
        open: panel.alert !== null
    }

    contentItem: Column { /* Qt 6.4's lint flags any id in a deferred part; these parts anchor to each other */ // qmllint disable deferred-property-id
        spacing: 14 * panel.unit

        ScrollView {
            id: scr
            objectName: "scr"
            width: parent.width
            height: Math.min(lblMessage.implicitHeight, panel.parent.height * 0.6)
            clip: true
            contentWidth: availableWidth
            ScrollBar.vertical: FadingScrollBar {}

            Label {
                id: lblMessage
                objectName: "lblMessage"
                width: scr.availableWidth
                // At least as tall as the scroller, so a short message sits at its top.
                height: Math.max(implicitHeight, scr.height)
                text: panel.alert ? panel.alert.message : ""
                wrapMode: Text.Wrap
                color: Skin.textColor
                font.pixelSize: 16 * panel.unit
            }
        }

        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 12 * panel.unit

            FlatButton {
                objectName: "btnSecond"
                visible: text !== ""
                text: panel.alert ? panel.alert.secondButtonText : ""
                onClicked: if (panel.alert) panel.alert.chooseSecond()
            }
            FlatButton {
                objectName: "btnOk"
                text: panel.alert ? panel.alert.buttonText : ""
                onClicked: if (panel.alert) panel.alert.close()
            }
        }
    }
}
