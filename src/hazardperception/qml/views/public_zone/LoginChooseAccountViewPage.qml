pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import HazardPerception

// The account types to log in with: each row its type's name, a separator line and an arrow.
ViewPage {
    id: page
    required property LoginChooseAccountView view

    readonly property real unit: App.scaleFactor

    navigationItems: BackItem { view: page.view }

    ListView {
        id: lstAccounts
        objectName: "lstAccounts"
        anchors.fill: parent
        clip: true
        model: page.view ? page.view.items : []
        ScrollBar.vertical: FadingScrollBar {}

        delegate: ItemDelegate {
            id: row
            required property var modelData
            required property int index

            objectName: "account_" + modelData.name
            width: ListView.view.width
            padding: 0
            onClicked: page.view.chooseAccount(index)
            Accessible.name: row.modelData.name

            background: Rectangle {
                color: row.down || page.view.selectedIndex === row.index ? "#EEF3FB" : "white"
                Rectangle {
                    objectName: "rctSeparator"
                    anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
                    height: Math.max(1, Math.round(page.unit))
                    color: Skin.separatorColor
                }
            }

            contentItem: Item { /* Qt 6.4's lint flags any id in a deferred part; these parts anchor to each other */ // qmllint disable deferred-property-id
                implicitHeight: 56 * page.unit

                Label {
                    objectName: "lblName"
                    anchors {
                        left: parent.left
                        leftMargin: 16 * page.unit
                        right: iconRightArrow.left
                        rightMargin: 8 * page.unit
                        verticalCenter: parent.verticalCenter
                    }
                    text: row.modelData.name
                    elide: Text.ElideRight
                    color: Skin.textColor
                    font.pixelSize: 17 * page.unit
                    font.bold: true
                }

                Image {
                    id: iconRightArrow
                    objectName: "iconRightArrow"
                    Accessible.ignored: true
                    anchors { right: parent.right; rightMargin: 10 * page.unit; verticalCenter: parent.verticalCenter }
                    width: 20 * page.unit
                    height: width
                    sourceSize { width: Math.round(width); height: Math.round(height) }
                    source: Skin.icon("right_arrow")
                }
            }
        }
    }
}
