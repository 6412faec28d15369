/*
 * Starts the app in a desktop window that plays a chosen phone or tablet. The command line picks
 * the device profile, the application object takes it and the QML engine then opens the window on
 * that object. An unknown profile ends the program with 2, a window that fails to open with 1.
 */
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

using namespace Qt::StringLiterals;

Q_IMPORT_QML_PLUGIN(HazardPerceptionPlugin)

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QGuiApplication::setOrganizationName(u"HazardPerception"_s);
    QGuiApplication::setApplicationName(u"HazardPerception"_s);
    QGuiApplication::setApplicationVersion(BuildSettings::applicationVersion());

    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption deviceOption(
        u"device"_s,
        u"The phone or tablet the window plays: %1 (default: HP_SIMULATED_DEVICE, else %2)."_s.arg(
            SimulatedDevice::PROFILE_NAMES.join(u", "_s), BuildSettings::simulatedDevice()),
        u"name"_s);
    parser.addOption(deviceOption);
    parser.process(app);
    const std::optional<QString> device = SimulatedDevice::chosenProfileName(parser.value(deviceOption));
    if (!device) {
        QTextStream(stderr) << "hazardperception: the device must be one of "
                            << SimulatedDevice::PROFILE_NAMES.join(u", "_s) << '\n';
        return 2;
    }

    // Made before the engine, so that it is destroyed after the screens that use it.
    VELKHazardPerceptionVideoPlayerMobile2 application;
    application.setDevice(std::make_shared<SimulatedDevice>(SimulatedDevice::profileNamed(*device)));
    // Reads the platform from the device, which therefore has to be set first.
    application.preinitialize();

    QQmlApplicationEngine engine;
    if (!ShellWindow::open(engine, application))
        return 1;
    return QGuiApplication::exec();
}
