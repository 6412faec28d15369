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
    // What Android's back key and Escape trigger on a page whose way back is not in the action bar,
    // such as one that hides the bar.
    property ActionBarItem backKeyItem: null
    property color backgroundColor: "white"
    // For the screens whose arrangement follows the device's orientation.
    readonly property bool landscape: width > height

    // The entry that Android's back key and Escape trigger: the page's own, else the back entry
    // that the action bar shows; none on a page without a way back.
    function backKeyEntry(actionBarShown: bool): ActionBarItem {
        if (backKeyItem)
            return backKeyItem;
        if (!actionBarShown)
            return null;
        for (let i = 0; i < navigationItems.length; ++i) {
            const entry = navigationItems[i];
            if (entry.goesBack && entry.visible && entry.enabled)
                return entry;
        }
        return null;
    }

    Rectangle {
        anchors.fill: parent
        color: page.backgroundColor
        z: -1
    }
}
