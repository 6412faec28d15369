/*
 * Checks the progress screen of the private zone against a real user record, a simulated iPhone
 * and, for one test, a local web service. A test may write attempts with store(), then enters
 * through the local account or a web account and reads the screen's texts, bars and flags.
 * Attempts have to be stored before entering, since the counts are compared as soon as the screen
 * is up. init() and cleanup() give every data row its own fixture, and the enter functions can
 * return null, so callers verify the pointer first.
 */
#include "ServiceFixture.h"
#include "StartScreensFixture.h"

#include "classes/AppUtils.h"
#include "classes/objects/User2.h"
#include "views/HelpView.h"
#include "views/private_zone/LZHomeView.h"
#include "views/public_zone/HomeView_iOS.h"

#include <QStandardPaths>
#include <QTest>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {
using App = VELKHazardPerceptionVideoPlayerMobile2;

// A clip's index in the volume and the share of its best score it was given.
struct Attempt
{
    int clip;
    double share;
};

// 05 Mar 2016 14:03:09 in London, which keeps Greenwich time in March.
constexpr int MARCH_2016 = 1457186589;
// Long enough for a busy machine; a synchronisation that takes longer has hung.
constexpr int SYNC_LIMIT_MS = 60000;

// Segment widths in drawing order, so one comparison covers both the sizes and the order of the
// bar.
QList<int> widths(HorizontalStackedBarChart *chart)
{
    QList<int> list;
    for (const BarChartSegment &segment : chart->segmentList())
        list.append(segment.rect.width());
    return list;
}
} // namespace

// Lets QList<Attempt> travel through addColumn and QFETCH. The macro has to stand at global scope,
// after Attempt is complete.
Q_DECLARE_METATYPE(QList<Attempt>)

// The progress screen: the counts, sentences and bars of the current user, the shortcuts while
// nothing is attempted, the sync group for users who synchronise, help, logout.
class TestLZHomeView : public QObject
{
    Q_OBJECT

    std::unique_ptr<StartScreensFixture> screens;

    // Writes straight to the database for the user who is current at the time of the call. The
    // tests call it before logging in, and the local account then shows these attempts, so that
    // user is already the current one on the start screen.
    void store(const QList<Attempt> &attempts)
    {
        const HPTVideoGroupPtr volume = AppUtils::getVideoGroupForCurrentVolume();
        for (const Attempt &a : attempts) {
            const HPTVideoPtr video = volume->videoLinks.at(a.clip)->testModeVideo;
            // A scoring hazard is worth 5 points. A share of 0.6 on a clip with one hazard gives
            // 0.6 * 5 * 1 = 3, and 0.3 on a clip with two gives 0.3 * 5 * 2 = 3 of 10. Rounding
            // matters because a product just under a whole number would lose a point if it were
            // cut to an int.
            const int score = int(std::lround(a.share * 5 * double(video->scoringHazards.size())));
            QVERIFY(screens->app().dal().insertVideoAttempt(screens->app().currentUser()->id(), video->id,
                                                            score, {}, false,
                                                            QDateTime::fromSecsSinceEpoch(MARCH_2016)));
        }
    }
    // In by the start screen's local account, as a person would come in.
    LZHomeView *enterWithLocalAccount()
    {
        // Works only while the start screen is active, which holds after init() and again after a
        // logout.
        screens->activeViewAs<HomeView_iOS>()->loginWithLocalAccount();
        screens->flush();
        return screens->activeViewAs<LZHomeView>();
    }
    // In with a web-service account that synchronises.
    LZHomeView *enterWithWebAccount(int lastSyncDate, bool syncOnLogin)
    {
        // Builds the user directly, with no service involved. The result is tested before use, and
        // a failed creation is passed on as null.
        DALResult<User2Ptr> user = User2::create(41, u"Anna"_s, u"Smith"_s, u"anna"_s, u"secret"_s, 7,
                                                 u"Car"_s, *AppUtils::getVideoGroupForCurrentVolume());
        if (!user)
            return nullptr;
        // The date and both synchronisation flags are set before the tabs open, so the screen
        // finds them in place when it is made. Passing false for syncOnLogin keeps it from
        // starting a synchronisation of its own.
        user.value()->setLastSyncDate(lastSyncDate);
        screens->app().setCurrentUser(user.value());
        screens->app().setSyncEnabled(true);
        screens->app().setSyncOnLogin(syncOnLogin);
        screens->app().showPrivateTabs();
        screens->flush();
        return screens->activeViewAs<LZHomeView>();
    }

private slots:
    // Test mode sends the standard paths to separate folders, away from the data of a real
    // installation. It has to be on before the first fixture is built.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init()
    {
        // A fresh fixture for every data row; rows that store attempts would otherwise add to each
        // other's counts.
        screens = std::make_unique<StartScreensFixture>(SimulatedDevice::profileNamed(u"iphone"_s));
    }
    void cleanup() { screens.reset(); }

