import QtQuick
import HazardPerception

// The action bar's back button: closes the screen in front of the given screen's stack.
ActionBarButton {
    required property View view

    objectName: "btnBack"
    iconName: "back_arrow"
    text: qsTr("Back")
    // Also where the page shows the arrow alone.
    Accessible.name: qsTr("Back")
    onClicked: if (view && view.navigator) view.navigator.popView()
}
