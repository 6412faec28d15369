#include "TestScreens.h"
#include "VELKHazardPerceptionVideoPlayerMobile2.h"
#include "classes/PasswordSealing.h"
#include "classes/objects/ApplicationDataContainer.h"
#include "platform/FileLocations.h"
#include "platform/KeyFileCredentialStore.h"
#include "platform/SimulatedDevice.h"
#include "skins/Skin.h"
#include "views/ViewCatalogue.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {
using App = VELKHazardPerceptionVideoPlayerMobile2;
using O = Device::Orientation;

const QStringList SCREENS{u"HomeView_iOS"_s, u"HomeView_Android"_s,     u"LZHomeView"_s,
                          u"LZVideosView"_s, u"LZGettingStartedView"_s, u"B"_s};

SimulatedDevice::Profile desktopProfile()
{
    return {u"Desktop Linux"_s, u"LNX 6,1,0"_s, u"Linux 6.1"_s, QSize(1920, 1080), 96};
}

// Reduces each icon address to its last path segment, so the expectations don't depend on where
// the images are kept. A tab without an icon still adds an entry, the empty string: one iOS tab
// gives a list holding one empty string, which differs from the empty list of a device with no
// tabs.
QStringList tabIcons(App &app)
{
    QStringList icons;
    for (const ViewNavigator *tab : app.tabbedNavigator()->tabs())
        icons.append(tab->icon().toString().section(u'/', -1));
    return icons;
}

// Joins a tab's label to the first entry of its view stack, for example Home:HomeView_iOS. first()
// needs a non-empty list, so the tabs must hold at least one view when this is called.
QStringList tabLabels(App &app)
{
    QStringList labels;
    for (const ViewNavigator *tab : app.tabbedNavigator()->tabs())
        labels.append(tab->label() + u':' + tab->viewTypes().first());
    return labels;
}
} // namespace

Q_DECLARE_METATYPE(SimulatedDevice::Profile)

// The application object: start-up, the settings record, tab building, orientation.
class TestApplication : public QObject
{
    Q_OBJECT

    QTemporaryDir m_settingsFolder;
    // Owned by the fixture, so cleanup() can destroy it even when a failed check has left the test
    // early. The reference that start() returns is dead once start() runs again or cleanup()
    // resets this pointer.
    std::unique_ptr<App> m_app;

    // A started application on the device given; its screens are stand-ins.
    App &start(const SimulatedDevice::Profile &profile, std::shared_ptr<FileLocations> locations = {})
    {
        // On a second start() in one test the new application is constructed while the old one
        // still exists; the assignment then destroys the old one, before the set-up and start-up
        // calls below.
        m_app = std::make_unique<App>();
        m_app->setDevice(std::make_shared<SimulatedDevice>(profile));
        if (locations)
            m_app->setFileLocations(std::move(locations));
        // Registration has to come before the start-up calls, because start-up itself builds the
        // first tab and creates its screen by name.
        TestScreen::registerTypes(m_app->viewRegistry(), SCREENS);
        m_app->preinitialize();
        m_app->applicationComplete();
        return *m_app;
    }

