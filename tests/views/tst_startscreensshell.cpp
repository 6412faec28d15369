/*
 * Checks the start and progress screens of the running app by tapping named items, then reading
 * the QML items and the active view behind them. A walk begins with open(), which builds a fixture
 * for a device profile and draws its app in m_shell; click() and look() then work on m_window. Two
 * tests build the fixture themselves, because they look at what comes before and right after a
 * first frame. By either route cleanup() closes the shell, drops the fixture and fails the test if
 * a warning was collected.
 */
#include "StartScreensFixture.h"

#include "FrameCounter.h"
#include "QuickItemSearch.h"
#include "ShellDriver.h"
#include "WarningCollector.h"
#include "classes/AppUtils.h"
#include "classes/MockTestFormat.h"
#include "classes/objects/User2.h"
#include "views/HelpView.h"
#include "views/private_zone/LZHomeView.h"
#include "views/private_zone/LZMockTestResultView.h"
#include "views/public_zone/HomeView.h"
#include "views/public_zone/HomeView_iOS.h"

#include <QAccessible>
#include <QDir>
#include <QFile>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

using namespace Qt::StringLiterals;

// In a static build the linker may drop a plugin that nothing refers to, and the shell's import of
// the module would then fail at run time.
Q_IMPORT_QML_PLUGIN(HazardPerceptionPlugin)

namespace {
using App = VELKHazardPerceptionVideoPlayerMobile2;
} // namespace

// The start and progress screens as the real shell draws them, upright and turned, with nothing
// reported by QML. With HP_SCREENSHOT_DIR set, each screen is also saved there as a picture.
class TestStartScreensShell : public QObject
{
    Q_OBJECT

    std::unique_ptr<StartScreensFixture> m_screens;
    // Declared after m_screens and so destroyed before it: the shell shows the app that is reached
    // through the fixture.
    ShellDriver m_shell;
    // Borrowed from m_shell and set by open(). It stays null in the tests that build their fixture
    // themselves, so find() and look() cannot be used there.
    QQuickWindow *m_window = nullptr;

    // Hidden items too, so that a test can see that one is hidden.
    QQuickItem *find(const QString &name) const { return findItem(m_window->contentItem(), name); }
    void nextFrame() { m_shell.frame(); }
    void click(const QString &name)
    {
        // The flush has to follow the tap: callers check the active view straight after click(),
        // with no wait of their own.
        m_shell.tap(name);
        m_screens->flush();
    }
    // The screen in front, turned and turned back; the pictures are named after it.
    void look(const QString &name)
    {
        for (int turn = 0; turn < 2; ++turn) {
            const QSize size = m_window->size();
            m_window->resize(size.height(), size.width());
            // A resize reaches the content item only through the event loop, so the swapped size
            // is waited for before a frame is drawn and a picture taken.
            QTRY_COMPARE(m_window->contentItem()->size().toSize(), QSize(size.height(), size.width()));
            nextFrame();
            const QString folder = qEnvironmentVariable("HP_SCREENSHOT_DIR");
            if (!folder.isEmpty()) {
                // Read from the window after the resize, so the name fits the picture: a window of
                // 640 by 960 is saved first as iphone_start_landscape.png, then as
                // iphone_start_portrait.png. The folder has to exist already, since save() makes
                // none and returns false.
                const QString orientation =
                    m_window->width() > m_window->height() ? u"landscape"_s : u"portrait"_s;
                QVERIFY(m_window->grabWindow().save(
                    QDir(folder).filePath(u"%1_%2.png"_s.arg(name, orientation))));
            }
        }
    }

    void open(const QString &profile)
    {
        // The list is shared by the whole program, so it is emptied before the app is made; from
        // here on every entry belongs to this test.
        WarningCollector::warnings().clear();
        m_screens = std::make_unique<StartScreensFixture>(SimulatedDevice::profileNamed(profile),
                                                          StartScreensFixture::Carried{}, false);
        QVERIFY(m_shell.open(m_screens->app()));
        m_window = m_shell.window();
        nextFrame();
    }

private slots:
    void initTestCase()
    {
        // Sends the standard locations to test folders, so that a run leaves the data of an
        // installed app alone.
        QStandardPaths::setTestModeEnabled(true);
        WarningCollector::install();
    }
    void cleanup()
    {
        // The shell goes before the app it shows. The warnings are read last, so that those
        // reported while closing count as well.
        m_shell.close();
        m_window = nullptr;
        m_screens.reset();
        QVERIFY2(WarningCollector::warnings().isEmpty(),
                 qPrintable(WarningCollector::warnings().join(u'\n')));
    }

