pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import HazardPerception

// The guide's list of sections: each row its name, its description under it and an arrow.
ViewPage {
    id: page
    required property LZGettingStartedView view
    objectName: "page_LZGettingStartedView"

    readonly property real unit: App.scaleFactor

    ListView {
        id: lstSections
        objectName: "lstSections"
        anchors.fill: parent
        clip: true
        model: page.view ? page.view.sections : []
        ScrollBar.vertical: FadingScrollBar {}

        delegate: ItemDelegate {
            id: row
            required property var modelData
            required property int index

            objectName: "section_" + modelData.alias
            width: ListView.view.width
            padding: 0
            onClicked: page.view.chooseSection(index)
            Accessible.name: row.modelData.name
            Accessible.description: row.modelData.description

            background: Rectangle {
                color: row.down || page.view.selectedIndex === row.index ? "#EEF3FB" : "white"
                Rectangle {
                    anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
                    height: Math.max(1, Math.round(page.unit))
                    color: Skin.separatorColor
                }
            }

            contentItem: Item { /* Qt 6.4's lint flags any id in a deferred part; these parts anchor to each other */ // qmllint disable deferred-property-id
                implicitHeight: texts.height + 24 * page.unit

                Column {
                    id: texts
                    anchors {
                        left: parent.left
                        leftMargin: 16 * page.unit
                        right: iconRightArrow.left
                        rightMargin: 8 * page.unit
                        verticalCenter: parent.verticalCenter
                    }
                    spacing: 4 * page.unit

                    Label {
                        objectName: "lblName"
                        width: parent.width
                        text: row.modelData.name
                        wrapMode: Text.WordWrap
                        color: Skin.textColor
                        font.pixelSize: 16 * page.unit
                        font.bold: true
                    }
                    Label {
                        objectName: "lblDescription"
                        width: parent.width
                        text: row.modelData.description
                        wrapMode: Text.WordWrap
                        color: Skin.secondaryTextColor
                        font.pixelSize: 13 * page.unit
                    }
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
