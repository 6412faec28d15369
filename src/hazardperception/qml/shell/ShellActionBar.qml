pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import HazardPerception

// The title bar: the page's navigation entries on the left, the screen's title, its action entries
// on the right, each entry drawn as a button.
Rectangle {
    id: bar

    property View view: null
    property ViewPage page: null
    readonly property real unit: App.scaleFactor

    implicitHeight: Skin.actionBarHeight * unit
    color: Skin.barColor

    // The buttons of a list of the page's entries.
    component EntryButtons: Row {
        id: entries
        property list<ActionBarItem> items

        Repeater {
            model: entries.items

            // The page's entries go with it, before the bar lets go of their buttons.
            ActionBarButton {
                required property ActionBarItem modelData

                objectName: modelData ? modelData.objectName : ""
                text: modelData ? modelData.text : ""
                iconName: modelData ? modelData.iconName : ""
                visible: modelData !== null && modelData.visible
                enabled: modelData !== null && modelData.enabled
                Accessible.name: modelData ? modelData.accessibleName : ""
                onClicked: modelData.triggered()
            }
        }
    }

    Rectangle {
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        height: Math.max(1, Math.round(bar.unit))
        color: Skin.separatorColor
    }

    EntryButtons {
        id: navigationContent
        anchors { left: parent.left; leftMargin: 4 * bar.unit; verticalCenter: parent.verticalCenter }
        items: bar.page ? bar.page.navigationItems : []
    }

    // The title at its full size, before it shrinks to fit.
    TextMetrics {
        id: titleMetrics
        font: title.font
        text: title.text
    }

    Label {
        id: title
        objectName: "actionBarTitle"
        // The room actually free between the two sides, which need not be alike: the title is
        // centred on the bar where it fits there, and moves away from the wider side where not.
        readonly property real roomLeft: navigationContent.x + navigationContent.width + 4 * bar.unit
        readonly property real roomRight: actionContent.x - 4 * bar.unit
        x: Math.max(roomLeft, Math.min(roomRight - width, (bar.width - width) / 2))
        width: Math.max(0, Math.min(Math.ceil(titleMetrics.advanceWidth), roomRight - roomLeft))
        height: parent.height
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        // Long titles beside a back button shrink a little before they are cut short.
        fontSizeMode: Text.HorizontalFit
        minimumPixelSize: 12 * bar.unit
        elide: Text.ElideRight
        text: bar.view ? bar.view.title : ""
        color: Skin.textColor
        font.pixelSize: 18 * bar.unit
        font.bold: true
    }

    EntryButtons {
        id: actionContent
        anchors { right: parent.right; rightMargin: 4 * bar.unit; verticalCenter: parent.verticalCenter }
        items: bar.page ? bar.page.actionItems : []
    }
}
