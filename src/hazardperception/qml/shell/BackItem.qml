pragma ComponentBehavior: Bound
import QtQml
import HazardPerception

// The action bar's back entry: closes the screen in front of the given screen's stack.
ActionBarItem {
    required property View view

    objectName: "btnBack"
    iconName: "back_arrow"
    text: qsTr("Back")
    goesBack: true
    onTriggered: if (view && view.navigator) view.navigator.popView()
}