    // The four counts of a row add up to the 21 clips of the volume. A sentence takes the singular
    // only for a count of 1, so 0 still reads "videos".
    void countsAndSentences_data()
    {
        QTest::addColumn<QList<Attempt>>("attempts");
        QTest::addColumn<QStringList>("counts");
        QTest::addColumn<QStringList>("sentences");
        QTest::addColumn<bool>("shortcuts");
        // Clips 2 and 14 have two scoring hazards, the others one.
        QTest::newRow("nothing attempted")
            << QList<Attempt>{} << QStringList{u"0"_s, u"0"_s, u"0"_s, u"21"_s}
            << QStringList{u"videos passed (scored at least 80%)"_s,
                           u"videos not passed (scored between 80% and 40%)"_s,
                           u"videos not passed (scored less than 40%)"_s, u"videos not yet seen"_s}
            << true;
        QTest::newRow("one passed") << QList<Attempt>{{0, 1.0}}
                                    << QStringList{u"1"_s, u"0"_s, u"0"_s, u"20"_s}
                                    << QStringList{u"video passed (scored at least 80%)"_s,
                                                   u"videos not passed (scored between 80% and 40%)"_s,
                                                   u"videos not passed (scored less than 40%)"_s,
                                                   u"videos not yet seen"_s}
                                    << false;
        // The shares become 4 of 5, 3 of 5 and 3 of 10. Exactly 80% is already a pass.
        QTest::newRow("one of each") << QList<Attempt>{{0, 0.8}, {1, 0.6}, {2, 0.3}}
                                     << QStringList{u"1"_s, u"1"_s, u"1"_s, u"18"_s}
                                     << QStringList{u"video passed (scored at least 80%)"_s,
                                                    u"video not passed (scored between 80% and 40%)"_s,
                                                    u"video not passed (scored less than 40%)"_s,
                                                    u"videos not yet seen"_s}
                                     << false;
        // Clips 0 to 19 are attempted and clip 20 is left. Clips 2, 3 and 14 sit at exactly 40%
        // and count as near misses, which makes 6 with the three at 60%. Clips 4, 12 and 19 scored
        // 0 and count as failed, not as unseen.
        QTest::newRow("all seen, one unseen left")
            << QList<Attempt>{{0, 1},    {1, 1},    {2, 0.4}, {3, 0.4},  {4, 0},    {5, 0.2}, {6, 1},
                              {7, 1},    {8, 0.6},  {9, 1},   {10, 1},   {11, 0.6}, {12, 0},  {13, 1},
                              {14, 0.4}, {15, 0.2}, {16, 1},  {17, 0.8}, {18, 0.6}, {19, 0}}
            << QStringList{u"9"_s, u"6"_s, u"5"_s, u"1"_s}
            << QStringList{u"videos passed (scored at least 80%)"_s,
                           u"videos not passed (scored between 80% and 40%)"_s,
                           u"videos not passed (scored less than 40%)"_s, u"video not yet seen"_s}
            << false;
    }
    void countsAndSentences()
    {
        QFETCH(QList<Attempt>, attempts);
        QFETCH(QStringList, counts);
        QFETCH(QStringList, sentences);
        QFETCH(bool, shortcuts);
        store(attempts);
        LZHomeView *progress = enterWithLocalAccount();
        QVERIFY(progress);
        QCOMPARE(progress->title(), u"Progress"_s);
        // The outer parentheses keep the commas inside the braces from being read as separate
        // macro arguments.
        QCOMPARE((QStringList{
                     progress->videosPassedCount(), progress->videosNotPassedLessThan80PercentCount(),
                     progress->videosNotPassedLessThan40PercentCount(), progress->videosNotYetSeenCount()}),
                 counts);
        QCOMPARE(
            (QStringList{progress->videosPassedText(), progress->videosNotPassedLessThan80PercentText(),
                         progress->videosNotPassedLessThan40PercentText(), progress->videosNotYetSeenText()}),
            sentences);
        QCOMPARE(progress->shortcutsVisible(), shortcuts);

        // The overall bar in the order passed, near miss, failed, not seen, with its border.
        const QList<BarChartElement> &elements = progress->bcVideos()->barChartElements;
        QCOMPARE(elements.size(), 4);
        QStringList values;
        for (const BarChartElement &element : elements)
            values.append(QString::number(element.value));
        // Compared with the same strings as the counts above, so the bar and the numbers beside it
        // cannot drift apart.
        QCOMPARE(values, counts);
        QVERIFY(progress->bcVideos()->showBorder);
        // Each category's key is one borderless segment in its colour, whatever its count.
        const QList<std::pair<HorizontalStackedBarChart *, BarChartElement>> keys{
            {progress->bcVideosPassed(), {1, u"Correct"_s, App::BAR_CHART_COLOR_GREEN}},
            {progress->bcVideosNotPassedLessThan80Percent(), {1, u"Near miss"_s, App::BAR_CHART_COLOR_AMBER}},
            {progress->bcVideosNotPassedLessThan40Percent(), {1, u"Failed"_s, App::BAR_CHART_COLOR_RED}},
            {progress->bcVideosNotYetSeen(), {1, u"Not seen"_s, App::BAR_CHART_COLOR_NEUTRAL}}};
        for (qsizetype i = 0; i < keys.size(); ++i) {
            // Keys and elements share one order, so index i is the same category in both. The
            // value is 1 even where the count is 0, as a key with value 0 would have no width to
            // show its colour.
            QCOMPARE(keys.at(i).first->barChartElements, QList<BarChartElement>{keys.at(i).second});
            QVERIFY(!keys.at(i).first->showBorder);
            QCOMPARE(elements.at(i).label, keys.at(i).second.label);
            QCOMPARE(elements.at(i).color, keys.at(i).second.color);
        }
    }

