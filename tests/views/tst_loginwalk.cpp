#include "ServiceFixture.h"
#include "ShellDriver.h"
#include "StoreFixture.h"

#include <QSettings>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

using namespace Qt::StringLiterals;

Q_IMPORT_QML_PLUGIN(HazardPerceptionPlugin)

namespace {
const QString USERNAME = u"demo"_s;
const QString PASSWORD = u"demo-password"_s;
constexpr int DEMO_CAR = 101;
constexpr int NETWORK_MS = 30000;
// A whole clip plays before its results show.
constexpr int CLIP_MS = 120000;

ServiceFixture::Options demoAccounts()
{
    ServiceFixture::Options options;
    options.accounts = {{DEMO_CAR, USERNAME, PASSWORD, u"Sam"_s, u"Learner"_s, u"Car"_s},
                        {102, USERNAME, PASSWORD, u"Sam"_s, u"Learner"_s, u"Bike"_s}};
    // Made on another device.
    options.attempts = {{DEMO_CAR, 9001, 1, 1101, 5, u"19.05,20.9"_s, false, 1765900000},
                        {DEMO_CAR, 9001, 2, 1103, 3, u"16.2,24.7"_s, false, 1765903600},
                        {DEMO_CAR, 9001, 3, 1105, 10, u"10.5,28.1"_s, false, 1766000000}};
    return options;
}
} // namespace

// The real app in its real window, on the device the run chose (HP_SIMULATED_DEVICE), logging in
// with a web-service account as a learner would: the login, the account type, the pulled
// attempts, a test pushed by the synchronise button, and an offline login on the next run.
class TestLoginWalk : public QObject
{
    Q_OBJECT

    QTemporaryDir settingsFolder;
    ServiceFixture service{demoAccounts()};
    std::unique_ptr<StoreFixture> store;
    ShellDriver shell;

