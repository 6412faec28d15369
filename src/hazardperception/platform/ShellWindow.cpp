/*
 * Loads the QML shell and wires it to the application, with the window shown last, after its
 * device, video stage and start-up are in place. If loading fails, the application is left
 * untouched.
 */
#include "ShellWindow.h"

#include "QtVideoStage.h"
#include "VELKHazardPerceptionVideoPlayerMobile2.h"

#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>

using namespace Qt::StringLiterals;

QQuickWindow *ShellWindow::open(QQmlApplicationEngine &engine, VELKHazardPerceptionVideoPlayerMobile2 &app)
{
    // Qt 6.4 does not look for the module's own QML files in its resources by itself.
    engine.addImportPath(u"qrc:/qt/qml"_s);
    engine.load(QUrl(QString::fromLatin1(MAIN_QML)));
    const QList<QObject *> roots = engine.rootObjects();
    // The last root is the one just loaded, even if the engine held others; a root that is no
    // window also gives null.
    auto *window = roots.isEmpty() ? nullptr : qobject_cast<QQuickWindow *>(roots.last());
    if (!window)
        return nullptr;
    app.device().attachWindow(window);
    app.setVideoStage(std::make_shared<QtVideoStage>(window->property("videoScene").value<QQuickItem *>(),
                                                     window->property("videoLayer").toUrl()));
    app.holdUntilFirstFrame(window);
    app.applicationComplete();
    window->show();
    return window;
}