    void walksTheScreens_data()
    {
        QTest::addColumn<QString>("profile");
        QTest::addColumn<QSize>("picture");
        QTest::newRow("iphone") << u"iphone"_s << QSize(640, 576);
        QTest::newRow("ipad") << u"ipad"_s << QSize(768, 579);
        QTest::newRow("android-phone") << u"android-phone"_s << QSize(480, 362);
    }
    void walksTheScreens()
    {
        QFETCH(QString, profile);
        QFETCH(QSize, picture);
        open(profile);

        // The picture in the box the screen chose, in pixels.
        QQuickItem *imgHome = find(u"imgHome"_s);
        QVERIFY(imgHome);
        // toSize() rounds to the nearest whole pixel, so a height of 575.6 would still match 576.
        QCOMPARE(QSizeF(imgHome->width(), imgHome->height()).toSize(), picture);
        QVERIFY(find(u"btnLoginWithVelkAccount"_s)->isVisible());
        look(profile + u"_start"_s);
        // Only the start screen is checked for the Android profile; the local account's walk below
        // is for the two iOS ones.
        if (!m_screens->app().isIOS())
            return;

        click(u"btnLoginWithLocalAccount"_s);
        QVERIFY(m_screens->activeViewAs<LZHomeView>());
        nextFrame();
        QVERIFY(find(u"grpGoToVideos"_s)->isVisible());
        // A local account has nothing to sync: it gets the way to the videos instead. The web
        // account's test expects the reverse.
        QVERIFY(!find(u"grpSync"_s)->isVisible());
        QCOMPARE(find(u"lblVideosNotYetSeen"_s)->property("text").toString(), u"21"_s);
        // No chart before a first mock test.
        QVERIFY(!find(u"mockTestChart"_s)->isVisible());
        look(profile + u"_progress"_s);

        click(u"btnHelp"_s);
        QVERIFY(m_screens->activeViewAs<LZHomeHelpView>());
        nextFrame();
        QVERIFY(!find(u"lblSyncHelp"_s)->isVisible());
        look(profile + u"_progress_help"_s);
        click(u"btnBack"_s);
        QVERIFY(m_screens->activeViewAs<LZHomeView>());

        click(u"btnLogout"_s);
        // qobject_cast also accepts a subclass, so this holds for a start screen that a platform
        // derives from HomeView.
        QVERIFY(qobject_cast<HomeView *>(m_screens->activeView()));
        nextFrame();
        QCOMPARE(find(u"btnLoginWithLocalAccount"_s)->property("text").toString(), u"Start your studies"_s);
    }

    void webAccountSeesItsResultsAndTheSyncGroup()
    {
        open(u"iphone"_s);
        App &app = m_screens->app();
        const HPTVideoGroupPtr volume = AppUtils::getVideoGroupForCurrentVolume();
        const User2Ptr user =
            User2::create(41, u"Anna"_s, u"Smith"_s, u"anna"_s, u"secret"_s, 7, u"Car"_s, *volume).value();
        // Seconds since the epoch: 1457186589 is 14:03:09 UTC on 5 March 2016, the time the label
        // is expected to show below.
        user->setLastSyncDate(1457186589);
        // Pairs of a clip's place in the volume and its score; place 2 is left out. An attempt is
        // stored under the id of the clip's test mode video, not under its place.
        for (const auto &[clip, score] :
             {std::pair{0, 5}, std::pair{1, 5}, std::pair{3, 3}, std::pair{4, 1}}) {
            QVERIFY(app.dal().insertVideoAttempt(user->id(), volume->videoLinks.at(clip)->testModeVideo->id,
                                                 score, {}, false,
                                                 QDateTime::fromSecsSinceEpoch(1457186589)));
        }
        // No login is walked through: the user is put in place directly. The attempts are stored
        // and sync is switched on first, so the progress screen finds both when the tabs are
        // shown.
        app.setCurrentUser(user);
        app.setSyncEnabled(true);
        app.showPrivateTabs();
        m_screens->flush();
        nextFrame();
        QVERIFY(find(u"grpSync"_s)->isVisible());
        QCOMPARE(find(u"lblDateLastSynced"_s)->property("text").toString(),
                 u"Last sync: 05 Mar 2016 14:03:09"_s);
        QVERIFY(!find(u"grpGoToVideos"_s)->isVisible());
        QCOMPARE(find(u"btnLogout"_s)->property("text").toString(), u"Logout"_s);
        look(u"iphone_progress_web_account"_s);
    }