    QString state() const
    {
        const View *view = shell.activeView();
        return u"%1, alert: %2, busy: %3"_s
            .arg(view ? QString::fromLatin1(view->metaObject()->className()) : QString(),
                 store->app->alertPopup() ? store->app->alertPopup()->message() : QString())
            .arg(!idle());
    }
    bool idle() const { return !store->app->busyIndicatorPopup(); }
    void tap(const QString &name)
    {
        QTRY_VERIFY_WITH_TIMEOUT(idle(), NETWORK_MS);
        shell.tap(name);
    }
    void openApp()
    {
        // No device is set: the app plays the one the run chose.
        store->app->setServiceBaseUrls(service.webServiceBaseUrl(), service.videoServiceBaseUrl());
        WebClient::Settings settings;
        settings.extraCaFile = ServiceFixture::caFile();
        store->app->setWebClientSettings(settings);
        store->app->preinitialize();
        QVERIFY(shell.open(*store->app));
    }
    void type(const QString &text)
    {
        for (const QChar c : text)
            QTest::keyClick(shell.window(), c.toLatin1());
    }
    // From the start screen: the button, the two fields typed, Enter.
    void logIn()
    {
        const QString start = store->app->isANDROID() ? u"HomeView_Android"_s : u"HomeView_iOS"_s;
        QTRY_VERIFY(shell.shows(start));
        tap(u"btnLoginWithVelkAccount"_s);
        QTRY_VERIFY(shell.shows(u"LoginView"_s));
        tap(u"txtUsername"_s);
        QTRY_VERIFY(shell.find(u"txtUsername"_s)->hasActiveFocus());
        type(USERNAME);
        QTest::keyClick(shell.window(), Qt::Key_Tab);
        QTRY_VERIFY(shell.find(u"txtPassword"_s)->hasActiveFocus());
        type(PASSWORD);
        QCOMPARE(shell.textOf(u"txtUsername"_s), USERNAME);
        QCOMPARE(shell.find(u"txtPassword"_s)->property("displayText").toString().size(), PASSWORD.size());
        QVERIFY(shell.find(u"txtPassword"_s)->property("displayText").toString() != PASSWORD);
        QTest::keyClick(shell.window(), Qt::Key_Return);
    }

private slots:
    void initTestCase()
    {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsFolder.path());
        QVERIFY2(service.start(), qPrintable(service.errorString()));
        store = std::make_unique<StoreFixture>();
        openApp();
    }
    void cleanupTestCase()
    {
        shell.close();
        store.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void logInSynchroniseAndLogInAgainOffline()
    {
        logIn();
        QTRY_VERIFY_WITH_TIMEOUT(shell.shows(u"LoginChooseAccountView"_s), NETWORK_MS);
        QTRY_VERIFY(shell.find(u"account_Bike"_s));
        tap(u"account_Car"_s);

        // The progress screen synchronises by itself and pulls the attempts made elsewhere.
        QTRY_VERIFY2_WITH_TIMEOUT(shell.shows(u"LZHomeView"_s), qPrintable(state()), NETWORK_MS);
        QTRY_VERIFY_WITH_TIMEOUT(idle(), NETWORK_MS);
        QVERIFY2(!store->app->alertPopup(), qPrintable(state()));
        const User2 *user = store->app->currentUser();
        QCOMPARE(user->remoteId(), DEMO_CAR);
        QVERIFY(user->userDeviceId() > 0);
        SideConnection side(store->databasePath());
        QCOMPARE(side.dump(u"SELECT count(*) FROM userVideoAttempts WHERE remoteId > 0"_s), u"3"_s);

        tap(u"tab_Videos"_s);
        QTRY_VERIFY(shell.shows(u"LZVideosView"_s));
        const HPTVideoGroupPtr volume =
            store->app->videoGroups().at(VELKHazardPerceptionVideoPlayerMobile2::VOLUME_NUMBER);
        int pulledRow = -1;
        for (qsizetype i = 0; i < volume->videoLinks.size(); ++i)
            if (volume->videoLinks.at(i)->testModeVideo->id == 1101)
                pulledRow = int(i);
        QVERIFY(pulledRow >= 0);
        const QString row = u"video_%1"_s.arg(pulledRow);
        QTRY_VERIFY(shell.find(row));
        QTRY_COMPARE(findItem(shell.find(row), u"lblScore"_s, true)->property("text").toString(),
                     u"5 out of %1"_s.arg(volume->videoLinks.at(pulledRow)->maxScorePossible()));

        // A test taken here, without a tap, reaches the service by the synchronise button.
        tap(u"video_0"_s);
        QTRY_VERIFY(shell.shows(u"LZVideoModeSelectorView"_s));
        tap(u"mode_TEST"_s);
        QTRY_VERIFY(shell.shows(u"LZVideoReadyToPlayView"_s));
        tap(u"page_LZVideoReadyToPlayView"_s);
        QTRY_VERIFY(shell.shows(u"LZVideoPlayerView"_s));
        QTRY_VERIFY_WITH_TIMEOUT(shell.shows(u"LZVideoResultsView"_s), CLIP_MS);
        const QString sent =
            u"SELECT count(*) FROM userVideoAttempts WHERE remoteId <= 0 AND hasBeenUploaded = 0"_s;
        QCOMPARE(side.dump(sent), u"1"_s);
        store->app->allowAnyOrientation();
        // The results screen hides the tab bar; the Progress tab is chosen as its tab would be.
        store->app->tabbedNavigator()->setSelectedIndex(0);
        QTRY_VERIFY(shell.shows(u"LZHomeView"_s));
        QCOMPARE(service.attempts().size(), 3);
        tap(u"btnSyncWithServer"_s);
        QTRY_VERIFY_WITH_TIMEOUT(!idle(), NETWORK_MS);
        QTRY_VERIFY_WITH_TIMEOUT(idle(), NETWORK_MS);
        QVERIFY(!store->app->alertPopup());
        const QJsonArray held = service.attempts();
        QCOMPARE(held.size(), 4);
        QCOMPARE(held.last()[u"deviceId"].toInteger(), user->userDeviceId());
        QCOMPARE(held.last()[u"accountId"].toInteger(), DEMO_CAR);
        QCOMPARE(side.dump(sent), u"0"_s);

        // The next run, with the service gone: the same details log in offline.
        service.stop();
        shell.close();
        store->restart();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        openApp();
        logIn();
        QTRY_VERIFY2_WITH_TIMEOUT(shell.shows(u"LZHomeView"_s), qPrintable(state()), NETWORK_MS);
        QCOMPARE(store->app->currentUser()->remoteId(), DEMO_CAR);
    }
};

QTEST_MAIN(TestLoginWalk)
#include "tst_loginwalk.moc"
