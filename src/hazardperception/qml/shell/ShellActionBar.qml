import QtQuick
import QtQuick.Controls.Basic
import HazardPerception

// The title bar: the screen's navigation content on the left, its title, its actions on the right.
Rectangle {
    id: bar

    property View view: null
    property ViewPage page: null
    readonly property real unit: App.scaleFactor

    implicitHeight: Skin.actionBarHeight * unit
    color: Skin.barColor

    Rectangle {
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        height: Math.max(1, Math.round(bar.unit))
        color: Skin.separatorColor
    }

    Loader {
        id: navigationContent
        anchors { left: parent.left; leftMargin: 4 * bar.unit; verticalCenter: parent.verticalCenter }
        sourceComponent: bar.page ? bar.page.navigationContent : null
    }

    Label {
        id: title
        objectName: "actionBarTitle"
        anchors.centerIn: parent
        width: bar.width - 2 * Math.max(navigationContent.width, actionContent.width) - 16 * bar.unit
        height: parent.height
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        // Long titles beside a back button shrink a little before they are cut short.
        fontSizeMode: Text.HorizontalFit
        minimumPixelSize: 14 * bar.unit
        elide: Text.ElideRight
        text: bar.view ? bar.view.title : ""
        color: Skin.textColor
        font.pixelSize: 18 * bar.unit
        font.bold: true
    }

    Loader {
        id: actionContent
        anchors { right: parent.right; rightMargin: 4 * bar.unit; verticalCenter: parent.verticalCenter }
        sourceComponent: bar.page ? bar.page.actionContent : null
    }
}