    // Each stored mock test is a point of the chart, in date order; a tap on one opens its result.
    void mockTestChartPointOpensItsResult()
    {
        open(u"iphone"_s);
        App &app = m_screens->app();
        click(u"btnLoginWithLocalAccount"_s);
        QVERIFY(m_screens->activeViewAs<LZHomeView>());
        const HPTVideoGroupPtr volume = AppUtils::getVideoGroupForCurrentVolume();
        const MockTestFormat format = MockTestFormat::forAccountType({});
        // The later one stored first: a pass on 06/03/2016, after a fail the day before.
        QList<int> ids;
        // The two dates are 86400 seconds, one day, apart. Stored this way round, the order of the
        // ids is the opposite of the order of the dates, so a chart sorted by id would fail.
        for (const auto &[date, score] : {std::pair{1457272989, 4}, std::pair{1457186589, 2}}) {
            QList<MockTestClip> clips;
            // Every clip gets the same score, which makes the totals easy to follow: 14 clips at 2
            // give the 28 expected below, and at 4 they give 56.
            for (int i = 0; i < format.clipCount; ++i)
                clips.append({volume->videoLinks.at(i)->testModeVideo->id, -1, score, false});
            DALResult<int> id = app.dal().insertMockTest(
                MockTestRecord::finished(app.currentUser()->id(), date, {}, format, clips));
            QVERIFY2(id, qPrintable(id.error()));
            ids.append(id.value());
        }
        // Out and in again, and the progress screen shows them.
        click(u"btnLogout"_s);
        click(u"btnLoginWithLocalAccount"_s);
        QVERIFY(m_screens->activeViewAs<LZHomeView>());
        nextFrame();
        QVERIFY(find(u"mockTestChart"_s)->isVisible());
        // Points are numbered from 0, so two tests give points 0 and 1 and no third.
        QVERIFY(!find(u"mockTestPoint2"_s));
        // ids.at(1) comes first because the earlier test was the second one stored.
        const QList<std::tuple<QString, int, QString>> points{
            {u"mockTestPoint0"_s, ids.at(1), u"Mock test of 05/03/2016 at 14:03: 28 out of 75, failed"_s},
            {u"mockTestPoint1"_s, ids.at(0), u"Mock test of 06/03/2016 at 14:03: 56 out of 75, passed"_s}};
        for (const auto &[point, id, name] : points) {
            // Looked up anew in each round, since the visit to a result screen may have replaced
            // the chart's items.
            QQuickItem *item = find(point);
            QVERIFY(item);
            QCOMPARE(QAccessible::queryAccessibleInterface(item)->text(QAccessible::Name), name);
            // Scrolled to, as a person would.
            QQuickItem *scroller = find(u"flkProgress"_s);
            // How far the point's lower edge lies under the visible area. An edge at 700 in a
            // scroller 600 high gives 100, and moving contentY by 100 brings it just into view;
            // zero or less needs no scrolling.
            const qreal below =
                item->mapToItem(scroller, QPointF(0, item->height())).y() - scroller->height();
            if (below > 0)
                scroller->setProperty("contentY", scroller->property("contentY").toReal() + below);
            click(point);
            auto *result = m_screens->activeViewAs<LZMockTestResultView>();
            QVERIFY2(result, qPrintable(point));
            QVERIFY(result->record());
            // Both points open the same kind of screen, so only the id tells that the right test
            // was opened.
            QCOMPARE(result->record()->id, id);
            nextFrame();
            click(u"btnBack"_s);
            QVERIFY(m_screens->activeViewAs<LZHomeView>());
            nextFrame();
        }
    }

