pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import HazardPerception

// The tab bar: one button per tab with its icon and label; the selected one in the accent colour.
Rectangle {
    id: bar

    property TabbedViewNavigator navigator: null
    readonly property real unit: App.scaleFactor
    readonly property int count: navigator ? navigator.tabs.length : 0

    implicitHeight: Skin.tabBarHeight * unit
    color: Skin.barColor

    Rectangle {
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: Math.max(1, Math.round(bar.unit))
        color: Skin.separatorColor
    }

    Row {
        anchors.fill: parent

        Repeater {
            model: bar.navigator ? bar.navigator.tabs : []

            // While the tabs are torn down, Qt 6.4 hands the delegate a null tab before it goes.
            delegate: AbstractButton {
                id: tab
                required property ViewNavigator modelData
                required property int index
                readonly property bool selected: bar.navigator.selectedIndex === index

                objectName: "tab_" + (modelData ? modelData.label : "")
                width: bar.width / Math.max(1, bar.count)
                height: bar.height
                onClicked: bar.navigator.selectedIndex = index
                Accessible.name: tab.modelData ? tab.modelData.label : ""
                // Qt 6.4's buttons list a screen reader's press but do nothing on it.
                Accessible.onPressAction: tab.clicked()

                contentItem: Item {
                    Image {
                        anchors { horizontalCenter: parent.horizontalCenter; top: parent.top; topMargin: 4 * bar.unit }
                        width: 28 * bar.unit
                        height: width
                        sourceSize { width: Math.round(width); height: Math.round(height) }
                        source: tab.modelData ? tab.modelData.icon : ""
                        Accessible.ignored: true
                        smooth: true
                    }
                    Label {
                        anchors { horizontalCenter: parent.horizontalCenter; bottom: parent.bottom; bottomMargin: 3 * bar.unit }
                        text: tab.modelData ? tab.modelData.label : ""
                        color: tab.selected ? Skin.accentColor : Skin.secondaryTextColor
                        font.pixelSize: 11 * bar.unit
                    }
                }
                background: Rectangle {
                    color: tab.down ? Qt.darker(Skin.barColor, 1.08) : "transparent"
                }
            }
        }
    }
}
