#include "ShellDriver.h"
#include "StoreFixture.h"
#include "WarningCollector.h"

#include "classes/objects/User2.h"
#include "platform/SimulatedDevice.h"
#include "platform/ViewNavigator.h"

#include <QSettings>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

using namespace Qt::StringLiterals;

Q_IMPORT_QML_PLUGIN(HazardPerceptionPlugin)

// Android's back key, and Escape on the desktop, in the real shell over the real screens on an
// iOS and an Android device: they do what the screen's back control does where it shows one,
// return from the get-ready page to the choice of mode, and do nothing on a screen without a way
// back or while a dialog is open.
class TestBackKey : public QObject
{
    Q_OBJECT

    QTemporaryDir settingsFolder;
    std::unique_ptr<StoreFixture> store;
    ShellDriver shell;

    VELKHazardPerceptionVideoPlayerMobile2 &app() { return *store->app; }
    QString shownScreen() const
    {
        const View *view = shell.activeView();
        return view ? QString::fromLatin1(view->metaObject()->className()) : QString();
    }
    int stackLength() const { return shell.activeView()->navigator()->length(); }
    void press(Qt::Key key)
    {
        shell.frame();
        QTest::keyClick(shell.window(), key);
    }
    // The key changes nothing: the same screen stays in front, with the same stack under it.
    void pressChangesNothing(Qt::Key key)
    {
        const QString before = shownScreen();
        const int length = stackLength();
        press(key);
        // A screen that closes goes in a later turn of the event loop.
        QTest::qWait(50);
        QCOMPARE(shownScreen(), before);
        QCOMPARE(stackLength(), length);
    }
    void pressGoesTo(Qt::Key key, const QString &screen)
    {
        press(key);
        QTRY_VERIFY2(shell.shows(screen), qPrintable(shownScreen()));
    }

private slots:
    void initTestCase()
    {
        WarningCollector::install();
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsFolder.path());
    }
    void cleanup()
    {
        shell.close();
        store.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY2(WarningCollector::warnings().isEmpty(),
                 qPrintable(WarningCollector::warnings().join(u'\n')));
    }

    void backKey_data()
    {
        QTest::addColumn<QString>("device");
        QTest::addColumn<QString>("startScreen");
        QTest::addColumn<Qt::Key>("key");
        QTest::newRow("iPhone, Escape") << u"iphone"_s << u"HomeView_iOS"_s << Qt::Key_Escape;
        QTest::newRow("iPhone, back key") << u"iphone"_s << u"HomeView_iOS"_s << Qt::Key_Back;
        QTest::newRow("Android phone, Escape")
            << u"android-phone"_s << u"HomeView_Android"_s << Qt::Key_Escape;
        QTest::newRow("Android phone, back key")
            << u"android-phone"_s << u"HomeView_Android"_s << Qt::Key_Back;
    }
    void backKey()
    {
        QFETCH(QString, device);
        QFETCH(QString, startScreen);
        QFETCH(Qt::Key, key);
        WarningCollector::warnings().clear();
        store = std::make_unique<StoreFixture>();
        app().setDevice(std::make_shared<SimulatedDevice>(SimulatedDevice::profileNamed(device)));
        app().preinitialize();
        QVERIFY(shell.open(app()));

        // The start screen has no way back; the login screen's back control returns to it.
        QTRY_VERIFY(shell.shows(startScreen));
        pressChangesNothing(key);
        shell.tap(u"btnLoginWithVelkAccount"_s);
        QTRY_VERIFY(shell.shows(u"LoginView"_s));
        pressGoesTo(key, startScreen);

        // In the study tabs, whose first screens have no way back.
        const HPTVideoGroupPtr volume =
            app().videoGroups().at(VELKHazardPerceptionVideoPlayerMobile2::VOLUME_NUMBER);
        DALResult<User2Ptr> user =
            User2::create(-1, u"Sam"_s, u"Learner"_s, u"sam"_s, u"secret"_s, -1, {}, *volume);
        QVERIFY(user);
        app().setCurrentUser(user.value());
        app().showPrivateTabs();
        QTRY_VERIFY(shell.shows(u"LZHomeView"_s));
        pressChangesNothing(key);
        QVERIFY(app().currentUser());
        shell.tap(u"tab_Videos"_s);
        QTRY_VERIFY(shell.shows(u"LZVideosView"_s));
        pressChangesNothing(key);

        // The mode choice and its help screen go back by their back controls.
        shell.tap(u"video_0"_s);
        QTRY_VERIFY(shell.shows(u"LZVideoModeSelectorView"_s));
        shell.tap(u"btnHelp"_s);
        QTRY_VERIFY(shell.shows(u"LZVideoModeSelectorHelpView"_s));
        pressGoesTo(key, u"LZVideoModeSelectorView"_s);
        pressGoesTo(key, u"LZVideosView"_s);

        // The get-ready page shows no back control, and returns to the mode choice; the screen
        // turns back upright with it.
        shell.tap(u"video_0"_s);
        QTRY_VERIFY(shell.shows(u"LZVideoModeSelectorView"_s));
        shell.tap(u"mode_TEST"_s);
        QTRY_VERIFY(shell.shows(u"LZVideoReadyToPlayView"_s));
        QVERIFY(app().device().isLandscape());
        pressGoesTo(key, u"LZVideoModeSelectorView"_s);
        QVERIFY(!app().device().isLandscape());

        // Under a dialog nothing happens; once it has gone, the key works again.
        app().alert(u"Could not synchronise your data with the server."_s);
        pressChangesNothing(key);
        QVERIFY(app().alertPopup());
        app().closeAllPopups();
        app().showBusyIndicator(u"Synchronising"_s);
        pressChangesNothing(key);
        QVERIFY(app().busyIndicatorPopup());
        app().hideBusyIndicator();

        // The results have no way back but their buttons.
        shell.tap(u"mode_TEST"_s);
        QTRY_VERIFY(shell.shows(u"LZVideoReadyToPlayView"_s));
        shell.activeView()->navigator()->replaceView(u"LZVideoResultsView"_s, shell.activeView()->data());
        QTRY_VERIFY(shell.shows(u"LZVideoResultsView"_s));
        pressChangesNothing(key);
    }
};

QTEST_MAIN(TestBackKey)
#include "tst_backkey.moc"
