#include "VELKHazardPerceptionVideoPlayerMobile2.h"
#include "platform/BuildSettings.h"
#include "platform/ShellWindow.h"
#include "platform/SimulatedDevice.h"

#include <QCommandLineParser>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QTextStream>
#include <QtQml/qqmlextensionplugin.h>

#include <memory>

Q_IMPORT_QML_PLUGIN(HazardPerceptionPlugin)

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QGuiApplication::setOrganizationName(QStringLiteral("HazardPerception"));
    QGuiApplication::setApplicationName(QStringLiteral("HazardPerception"));
    QGuiApplication::setApplicationVersion(BuildSettings::applicationVersion());

    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption deviceOption(
        QStringLiteral("device"),
        QStringLiteral("The phone or tablet the window plays: %1 (default: HP_SIMULATED_DEVICE, else %2).")
            .arg(SimulatedDevice::PROFILE_NAMES.join(QStringLiteral(", ")), BuildSettings::simulatedDevice()),
        QStringLiteral("name"));
    parser.addOption(deviceOption);
    parser.process(app);
    const std::optional<QString> device = SimulatedDevice::chosenProfileName(parser.value(deviceOption));
    if (!device) {
        QTextStream(stderr) << "hazardperception: the device must be one of "
                            << SimulatedDevice::PROFILE_NAMES.join(QStringLiteral(", ")) << '\n';
        return 2;
    }

    VELKHazardPerceptionVideoPlayerMobile2 application;
    application.setDevice(std::make_shared<SimulatedDevice>(SimulatedDevice::profileNamed(*device)));
    application.preinitialize();

    QQmlApplicationEngine engine;
    if (!ShellWindow::open(engine, application))
        return 1;
    return QGuiApplication::exec();
}
