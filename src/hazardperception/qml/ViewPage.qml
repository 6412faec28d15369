import QtQuick
import HazardPerception

// The root of every screen's QML file: the screen object it draws, what it puts on the two sides
// of the action bar, and its background. The shell sizes it to the room between the bars.
Item {
    id: page

    // Set by the shell when it loads the file.
    property View view: null
    property Component navigationContent: null
    property Component actionContent: null
    property color backgroundColor: "white"
    // For the screens whose arrangement follows the device's orientation.
    readonly property bool landscape: width > height

    Rectangle {
        anchors.fill: parent
        color: page.backgroundColor
        z: -1
    }
}