    void aNewUsersBarIsAllGrey()
    {
        LZHomeView *progress = enterWithLocalAccount();
        QVERIFY(progress);
        progress->bcVideos()->setSize(QSizeF(300, 24));
        // The values are 0, 0, 0 and 21, so the last segment takes all 300 and the empty ones take
        // nothing, not even a minimum width.
        QCOMPARE(widths(progress->bcVideos()), (QList<int>{0, 0, 0, 300}));
        // QColor ignores the alpha bits of a plain RGB number, so this is an opaque grey.
        QCOMPARE(progress->bcVideos()->segmentList().last().color, QColor(0xE0E0E0));
        progress->bcVideosPassed()->setSize(QSizeF(16, 16));
        // Nothing has been passed yet, but the key is still filled across its whole width.
        QCOMPARE(widths(progress->bcVideosPassed()), QList<int>{16});
    }

    void localAccountHidesSynchronisation()
    {
        LZHomeView *progress = enterWithLocalAccount();
        QVERIFY(progress);
        QVERIFY(!progress->syncVisible());
        QCOMPARE(progress->logoutCaption(), LZHomeView::LOGOUT_CAPTION_LOCAL_ACCOUNT);
        QCOMPARE(progress->dateLastSynced(), u"Last sync: N/A"_s);
        QVERIFY(screens->alertMessage().isEmpty());
    }

    void webAccountShowsSynchronisation_data()
    {
        QTest::addColumn<int>("lastSyncDate");
        QTest::addColumn<QString>("shown");
        QTest::newRow("never") << 0 << u"Last sync: N/A"_s;
        // 1 is a marker and not a time: it must read as never synchronised, not as a date in
        // January 1970.
        QTest::newRow("never, marked 1") << 1 << u"Last sync: N/A"_s;
        QTest::newRow("in March") << MARCH_2016 << u"Last sync: 05 Mar 2016 14:03:09"_s;
    }
    void webAccountShowsSynchronisation()
    {
        QFETCH(int, lastSyncDate);
        QFETCH(QString, shown);
        LZHomeView *progress = enterWithWebAccount(lastSyncDate, false);
        QVERIFY(progress);
        QVERIFY(progress->syncVisible());
        QCOMPARE(progress->logoutCaption(), u"Logout"_s);
        QCOMPARE(progress->dateLastSynced(), shown);
        QVERIFY(screens->alertMessage().isEmpty());
    }

