#pragma once

class QQmlApplicationEngine;
class QQuickWindow;
class VELKHazardPerceptionVideoPlayerMobile2;

// Opens the QML shell for the application: loads it, hands its window to the device to size and
// its video scene to the application as the video stage, runs the application's start-up, and
// shows it.
class ShellWindow
{
public:
    ShellWindow() = delete;

    static constexpr char MAIN_QML[] = "qrc:/qt/qml/HazardPerception/qml/Main.qml";

    // The shell's window, owned by the engine; none when the QML failed to load.
    static QQuickWindow *open(QQmlApplicationEngine &engine, VELKHazardPerceptionVideoPlayerMobile2 &app);
};
