pragma ComponentBehavior: Bound
import QtQuick
import HazardPerception

// The one skin of both dialogs: normal, disabled (half opacity), closed and disabled-and-closed
// (frame hidden), with fades between open and closed. No colour, no background.
Item {
    id: skin

    property var backgroundColor
    property real backgroundOpacity: 1
    property bool open: true

    state: (enabled ? "normal" : "disabled") + (open ? "" : "AndClosed")

    Rectangle {
        id: frame
        anchors.fill: parent
        radius: 8 * App.scaleFactor
        visible: skin.backgroundColor !== undefined
        color: skin.backgroundColor !== undefined ? skin.backgroundColor : "transparent"
        opacity: skin.backgroundOpacity
    }

    states: [
        State { name: "normal" },
        State {
            name: "disabled"
            PropertyChanges { target: skin; opacity: 0.5 }
        },
        State {
            name: "normalAndClosed"
            PropertyChanges { target: frame; opacity: 0 }
        },
        State {
            name: "disabledAndClosed"
            PropertyChanges { target: skin; opacity: 0.5 }
            PropertyChanges { target: frame; opacity: 0 }
        }
    ]

    transitions: Transition {
        NumberAnimation { properties: "opacity"; duration: Skin.fadeDuration }
    }
}