    void synchronisesOnceAfterLoginAndShowsWhatItBrought()
    {
        // The account holds a passed first clip, made on another device.
        const HPTVideoGroupPtr volume = AppUtils::getVideoGroupForCurrentVolume();
        // The service is given the clip's own id from the volume, so the pulled attempt matches a
        // clip the screen counts.
        const int firstClip = volume->videoLinks.at(0)->testModeVideo->id;
        ServiceFixture::Options options;
        options.accounts = {{41, u"anna"_s, u"secret"_s, u"Anna"_s, u"Smith"_s, u"Car"_s}};
        // The first clip has one scoring hazard, so 5 is its full score and the attempt counts as
        // passed.
        options.attempts = {{41, 9001, 1, firstClip, 5, u"12.5"_s, false, MARCH_2016}};
        ServiceFixture service(options);
        // Started before its addresses are handed to the app. It is a local of the test, so it
        // keeps running through the whole synchronisation.
        QVERIFY2(service.start(), qPrintable(service.errorString()));
        App &app = screens->app();
        app.setServiceBaseUrls(service.webServiceBaseUrl(), service.videoServiceBaseUrl());
        WebClient::Settings settings;
        settings.extraCaFile = ServiceFixture::caFile();
        app.setWebClientSettings(settings);
        // The account details passed to the login hold no credentials, so the user name and
        // password are set on the app beforehand.
        app.setUsername(u"anna"_s);
        app.setPassword(u"secret"_s);
        QVERIFY(app.loginWithServerDetails({41, u"Anna"_s, u"Smith"_s, u"Car"_s}));
        bool allocated = false;
        // The answer comes through the callback. No action is given for a failure, which would
        // show here as allocated staying false until the wait runs out.
        app.ensureUserDeviceIdHasBeenAllocated([&] { allocated = true; }, {});
        QTRY_VERIFY_WITH_TIMEOUT(allocated, SYNC_LIMIT_MS);
        app.showPrivateTabs();
        screens->flush();

        LZHomeView *progress = screens->activeViewAs<LZHomeView>();
        QVERIFY(progress);
        // The flag is already cleared while the synchronisation is still running, so opening the
        // screen again cannot start a second one.
        QVERIFY(!app.syncOnLogin());
        QCOMPARE(app.busyIndicatorPopup()->message(), u"Synchronising..."_s);
        // Still 0 while the popup is up: the attempt held by the service has not reached the
        // screen yet.
        QCOMPARE(progress->videosPassedCount(), u"0"_s);
        QTRY_VERIFY_WITH_TIMEOUT(!app.busyIndicatorPopup(), SYNC_LIMIT_MS);
        QVERIFY(screens->alertMessage().isEmpty());
        // Read from the same view object as before, so the screen refreshed itself without being
        // opened again.
        QCOMPARE(progress->videosPassedCount(), u"1"_s);
        QVERIFY(progress->dateLastSynced() != u"Last sync: N/A"_s);

        // Back on the tab later: the screen is made anew, and does not start another.
        app.showVideosTab();
        app.tabbedNavigator()->setSelectedIndex(0);
        screens->flush();
        QVERIFY(screens->activeViewAs<LZHomeView>());
        QVERIFY(!app.busyIndicatorPopup());
        // The pull is still the latest request the service saw, so returning to the tab sent
        // nothing more.
        QCOMPARE(service.requests().last().toObject().value(u"handler").toString(),
                 u"PullVideoAttemptData.ashx"_s);
    }

