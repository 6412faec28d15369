#include "VELKHazardPerceptionVideoPlayerMobile2.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(HazardPerceptionPlugin)

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QGuiApplication::setOrganizationName(QStringLiteral("HazardPerception"));
    QGuiApplication::setApplicationName(QStringLiteral("HazardPerception"));
    QGuiApplication::setApplicationVersion(QStringLiteral(HP_APP_VERSION));

    VELKHazardPerceptionVideoPlayerMobile2 application;

    QQmlApplicationEngine engine;
    QObject::connect(
        &engine, &QQmlApplicationEngine::objectCreationFailed, &app, [] { QCoreApplication::exit(1); },
        Qt::QueuedConnection);
    engine.load(QUrl(QStringLiteral("qrc:/qt/qml/HazardPerception/qml/Main.qml")));
    return QGuiApplication::exec();
}
