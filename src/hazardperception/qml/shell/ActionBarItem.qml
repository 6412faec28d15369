pragma ComponentBehavior: Bound
import QtQml

// One entry of the action bar, as a page declares it: the shell's action bar draws it as a button
// that carries its object name and accessible name, and sends triggered when it is pressed.
QtObject {
    // The caption; none for an icon alone.
    property string text: ""
    // A skin icon name, such as "help" or "back_arrow"; none for a caption alone.
    property string iconName: ""
    // What a screen reader says; the caption unless the entry names itself otherwise.
    property string accessibleName: text
    property bool visible: true
    property bool enabled: true
    // It closes the screen, as a back entry does: Android's back key and Escape trigger it too.
    property bool goesBack: false

    signal triggered()
}
