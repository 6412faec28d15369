// Saves a picture of every screen of the app, upright and turned, for people to look at.
#include "ScreenTour.h"

#include "VELKHazardPerceptionVideoPlayerMobile2.h"
#include "platform/FileLocations.h"
#include "platform/ShellWindow.h"
#include "platform/SimulatedDevice.h"

#include <QCommandLineParser>
#include <QDir>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextStream>
#include <QtQml/qqmlextensionplugin.h>

#include <memory>

using namespace Qt::StringLiterals;

// Registers the statically linked QML plugin with the program. Without it the engine could not
// find the module's types in a static build.
Q_IMPORT_QML_PLUGIN(HazardPerceptionPlugin)

namespace {
// One walk on a new app over empty private storage, so both orientations start alike.
bool tour(const QString &appFolder, const QString &device, const QString &outputFolder, bool landscape,
          QTextStream &err)
{
    // Declared first so that it is destroyed last: the folder is deleted only after the engine and
    // the app are gone.
    QTemporaryDir scratch;
    // Has to come before the app is made, as setPath() does not affect QSettings objects that
    // already exist.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, scratch.filePath(u"settings"_s));
    auto app = std::make_unique<VELKHazardPerceptionVideoPlayerMobile2>();
    app->setFileLocations(std::make_shared<FileLocations>(appFolder, scratch.filePath(u"private"_s),
                                                          scratch.filePath(u"cache"_s),
                                                          u"uk.example.hazardperception"_s));
    app->setDevice(std::make_shared<SimulatedDevice>(SimulatedDevice::profileNamed(device)));
    app->preinitialize();
    // Declared after the app so that it is destroyed before it, while objects the engine owns may
    // still refer to the app.
    QQmlApplicationEngine engine;
    QQuickWindow *window = ShellWindow::open(engine, *app);
    if (!window) {
        err << "The shell did not load\n";
        return false;
    }
    ScreenTour screens(*app, *window, outputFolder);
    // The result is kept rather than returned at once, so a failed walk still lists the pictures
    // it saved and its errors.
    const bool ok = screens.run(landscape);
    for (const QString &file : screens.saved())
        QTextStream(stdout) << file << '\n';
    for (const QString &error : screens.errors())
        err << error << '\n';
    return ok;
}
} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication application(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(u"Saves a picture of every screen of the app."_s);
    parser.addHelpOption();
    const QCommandLineOption appFolder(u"app-folder"_s, u"The app's own folder in the build."_s, u"folder"_s);
    const QCommandLineOption device(u"device"_s, u"ipad, iphone, android-phone or android-tablet."_s,
                                    u"profile"_s, u"iphone"_s);
    const QCommandLineOption output(u"out"_s, u"Where the pictures go."_s, u"folder"_s);
    parser.addOptions({appFolder, device, output});
    // Ends the program itself on --help or an unknown option, so the checks below see only options
    // declared above.
    parser.process(application);
    QTextStream err(stderr);
    // The device is not checked because it falls back to iphone. Exit code 2 means bad usage, 1 a
    // failed walk.
    if (!parser.isSet(appFolder) || !parser.isSet(output)) {
        err << "Both --app-folder and --out are needed\n";
        return 2;
    }

    const QDir out(parser.value(output));
    bool ok = true;
    // tour() stands left of && so that landscape is walked even when portrait failed. If portrait
    // gives false and landscape true, ok becomes true && false, and the exit code is 1.
    for (const bool landscape : {false, true})
        ok = tour(parser.value(appFolder), parser.value(device),
                  out.filePath(landscape ? u"landscape"_s : u"portrait"_s), landscape, err) &&
             ok;
    return ok ? 0 : 1;
}
