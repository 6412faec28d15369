pragma ComponentBehavior: Bound
import QtQuick
import HazardPerception

// The root of every screen's QML file: the entries it puts on the two sides of the action bar, and
// its background. Each screen's file declares the screen object it draws as its required, typed
// view, which the shell sets when it loads the file. The shell sizes it to the room between the bars.
Item {
    id: page

    // Drawn by the shell's action bar: at its left (the back entry) and at its right (help, actions).
    property list<ActionBarItem> navigationItems
    property list<ActionBarItem> actionItems
    property color backgroundColor: "white"
    // For the screens whose arrangement follows the device's orientation.
    readonly property bool landscape: width > height

    Rectangle {
        anchors.fill: parent
        color: page.backgroundColor
        z: -1
    }
}