    // Objects passed to deleteLater() normally wait for the event loop, which a running test
    // function does not return to. Sending the deferred deletes by hand, for all receivers, lets a
    // test see a discarded screen as gone and its entry in the log.
    static void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QCoreApplication::setOrganizationName(u"HazardPerceptionTest"_s);
        QCoreApplication::setApplicationName(u"tst_application"_s);
        // Sends the user's native settings to the temporary folder. QSettings objects created
        // afterwards follow the new path, so this has to stand before the first one.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settingsFolder.path());
        // Registered here and not left to the application, because settingsRestore writes a record
        // before it has built one.
        ApplicationDataContainer::registerTypeTag();
    }
    void init()
    {
        QSettings().clear();
        QSettings().sync();
        TestScreen::log().clear();
    }
    void cleanup()
    {
        // The order matters: destroying the application first lets whatever it hands to
        // deleteLater() be collected by the flush, instead of being deleted, and logged, in the
        // middle of the next test.
        m_app.reset();
        flushDeletes();
    }

    void settingsRestore_data()
    {
        // What the store holds under the record's key, written before start-up.
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("username");
        QTest::addColumn<bool>("rememberUsername");
        QTest::newRow("no record") << ""
                                   << "" << false;
        QTest::newRow("a record with an empty name") << "record:"
                                                     << "" << false;
        QTest::newRow("a record with a name") << "record:anna"
                                              << "anna" << true;
        QTest::newRow("something else under the key") << "text:anna"
                                                      << "" << false;
        QTest::newRow("a store that cannot be read") << "garbage"
                                                     << "" << false;
    }
    void settingsRestore()
    {
        QFETCH(QString, stored);
        QFETCH(QString, username);
        QFETCH(bool, rememberUsername);
        {
            // The prefix of stored picks how the store is filled; an empty value matches no branch
            // and leaves it empty. The enclosing block ends this object before start-up, so its
            // changes are written out by then.
            QSettings settings;
            if (stored.startsWith(u"record:")) {
                settings.setValue(App::PERSISTED_DATA_KEY,
                                  QVariant::fromValue(ApplicationDataContainer{stored.mid(7)}));
            } else if (stored.startsWith(u"text:")) {
                settings.setValue(App::PERSISTED_DATA_KEY, stored.mid(5));
            } else if (stored == u"garbage") {
                QFile file(settings.fileName());
                QVERIFY(file.open(QIODevice::WriteOnly));
                file.write("[General]\napplicationDataContainer=@Variant("
                           "\\0\\0\\0\\x7f\\0\\0\\0\\x18Applic\n\x01\xff[[[\n");
            }
        }
        App &app = start(SimulatedDevice::profileNamed(u"iphone"_s));
        QCOMPARE(app.username(), username);
        QCOMPARE(app.rememberUsername(), rememberUsername);
        // Start-up went on to the start screen whatever the store held.
        QCOMPARE(tabLabels(app), QStringList{u"Home:HomeView_iOS"_s});
    }

    void savePersistedData_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("remember");
        QTest::addColumn<QString>("stored");
        QTest::newRow("remembered") << "anna" << true << "anna";
        QTest::newRow("not remembered, though typed") << "anna" << false << "";
        // The flag does not survive without a name: it is true here, but the next run reads it
        // back as false.
        QTest::newRow("nothing typed") << "" << true << "";
    }
    void savePersistedData()
    {
        QFETCH(QString, typed);
        QFETCH(bool, remember);
        QFETCH(QString, stored);
        {
            // The block ends the reference, not the application. The first run lives on in m_app
            // until the next start() replaces it, so savePersistedData() must already have brought
            // the record to where a new QSettings finds it.
            App &app = start(SimulatedDevice::profileNamed(u"iphone"_s));
            app.setUsername(typed);
            app.setRememberUsername(remember);
            app.setPassword(u"secret"_s);
            app.savePersistedData();
        }
        const QVariant record = QSettings().value(App::PERSISTED_DATA_KEY);
        QVERIFY(record.canConvert<ApplicationDataContainer>());
        QCOMPARE(record.value<ApplicationDataContainer>().username, stored);

        QFile file(QSettings().fileName());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(!file.readAll().contains("secret"));

        // The next run offers what was stored.
        App &next = start(SimulatedDevice::profileNamed(u"iphone"_s));
        QCOMPARE(next.username(), stored);
        QCOMPARE(next.rememberUsername(), !stored.isEmpty());
    }

    void publicTabsByPlatform_data()
    {
        QTest::addColumn<SimulatedDevice::Profile>("profile");
        QTest::addColumn<QString>("platform");
        QTest::addColumn<bool>("isIOS");
        QTest::addColumn<bool>("isANDROID");
        QTest::addColumn<QStringList>("tabs");
        QTest::addColumn<QStringList>("icons");
        QTest::newRow("iOS") << SimulatedDevice::profileNamed(u"ipad"_s) << "IOS" << true << false
                             << QStringList{u"Home:HomeView_iOS"_s} << QStringList{u""_s};
        QTest::newRow("Android") << SimulatedDevice::profileNamed(u"android-phone"_s) << "ANDROID" << false
                                 << true << QStringList{u"Home:HomeView_Android"_s}
                                 << QStringList{u"tab_home_selected_320.png"_s};
        QTest::newRow("neither") << desktopProfile() << "" << false << false << QStringList()
                                 << QStringList();
    }
    void publicTabsByPlatform()
    {
        QFETCH(SimulatedDevice::Profile, profile);
        QFETCH(QString, platform);
        QFETCH(bool, isIOS);
        QFETCH(bool, isANDROID);
        QFETCH(QStringList, tabs);
        QFETCH(QStringList, icons);
        App &app = start(profile);
        QCOMPARE(app.platform(), platform);
        QCOMPARE(app.isIOS(), isIOS);
        QCOMPARE(app.isANDROID(), isANDROID);
        QCOMPARE(tabLabels(app), tabs);
        QCOMPARE(tabIcons(app), icons);
        // The start screen was made and became active; with no tab, no screen.
        const QString first = tabs.isEmpty() ? QString() : tabs.first().section(u':', 1);
        // A plus sign marks a screen made and a greater-than sign one that became active. For
        // HomeView_iOS the expected text is HomeView_iOS+ HomeView_iOS>, so a second creation or
        // activation would fail too.
        QCOMPARE(TestScreen::log().join(u' '), first.isEmpty() ? QString() : first + u"+ "_s + first + u'>');
    }

    // Each screen is drawn by the page named after its class, or its base class's: the help screens'.
    void everyScreenHasItsPage_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("page");
        const QString help = u"HelpViewPage.qml"_s;
        const std::pair<const char *, QString> screens[] = {
            {"HomeView_iOS", u"public_zone/HomeView_iOSPage.qml"_s},
            {"HomeView_Android", u"public_zone/HomeView_AndroidPage.qml"_s},
            {"LoginView", u"public_zone/LoginViewPage.qml"_s},
            {"LoginHelpView", help},
            {"LoginChooseAccountView", u"public_zone/LoginChooseAccountViewPage.qml"_s},
            {"LZHomeView", u"private_zone/LZHomeViewPage.qml"_s},
            {"LZHomeHelpView", help},
            {"LZVideosView", u"private_zone/LZVideosViewPage.qml"_s},
            {"LZVideosHelpView", help},
            {"LZGettingStartedView", u"private_zone/LZGettingStartedViewPage.qml"_s},
            {"LZGettingStartedHowToUseView", u"private_zone/LZGettingStartedHowToUseViewPage.qml"_s},
            {"LZGettingStartedHintsAndTipsView", u"private_zone/LZGettingStartedHintsAndTipsViewPage.qml"_s},
            {"LZGettingStartedExampleScenariosView",
             u"private_zone/LZGettingStartedExampleScenariosViewPage.qml"_s},
            {"LZGettingStartedTheRealTestView", u"private_zone/LZGettingStartedTheRealTestViewPage.qml"_s},
            {"LZVideoModeSelectorView", u"private_zone/LZVideoModeSelectorViewPage.qml"_s},
            {"LZVideoModeSelectorHelpView", help},
            {"LZVideoReadyToPlayView", u"private_zone/LZVideoReadyToPlayViewPage.qml"_s},
            {"LZVideoPlayerView", u"private_zone/LZVideoPlayerViewPage.qml"_s},
            {"LZVideoResultsView", u"private_zone/LZVideoResultsViewPage.qml"_s},
            {"LZGettingStartedIntroVideoView", u"private_zone/LZGettingStartedIntroVideoViewPage.qml"_s},
            {"LZVideoFileManagementView", u"private_zone/LZVideoFileManagementViewPage.qml"_s},
            {"LZVideoFileManagementHelpView", help},
        };
        for (const auto &[screen, page] : screens)
            QTest::newRow(screen) << QString::fromLatin1(screen) << page;
    }
    void everyScreenHasItsPage()
    {
        QFETCH(QString, screen);
        QFETCH(QString, page);
        ViewRegistry registry;
        ViewCatalogue::registerAll(registry);
        QVERIFY(registry.contains(screen));
        const QUrl url = registry.qmlFile(screen);
        QCOMPARE(url, QUrl(u"qrc:/qt/qml/HazardPerception/qml/views/"_s + page));
        // A correct address is not enough; the page must also be built into the resources. The
        // path of qrc:/qt/qml/X is /qt/qml/X, and a colon in front turns it into the resource name
        // that QFile opens.
        QVERIFY(QFile::exists(u':' + url.path()));
    }

    void iconSwap()
    {
        App &app = start(SimulatedDevice::profileNamed(u"iphone"_s));
        app.showPrivateTabs();
        QCOMPARE(tabLabels(app), QStringList({u"Progress:LZHomeView"_s, u"Videos:LZVideosView"_s,
                                              u"Getting Started:LZGettingStartedView"_s}));
        QCOMPARE(app.tabbedNavigator()->selectedIndex(), 0);
        QCOMPARE(tabIcons(app), QStringList({u"tab_home_selected_320.png"_s, u"tab_videos_normal_320.png"_s,
                                             u"tab_getting_started_normal_320.png"_s}));
        app.showVideosTab();
        QCOMPARE(tabIcons(app), QStringList({u"tab_home_normal_320.png"_s, u"tab_videos_selected_320.png"_s,
                                             u"tab_getting_started_normal_320.png"_s}));
        app.showGettingStartedTab();
        QCOMPARE(tabIcons(app), QStringList({u"tab_home_normal_320.png"_s, u"tab_videos_normal_320.png"_s,
                                             u"tab_getting_started_selected_320.png"_s}));
        QCOMPARE(app.tabbedNavigator()->activeView()->title(), u"LZGettingStartedView"_s);
    }

    void rebuildingTheTabSetDiscardsItsScreens()
    {
        App &app = start(SimulatedDevice::profileNamed(u"iphone"_s));
        // QPointer does not keep the screen alive and turns null when it is destroyed, which is
        // how the checks below tell deletion from mere replacement.
        QPointer<View> firstStart = app.tabbedNavigator()->activeView();
        app.showPrivateTabs();
        app.showVideosTab();
        app.tabbedNavigator()->activeView()->navigator()->pushView(u"B"_s);
        QPointer<View> covering = app.tabbedNavigator()->activeView();
        // Discarded screens are deleted late, so the pointer is checked after the queue has run.
        // Clearing the log after that leaves just the logout in it.
        flushDeletes();
        QVERIFY(!firstStart);
        TestScreen::log().clear();

        // Logout: the private screens go and a new start screen is made and becomes active.
        app.showPublicTabs();
        flushDeletes();
        QVERIFY(!covering);
        // In order: B is deactivated, the start screen is made and activated, and B is destroyed
        // last because its deletion waits for the flush. LZVideosView, which B covered, adds no
        // entry here.
        QCOMPARE(TestScreen::log().join(u' '), u"B< HomeView_iOS+ HomeView_iOS> ~B"_s);
        QCOMPARE(tabLabels(app), QStringList{u"Home:HomeView_iOS"_s});

        // Back in: every tab starts again on its first screen.
        app.showPrivateTabs();
        app.showVideosTab();
        QCOMPARE(app.tabbedNavigator()->activeView()->navigator()->viewTypes(),
                 QStringList{u"LZVideosView"_s});
    }

    void landscapeLock_data()
    {
        // Rotations tried one after another from upright; "+" allowed, "-" refused. "lock" and
        // "free" call forceLandscapeOrientation and allowAnyOrientation.
        QTest::addColumn<QString>("steps");
        QTest::addColumn<QString>("finalOrientation");
        QTest::newRow("the lock turns the screen to landscape") << "lock"
                                                                << "RotatedLeft";
        QTest::newRow("one landscape rotation to the other is allowed") << "lock; RotatedRight+; RotatedLeft+"
                                                                        << "RotatedLeft";
        QTest::newRow("upright and upside down are refused") << "lock; Default-; UpsideDown-; RotatedRight+"
                                                             << "RotatedRight";
        QTest::newRow("released, any orientation goes") << "lock; free; Default+; UpsideDown+"
                                                        << "UpsideDown";
        // The locks do not add up: after two of them a single release is enough for Default to be
        // accepted again.
        QTest::newRow("locking twice leaves one guard to release") << "lock; lock; Default-; free; Default+"
                                                                   << "Default";
        QTest::newRow("free from the start") << "Default+; RotatedRight+; UpsideDown+"
                                             << "UpsideDown";
        // The screen turns back to the way the device is held, which the lock leaves alone.
        QTest::newRow("released, the screen turns back upright") << "lock; free"
                                                                 << "Default";
        // Already in landscape, the screen is not turned by the lock, so it stays RotatedRight
        // instead of going to RotatedLeft, and the release finds nothing to turn back.
        QTest::newRow("held in landscape, the screen stays there") << "RotatedRight+; lock; free"
                                                                   << "RotatedRight";
        // The refused turn still counts as how the device is held: the screen stays in landscape
        // while locked and goes to UpsideDown on release.
        QTest::newRow("turned upside down while locked") << "lock; UpsideDown-; free"
                                                         << "UpsideDown";
        QTest::newRow("turned to landscape while locked") << "lock; RotatedRight+; free"
                                                          << "RotatedRight";
    }
    void landscapeLock()
    {
        QFETCH(QString, steps);
        QFETCH(QString, finalOrientation);
        App &app = start(SimulatedDevice::profileNamed(u"iphone"_s));
        const QMetaEnum orientations = QMetaEnum::fromType<Device::Orientation>();
        for (const QString &raw : steps.split(u';')) {
            const QString step = raw.trimmed();
            if (step == u"lock") {
                app.forceLandscapeOrientation();
            } else if (step == u"free") {
                app.allowAnyOrientation();
            } else {
                bool known = false;
                // chopped(1) removes the sign, so RotatedRight+ is looked up as RotatedRight. An
                // unknown name yields -1, which is no orientation; known catches a misspelt step
                // before the value is used.
                const auto to = O(orientations.keyToValue(step.chopped(1).toLatin1().constData(), &known));
                QVERIFY2(known, qPrintable(step));
                // rotate() reports whether the turn was accepted, and the sign says which answer
                // is expected: a refusal where + stands fails as much as an acceptance where -
                // stands.
                QVERIFY2(app.device().rotate(to) == step.endsWith(u'+'), qPrintable(step));
            }
        }
        QCOMPARE(QString::fromLatin1(orientations.valueToKey(int(app.device().orientation()))),
                 finalOrientation);
    }

    void densityAndVersion_data()
    {
        QTest::addColumn<QString>("device");
        QTest::addColumn<qreal>("scaleFactor");
        QTest::newRow("ipad") << "ipad" << 1.5;
        QTest::newRow("iphone") << "iphone" << 2.0;
        QTest::newRow("android phone") << "android-phone" << 1.5;
        QTest::newRow("android tablet") << "android-tablet" << 1.0;
    }
    void densityAndVersion()
    {
        QFETCH(QString, device);
        QFETCH(qreal, scaleFactor);
        App &app = start(SimulatedDevice::profileNamed(device));
        QCOMPARE(app.scaleFactor(), scaleFactor);
        QCOMPARE(app.getAppVersion(), QString::fromUtf8(HP_PROJECT_VERSION));
    }

    void startTakesBackWidenedAccessToTheKey()
    {
        const QTemporaryDir root;
        const QString folder = root.filePath(u"private/credentials"_s);
        KeyFileCredentialStore keyFiles(folder);
        QString error;
        QVERIFY(keyFiles.writeSecret(PasswordSealing::KEY_NAME, QByteArray(32, 'k'), error));
        const QByteArray file = QFile::encodeName(keyFiles.filePath(PasswordSealing::KEY_NAME));
        QVERIFY(::chmod(file.constData(), 0644) == 0);
        QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0755) == 0);

        // The credentials folder prepared above lies inside the private location passed here. No
        // method is called on the result, because starting up is itself what has to narrow the
        // modes.
        start(desktopProfile(),
              std::make_shared<FileLocations>(root.filePath(u"app"_s), root.filePath(u"private"_s),
                                              root.filePath(u"cache"_s), u"uk.example.hazardperception"_s));
        struct stat info;
        QVERIFY(::stat(file.constData(), &info) == 0);
        // The mask drops the file type bits of st_mode and keeps the permission bits with set-id
        // and sticky, so 0600 must match exactly.
        QCOMPARE(info.st_mode & 07777, mode_t(0600));
        QVERIFY(::stat(QFile::encodeName(folder).constData(), &info) == 0);
        QCOMPARE(info.st_mode & 07777, mode_t(0700));
    }

    void filesOutsideThePrivateStoreAreTheOwnersAlone()
    {
        const QTemporaryDir root;
        // A clip and its folders as a download under umask 000 left them.
        const QString share = root.filePath(u"cache/uk.example.hazardperception"_s);
        const QString clips = share + u"/assets/videos/vol6"_s;
        QVERIFY(QDir().mkpath(clips));
        QFile clip(clips + u"/clip.mp4"_s);
        QVERIFY(clip.open(QIODevice::WriteOnly));
        clip.close();
        // A failed stat() gives 07777, which equals none of the expected modes, so a path that
        // does not exist fails its comparison.
        const auto modeOf = [](const QString &path) {
            struct stat info = {};
            return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 07777
                                                                           : mode_t(07777);
        };
        const QStringList folders{share, share + u"/assets"_s, share + u"/assets/videos"_s, clips};
        for (const QString &folder : folders)
            QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0777) == 0);
        QVERIFY(::chmod(QFile::encodeName(clip.fileName()).constData(), 0666) == 0);

        // With the umask at 0 nothing is taken off the modes of new files, so the results depend
        // on what the application sets itself. The umask belongs to the whole process; the old
        // value is put back before the mode checks, since a failed check returns at once.
        const mode_t umaskBefore = ::umask(0);
        App &app = start(desktopProfile(), std::make_shared<FileLocations>(
                                               root.filePath(u"app"_s), root.filePath(u"private"_s),
                                               root.filePath(u"cache"_s), u"uk.example.hazardperception"_s));
        app.setUsername(u"anna"_s);
        app.setRememberUsername(true);
        app.savePersistedData();
        ::umask(umaskBefore);

        for (const QString &folder : folders)
            QCOMPARE(modeOf(folder), mode_t(0700));
        QCOMPARE(modeOf(clip.fileName()), mode_t(0600));
        const QString settings = QSettings().fileName();
        QCOMPARE(modeOf(settings), mode_t(0600));
        // The settings folder is named after the organisation. Checking the name first makes sure
        // the mode compared below is that folder's and not the temporary folder's.
        QCOMPARE(QFileInfo(settings).dir().dirName(), u"HazardPerceptionTest"_s);
        QCOMPARE(modeOf(QFileInfo(settings).path()), mode_t(0700));
        // This test did not create the credentials folder, so it exists because the application
        // made it, and with the owner's rights alone.
        QCOMPARE(modeOf(root.filePath(u"private/credentials"_s)), mode_t(0700));
    }
};

QTEST_MAIN(TestApplication)
#include "tst_application.moc"
