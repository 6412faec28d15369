#include "ServiceFixture.h"
#include "ShellDriver.h"
#include "StartScreensFixture.h"
#include "StoreFixture.h"
#include "StudyScreensFixture.h"
#include "TestScreens.h"
#include "VELKHazardPerceptionVideoPlayerMobile2.h"
#include "platform/SimulatedDevice.h"
#include "platform/TabbedViewNavigator.h"
#include "views/private_zone/LZVideosView.h"
#include "views/public_zone/HomeView_iOS.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QSettings>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

using namespace Qt::StringLiterals;

Q_IMPORT_QML_PLUGIN(HazardPerceptionPlugin)

// The fixtures the other tests stand on, where a fault of theirs would let a fault of the app pass:
// the service fixture runs a service of its own on a free port and stops it; the store's side
// connection sees the app's own database and never takes a failed statement for done; the screen
// fixtures carry what they are told and put stand-ins only where they say; the shell driver finds a
// named item as drawn and presses it, and its walk stops at the first screen that does not come.
class TestTestSupport : public QObject
{
    Q_OBJECT

private slots:
    void serviceFixtureStartsOnAFreePortAndStops()
    {
        ServiceFixture first;
        ServiceFixture second;
        QVERIFY2(first.start(), qPrintable(first.errorString()));
        QVERIFY2(second.start(), qPrintable(second.errorString()));
        QVERIFY(first.port() != 0);
        QVERIFY(first.port() != second.port());
        // Its control answers over HTTPS that trusts the test CA.
        QVERIFY(first.clearRequests());
        QCOMPARE(first.requests(), QJsonArray());

        first.stop();
        QCOMPARE(first.process().state(), QProcess::NotRunning);
        QVERIFY(first.client().send("GET", QUrl(first.baseUrl() + u"_test/requests"_s)).faulted());
        QVERIFY(second.clearRequests());

        // Again, on the same database and seed.
        QVERIFY2(first.start(), qPrintable(first.errorString()));
        QVERIFY(first.clearFaults());
    }

    void shellDriverFindsAndPressesANamedItem()
    {
        VELKHazardPerceptionVideoPlayerMobile2 app;
        app.setDevice(std::make_shared<SimulatedDevice>(SimulatedDevice::profileNamed(u"iphone"_s)));
        TestScreen::registerTypes(
            app.viewRegistry(),
            {u"HomeView_iOS"_s, u"LZHomeView"_s, u"LZVideosView"_s, u"LZGettingStartedView"_s},
            QUrl::fromLocalFile(QString::fromUtf8(HP_TEST_QML_DIR "/TestScreenPage.qml")));
        app.preinitialize();
        ShellDriver shell;
        QVERIFY(shell.open(app));
        app.showPrivateTabs();
        QTRY_COMPARE(shell.activeView()->title(), u"LZHomeView"_s);
        QVERIFY(!shell.find(u"tab_Nowhere"_s));
        QTRY_VERIFY(shell.find(u"tab_Videos"_s));

        shell.tap(u"tab_Videos"_s);
        QTRY_COMPARE(shell.activeView()->title(), u"LZVideosView"_s);
        QCOMPARE(app.tabbedNavigator()->selectedIndex(), 1);
        QCOMPARE(shell.textOf(u"actionBarTitle"_s), u"LZVideosView"_s);

        // The Videos tab holds a stand-in, not the list a clip is chosen from.
        QVERIFY(!shell.chooseClip(0, u"TEST"_s));
        QCOMPARE(shell.failure(), u"LZVideosView did not show, TestScreen did"_s);
        shell.close();
    }

    void sideConnectionSeesTheAppsDatabaseAcrossARestart()
    {
        StoreFixture store;
        QVERIFY(store.privateFolder().startsWith(store.root.path()));
        QVERIFY(store.cacheFolder().startsWith(store.root.path()));
        QVERIFY(store.dal().open());
        QCOMPARE(store.dal().databasePath(), store.databasePath());
        const HPTVideoGroupPtr volume = makeVolume({1, 2});
        DALResult<User2Ptr> user =
            User2::create(7, u"Sam"_s, u"Learner"_s, u"sam"_s, u"secret"_s, 3, {}, *volume);
        QVERIFY(user && user.value());

        store.restart();
        QCOMPARE(store.locations->excluded, QStringList());
        SideConnection side(store.databasePath());
        QCOMPARE(side.dump(u"SELECT remoteId, username FROM users"_s), u"7|sam"_s);
        QCOMPARE(side.dump(u"SELECT count(*) FROM userVideos"_s), u"2"_s);
        // What the side connection changes, the app reads.
        QCOMPARE(side.exec(u"UPDATE users SET remoteId = 8"_s), QString());
        QCOMPARE(store.dal().getUserByRemoteId(8)->size(), 1);
    }

