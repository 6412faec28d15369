#include "VELKHazardPerceptionVideoPlayerMobile2.h"
#include "platform/BuildSettings.h"
#include "platform/ShellWindow.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(HazardPerceptionPlugin)

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QGuiApplication::setOrganizationName(QStringLiteral("HazardPerception"));
    QGuiApplication::setApplicationName(QStringLiteral("HazardPerception"));
    QGuiApplication::setApplicationVersion(BuildSettings::applicationVersion());

    VELKHazardPerceptionVideoPlayerMobile2 application;
    application.preinitialize();

    QQmlApplicationEngine engine;
    if (!ShellWindow::open(engine, application))
        return 1;
    return QGuiApplication::exec();
}