    void failedSynchronisationSaysSoAndKeepsTheScreen()
    {
        // Entered without a synchronisation on login, so the only attempt to reach a server is the
        // explicit call below.
        LZHomeView *progress = enterWithWebAccount(MARCH_2016, false);
        QVERIFY(progress);
        // Nothing listens there.
        screens->app().setServiceBaseUrls(u"https://127.0.0.1:1/Remoting/"_s, u"https://127.0.0.1:1/"_s);
        // Taken before the call, to be compared once the failure has been reported.
        const QString shown = progress->dateLastSynced();
        progress->syncWithServer();
        QCOMPARE(screens->app().busyIndicatorPopup()->message(), u"Synchronising..."_s);
        QTRY_COMPARE_WITH_TIMEOUT(screens->alertMessage(),
                                  u"Could not synchronise your data with the server.\n\n"
                                  "Please check your network connection and try again."_s,
                                  SYNC_LIMIT_MS);
        // The popup has to go on failure too, or the user would be left with a busy screen.
        QVERIFY(!screens->app().busyIndicatorPopup());
        QCOMPARE(progress->dateLastSynced(), shown);
        // Neither the text nor the stored date moves: a failed synchronisation must not pass for a
        // completed one.
        QCOMPARE(screens->app().currentUser()->lastSyncDate(), MARCH_2016);
    }

    void shortcutsSelectTheirTabs()
    {
        LZHomeView *progress = enterWithLocalAccount();
        QVERIFY(progress);
        progress->goToVideos();
        QCOMPARE(screens->app().tabbedNavigator()->selectedIndex(), 1);
        QCOMPARE(screens->activeView()->title(), u"LZVideosView"_s);
        screens->app().tabbedNavigator()->setSelectedIndex(0);
        screens->flush();
        // The view is fetched again because returning to the tab makes a new screen, and the
        // earlier pointer may no longer be valid.
        screens->activeViewAs<LZHomeView>()->goToGettingStarted();
        QCOMPARE(screens->app().tabbedNavigator()->selectedIndex(), 2);
        QCOMPARE(screens->activeView()->title(), u"LZGettingStartedView"_s);
    }

    void helpShowsTheSyncParagraphToUsersWhoSynchronise_data()
    {
        QTest::addColumn<bool>("web");
        QTest::newRow("local account") << false;
        QTest::newRow("web account") << true;
    }
    void helpShowsTheSyncParagraphToUsersWhoSynchronise()
    {
        QFETCH(bool, web);
        // The last synchronisation date plays no part here, so 0 will do. What matters is whether
        // the user synchronises, and the note on the help screen has to follow exactly that.
        LZHomeView *progress = web ? enterWithWebAccount(0, false) : enterWithLocalAccount();
        QVERIFY(progress);
        progress->showHelp();
        screens->flush();
        auto *help = screens->activeViewAs<LZHomeHelpView>();
        QVERIFY(help);
        QCOMPARE(help->title(), u"Help"_s);
        QVERIFY(!help->tabBarVisible());
        QCOMPARE(help->noteVisible(), web);
        // Popping the help screen has to uncover the progress screen, not leave the tab.
        help->navigator()->popView();
        screens->flush();
        QVERIFY(screens->activeViewAs<LZHomeView>());
    }

    void logoutKeepsTheRecordsAndComesBackToTheStart()
    {
        store({{0, 1.0}});
        LZHomeView *progress = enterWithLocalAccount();
        QVERIFY(progress);
        // Kept so that the user after logout can be recognised as the same record and not a new
        // one with the same name.
        const int localId = screens->app().currentUser()->id();
        progress->logout();
        screens->flush();
        QVERIFY(screens->activeViewAs<HomeView_iOS>());
        // Only one tab is left after logout, so the private tabs cannot be reached from the start
        // screen.
        QCOMPARE(screens->app().tabbedNavigator()->tabs().size(), 1);
        QCOMPARE(screens->app().currentUser()->id(), localId);

        // In again: the same counts, read back from the database.
        progress = enterWithLocalAccount();
        QVERIFY(progress);
        QCOMPARE(progress->videosPassedCount(), u"1"_s);
        // One clip of 21 was stored, which leaves 20. A logout that wiped the records would give 0
        // and 21.
        QCOMPARE(progress->videosNotYetSeenCount(), u"20"_s);
    }
};

// Runs with a QCoreApplication only, so no display is needed; the tests read the view objects and
// never a window.
QTEST_GUILESS_MAIN(TestLZHomeView)
#include "tst_lzhomeview.moc"