    // A first start shows the start screen as a new user sees it before the database's working
    // copy and the local user are made, once that frame is on the screen; a press before then
    // still enters, with the one local user.
    void firstStartMakesTheDatabaseAfterTheFirstFrame_data()
    {
        QTest::addColumn<bool>("pressedFirst");
        QTest::newRow("left alone") << false;
        QTest::newRow("pressed before the frame") << true;
    }
    void firstStartMakesTheDatabaseAfterTheFirstFrame()
    {
        QFETCH(bool, pressedFirst);
        WarningCollector::warnings().clear();
        m_screens = std::make_unique<StartScreensFixture>(SimulatedDevice::profileNamed(u"iphone"_s),
                                                          StartScreensFixture::Carried{}, false);
        App &app = m_screens->app();
        const QString database = m_screens->store->databasePath();
        // A local shell, gone at the end of the test and so before cleanup() drops the fixture.
        ShellDriver shell;
        QVERIFY(shell.openWithoutWaiting(app));
        QQuickWindow *window = shell.window();
        // Attached before the event loop has run again, so that the first frame is counted too.
        const FrameCounter swapped(window);

        auto *home = m_screens->activeViewAs<HomeView_iOS>();
        QVERIFY(home);
        QCOMPARE(app.videoGroups().size(), 7);
        QVERIFY(home->velkLoginVisible());
        QCOMPARE(home->localAccountCaption(), u"Start your studies"_s);
        // Up to here no frame has been waited for: the screen and the seven video groups must be
        // there without the database file or a user.
        QVERIFY(!QFile::exists(database));
        QVERIFY(!app.currentUser());
        if (pressedFirst) {
            home->loginWithLocalAccount();
            m_screens->flush();
            QVERIFY(m_screens->activeViewAs<LZHomeView>());
        }

        QVERIFY(swapped.waitBeyond(0));
        // The held work starts after the frame and not with it, hence the waiting checks.
        QTRY_VERIFY(QFile::exists(database));
        QTRY_VERIFY(app.currentUser());
        QCOMPARE(app.currentUser()->remoteId(), -1);
        // Two more frames: whatever waited for the first has run by then.
        for (int frame = 0; frame < 2; ++frame) {
            // The count is read before the frame is asked for, so a quick frame is not missed.
            // update() is needed because a still window draws nothing by itself.
            const int seen = swapped.count();
            window->update();
            QVERIFY(swapped.waitBeyond(seen));
        }
        QCoreApplication::processEvents();
        QVERIFY(!app.alertPopup());
        // Read over a connection of its own, from the file. An early press and the held work both
        // need the local user, and together they must leave one row.
        QCOMPARE(SideConnection(database).dump(u"SELECT count(*) FROM users"_s), u"1"_s);
        // Left alone, the start screen must be the very same object as before, not a new one of
        // the same type.
        if (pressedFirst)
            QVERIFY(m_screens->activeViewAs<LZHomeView>());
        else
            QCOMPARE(m_screens->activeViewAs<HomeView_iOS>(), home);
    }

    // Work held for a first frame waits for the window that holds it now, which a window gone
    // meanwhile does not drop; a window that goes before its first frame takes its work with it.
    void heldWorkWaitsForTheWindowHoldingIt()
    {
        WarningCollector::warnings().clear();
        m_screens = std::make_unique<StartScreensFixture>(SimulatedDevice::profileNamed(u"iphone"_s),
                                                          StartScreensFixture::Carried{}, false);
        App &app = m_screens->app();
        QObject context;
        int done = 0;
        const auto work = [&done] { ++done; };

        auto gone = std::make_unique<QQuickWindow>();
        // First case: the holding window is destroyed without ever being shown, and the work given
        // to it is dropped, so done stays 0.
        app.holdUntilFirstFrame(gone.get());
        app.afterFirstFrame(&context, work);
        gone.reset();
        QCOMPARE(done, 0);
        // With no window holding any more, work runs at once, inside the call.
        app.afterFirstFrame(&context, work);
        QCOMPARE(done, 1);

        auto replaced = std::make_unique<QQuickWindow>();
        QQuickWindow holding;
        app.holdUntilFirstFrame(replaced.get());
        // Second case: the later window takes over the hold, so destroying the first must neither
        // run the work nor drop it.
        app.holdUntilFirstFrame(&holding);
        app.afterFirstFrame(&context, work);
        replaced.reset();
        QCOMPARE(done, 1);
        holding.resize(200, 200);
        holding.show();
        // Only the first frame of the window now holding lets the work run, which takes done from
        // 1 to 2.
        QTRY_COMPARE(done, 2);
    }
};

QTEST_MAIN(TestStartScreensShell)
#include "tst_startscreensshell.moc"