    void sideConnectionFailsWhatItCannotRun_data()
    {
        QTest::addColumn<bool>("databaseThere");
        QTest::addColumn<QString>("sql");
        QTest::newRow("no database file") << false << u"SELECT 1"_s;
        QTest::newRow("no such table") << true << u"SELECT * FROM nowhere"_s;
        QTest::newRow("a row breaking a constraint")
            << true << u"INSERT INTO users (id) SELECT id FROM users LIMIT 1"_s;
    }
    void sideConnectionFailsWhatItCannotRun()
    {
        QFETCH(bool, databaseThere);
        QFETCH(QString, sql);
        StoreFixture store;
        if (databaseThere) {
            QVERIFY(store.dal().open());
            QVERIFY(User2::create(7, u"Sam"_s, u"Learner"_s, u"sam"_s, u"secret"_s, 3, {}, *makeVolume({1})));
        }
        SideConnection side(store.databasePath());
        QVERIFY(!side.exec(sql).isEmpty());
        QVERIFY2(side.dump(sql).startsWith(u"error: "_s), qPrintable(side.dump(sql)));
        // It made no database where none was.
        QCOMPARE(QFile::exists(store.databasePath()), databaseThere);
    }

    void startScreensFixtureCarriesWhatItIsTold_data()
    {
        QTest::addColumn<int>("metadata");
        QTest::addColumn<bool>("database");
        QTest::newRow("everything") << int(CarriedMetadata::Real) << true;
        QTest::newRow("no metadata") << int(CarriedMetadata::Missing) << true;
        QTest::newRow("given metadata, no database") << int(CarriedMetadata::Given) << false;
    }
    void startScreensFixtureCarriesWhatItIsTold()
    {
        QFETCH(int, metadata);
        QFETCH(bool, database);
        const QByteArray given = "<VideoGroups/>";
        StartScreensFixture screens(SimulatedDevice::profileNamed(u"iphone"_s),
                                    {CarriedMetadata(metadata), given, database}, false);
        const QString data = screens.dataFolder();
        QVERIFY(data.startsWith(screens.appFolder.path()));
        QCOMPARE(screens.store->locations->appFolder(), screens.appFolder.path());
        switch (CarriedMetadata(metadata)) {
        case CarriedMetadata::Real:
            QCOMPARE(contentOf(screens.metadataPath()), contentOf(QString::fromUtf8(HP_METADATA_FILE)));
            break;
        case CarriedMetadata::Missing:
            QVERIFY(!QFile::exists(screens.metadataPath()));
            break;
        case CarriedMetadata::Given:
            QCOMPARE(contentOf(screens.metadataPath()), given);
            break;
        }
        QCOMPARE(QFile::exists(QDir(data).filePath(DAL::DATABASE_NAME)), database);
        // The settings are the test's own, not the desktop's.
        QVERIFY(QSettings().fileName().startsWith(screens.settingsFolder.path()));
    }

    void screenFixturesPutStandInsOnlyBesideTheScreensUnderTest()
    {
        {
            StartScreensFixture screens(SimulatedDevice::profileNamed(u"iphone"_s));
            QVERIFY(screens.activeViewAs<HomeView_iOS>());
            screens.restart();
            QVERIFY(screens.activeViewAs<HomeView_iOS>());
        }
        StudyScreensFixture screens;
        const HPTVideoGroupPtr volume = makeVolume({1, 2});
        const User2Ptr user = screens.signIn(volume);
        QVERIFY(user);
        QVERIFY(qobject_cast<TestScreen *>(screens.activeView()));
        screens.app().tabbedNavigator()->setSelectedIndex(1);
        screens.flush();
        QVERIFY(screens.activeViewAs<LZVideosView>());
        QCOMPARE(SideConnection(screens.store->databasePath())
                     .dump(u"SELECT count(*) FROM userVideos WHERE userId = %1"_s.arg(user->id())),
                 u"2"_s);
        // Each clip's test and learn videos are told apart by their numbers.
        QSet<int> ids;
        for (const HPTVideoPtr &video : volume->videos)
            ids.insert(video->id);
        QCOMPARE(ids.size(), volume->videos.size());
    }
};

QTEST_MAIN(TestTestSupport)
#include "tst_testsupport.moc"
