pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import HazardPerception

// The shell: the video layer at the back, the selected tab's screen in front of it, under the
// action bar and over the tab bar that each screen may hide, and the application's dialogs over
// everything.
ApplicationWindow {
    id: window
    title: qsTr("Hazard Perception")
    color: "white"
    font.family: Skin.fontFamily

    // The screen drawn now; a new one replaces it when the navigation moves.
    property View shownView: null
    // The application's video stage is made over them when the shell opens: the scene, at whose
    // back the stage puts the video layer when a video is about to play, and the layer's file,
    // named rather than declared so that not even its import is loaded before then.
    readonly property Item videoScene: appContent
    readonly property url videoLayer: Qt.resolvedUrl("shell/VideoLayer.qml")

    function showActiveView() {
        const view = App.tabbedNavigator.activeView;
        if (view === shownView)
            return;
        shownView = view;
        if (view && String(view.qmlFile) !== "")
            screenLoader.setSource(view.qmlFile, { view: view });
        else
            screenLoader.source = "";
    }

    // Android's back key, and Escape on the desktop, do what the screen's way back does; nothing
    // where it has none, or while a dialog is open.
    function goBack() {
        const page = actionBar.page;
        if (!page || App.alertPopup !== null || App.busyIndicatorPopup !== null)
            return;
        const entry = page.backKeyEntry(actionBar.visible);
        if (entry)
            entry.triggered();
    }
    Shortcut {
        sequences: ["Esc", "Back"]
        onActivated: window.goBack()
    }

    Connections {
        target: App.tabbedNavigator
        function onActiveViewChanged() { window.showActiveView() }
    }
    Component.onCompleted: showActiveView()

    // The video layer goes behind the screens, which leave it uncovered where a video plays, and is
    // tinted with them.
    Item {
        id: appContent
        anchors.fill: parent
        layer.enabled: App.tinted && GraphicsInfo.api !== GraphicsInfo.Software
        layer.effect: TintEffect {}

        ShellActionBar {
            id: actionBar
            anchors { left: parent.left; right: parent.right; top: parent.top }
            view: window.shownView
            page: screenLoader.item as ViewPage
            visible: window.shownView !== null && window.shownView.actionBarVisible
        }

        Loader {
            id: screenLoader
            objectName: "screenLoader"
            anchors {
                left: parent.left
                right: parent.right
                top: actionBar.visible ? actionBar.bottom : parent.top
                bottom: tabBar.visible ? tabBar.top : parent.bottom
            }
        }

        ShellTabBar {
            id: tabBar
            anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
            navigator: App.tabbedNavigator
            visible: window.shownView !== null && window.shownView.tabBarVisible
        }
    }

    // Where the scene graph draws without shaders, a dark veil stands in for the tint.
    Rectangle {
        anchors.fill: appContent
        color: "black"
        opacity: 150 / 255
        visible: App.tinted && appContent.GraphicsInfo.api === GraphicsInfo.Software
    }

    AlertPopupPanel {
        actionBarHeight: actionBar.implicitHeight
    }

    BusyIndicatorPopupPanel {
        actionBarHeight: actionBar.implicitHeight
    }
}
