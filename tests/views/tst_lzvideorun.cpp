/*
 * Qt Test cases that drive the real view classes through a clip's run and compare the navigation
 * stack, the device state, the in-memory videos and the database rows with literal expectations.
 * Each case gets a fresh fixture, a fake video stage and a stopped clock from init(), and
 * cleanup() takes them down again. No video plays: tap() and finish() emit the player's own
 * signals with chosen times, and flush() lets the resulting work complete before anything is read.
 * startRun() is the usual way in, attempts() the check on what was stored, and verifyReleased()
 * the check on the device. The clip objects built in init() are the ones the views update, so
 * tests read results straight from them.
 */
#include "FakeVideoStage.h"
#include "StudyScreensFixture.h"
#include "TestScreens.h"

#include "classes/CheatDetectionResults.h"
#include "classes/DAL.h"
#include "classes/DateUtils.h"
#include "classes/ScoreExplanation.h"
#include "components/HPTVideoPlayer.h"
#include "platform/Clock.h"
#include "platform/ViewNavigator.h"
#include "popups/AlertPopup.h"
#include "views/HelpView.h"
#include "views/private_zone/LZGettingStartedIntroVideoView.h"
#include "views/private_zone/LZGettingStartedView.h"
#include "views/private_zone/LZVideoModeSelectorView.h"
#include "views/private_zone/LZVideoPlayerView.h"
#include "views/private_zone/LZVideoReadyToPlayView.h"
#include "views/private_zone/LZVideoResultsView.h"
#include "views/private_zone/LZVideosView.h"

#include <QRegularExpression>
#include <QTest>

#include <chrono>
#include <thread>

using namespace Qt::StringLiterals;

namespace {
using App = VELKHazardPerceptionVideoPlayerMobile2;
using Selection = std::shared_ptr<CurrentlyShowingVideo>;

// 05/03/2015 14:07:09.4 UTC: stored rounded to the second.
constexpr qint64 NOW_MS = 1425564429400;
// Length in seconds given to the clips and the introduction. A tap is kept only below it, so
// 29.999 counts and 30 does not.
constexpr double DURATION = 30;

// A hazard scoring 5 from 19 s, one point less each half second, nothing from 21.5 s.
HPTScoringHazard hazardAt19()
{
    HPTScoringHazard hazard;
    hazard.start5 = 19;
    hazard.start4 = 19.5;
    hazard.start3 = 20;
    hazard.start2 = 20.5;
    hazard.start1 = 21;
    hazard.endTime = 21.5;
    return hazard;
}

// The texts join a number to its unit " s" with a no-break space; the expectations are written
// with a plain one.
QStringList noBreak(QStringList lines)
{
    // The word boundary limits the change to the lone unit: "19.1 s came" and "0.9 s." match,
    // while "5 seconds" would be left as it is. Being static, the pattern is compiled once for all
    // calls.
    static const QRegularExpression unit(u"(\\d) s\\b"_s);
    for (QString &line : lines)
        line.replace(unit, u"\\1\u00A0s"_s);
    return lines;
}

Selection selectionOf(const HPTVideoLinkPtr &link, bool testMode)
{
    // lastCheatDetectionResult is not filled in here. A test that needs one in the results, such
    // as resultsTexts(), has to add it itself.
    auto selection = std::make_shared<CurrentlyShowingVideo>();
    selection->videoLink = link;
    selection->isTestMode = testMode;
    return selection;
}
} // namespace

// A run of a clip from the mode choice to the results: the file check, the get-ready texts, the
// taps the player keeps, what the end of a test stores, what other ways out leave alone, and the
// results texts and buttons.
class TestLZVideoRun : public QObject
{
    Q_OBJECT

    std::unique_ptr<StudyScreensFixture> screens;
    std::shared_ptr<FakeVideoStage> stage;
    // DateUtils is handed a plain pointer to this member, so cleanup() must take it out again
    // before the test object goes. The time stands still during a test, which lets stored dates be
    // compared exactly.
    ManualClock clock;
    HPTVideoGroupPtr volume;
    HPTVideoGroupPtr introduction;
    User2Ptr user;

    App &app() { return screens->app(); }
    // Tabs are reached by position: 1 is the videos tab and 2 the getting-started guide. This
    // works whichever tab is showing, so a test can still read this stack after leaving the tab.
    ViewNavigator *videosTab() { return app().tabbedNavigator()->tabs().at(1); }
    HPTVideoLinkPtr clip(int i) { return volume->videoLinks.at(i); }
    QString attempts()
    {
        // Reads through a connection of its own, so it shows what has reached the database file
        // and not what the app merely holds in memory. Columns come back joined by "|", and no
        // attempts gives an empty string. The join adds the last score and clicks of the video the
        // attempt is filed under, so one row shows both halves of a save.
        SideConnection side(screens->store->databasePath());
        return side.dump(
            u"SELECT a.score, a.clicks, a.hasCheated, a.attemptDate, a.remoteId, v.lastScore, v.lastClicks FROM userVideoAttempts a JOIN userVideos v ON v.id = a.userVideoId"_s);
    }
    // The videos tab with the player running the clip in that mode, through the screens before it.
    LZVideoPlayerView *startRun(int clipIndex, bool testMode)
    {
        app().showVideosTab();
        screens->activeViewAs<LZVideosView>()->chooseVideo(clipIndex);
        // Option 0 is the test and option 1 the answers, the order that the mode choice test
        // checks.
        screens->activeViewAs<LZVideoModeSelectorView>()->chooseMode(testMode ? 0 : 1);
        screens->activeViewAs<LZVideoReadyToPlayView>()->start();
        // The get-ready screen gives way to the player only once pending work has run, so the
        // player is looked up after the flush.
        screens->flush();
        return screens->activeViewAs<LZVideoPlayerView>();
    }
    void tap(LZVideoPlayerView *player, double time)
    {
        // The time comes from the caller and not from any playback position, so taps can be placed
        // outside the video or exactly on a scoring boundary.
        emit player->player()->clickedSurface(
            HazardPerceptionVideoClickEvent(HazardPerceptionVideoClickEvent::CLICK, time));
    }
    void finish(LZVideoPlayerView *player)
    {
        emit player->player()->videoFinished(HazardPerceptionVideoPlaybackFinishedEvent(
            HazardPerceptionVideoPlaybackFinishedEvent::FINISHED, false));
        // Saving and the change of screen follow the signal, so they are given the chance to
        // complete before callers look at the stack. A save that is blocked can still be waiting
        // after this, as in the test with the locked database.
        screens->flush();
    }
    // The orientation lock and keep-awake are off again.
    void verifyReleased()
    {
        QVERIFY(!app().device().keepAwake());
        // The return value of rotate() serves as the probe: asking for the default orientation
        // gives false while a run holds the lock, and true once it is let go. A failed QVERIFY
        // leaves only this helper, so the calling test carries on, though it is marked as failed.
        QVERIFY(app().device().rotate(Device::Orientation::Default));
    }

private slots:
    void init()
    {
        // Runs before every test and every data row, so changes made to clips, stack or database
        // do not carry over. The clock goes in ahead of the fixture so that dates taken during
        // set-up are fixed too.
        clock.setMSecsSinceEpoch(NOW_MS);
        DateUtils::setClock(&clock);
        screens = std::make_unique<StudyScreensFixture>();
        stage = std::make_shared<FakeVideoStage>();
        app().setVideoStage(stage);
        ViewRegistry &registry = app().viewRegistry();
        registry.add<LZVideosView>({});
        registry.add<LZGettingStartedView>({});
        registry.add<LZGettingStartedIntroVideoView>({});
        registry.add<LZVideoModeSelectorView>({});
        registry.add<LZVideoModeSelectorHelpView>({});
        registry.add<LZVideoReadyToPlayView>({});
        registry.add<LZVideoPlayerView>({});
        registry.add<LZVideoResultsView>({});
        TestScreen::registerTypes(registry, {u"LZVideoFileManagementView"_s});

        // One number per clip, giving its count of hazards: clip 0 has one, for a maximum of 5
        // points, and clip 1 has two.
        volume = makeVolume({1, 2});
        // as_const keeps the loop from detaching the shared list. The videos themselves are
        // reached through pointers, so the changes still land in the objects the app uses. All
        // files start as present, and a test that needs one missing clears the flag itself.
        for (const HPTVideoPtr &video : std::as_const(volume->videos)) {
            video->duration = DURATION;
            video->isFilePresent = true;
            for (HPTScoringHazard &hazard : video->scoringHazards)
                hazard = hazardAt19();
        }
        introduction = StudyScreensFixture::makeIntroduction(474, DURATION);
        user = screens->signIn(volume, introduction);
        QVERIFY(user);
    }
    void cleanup()
    {
        // The app goes first, while the stage and the clock it may still use are in place. Only
        // then are those two withdrawn.
        screens.reset();
        stage.reset();
        DateUtils::setClock(nullptr);
        user.reset();
    }

    void modeChoiceOpensTheRunOnlyWithEveryFilePresent_data()
    {
        QTest::addColumn<int>("option");
        QTest::addColumn<QString>("missing"); // "": all present
        QTest::addColumn<QString>("opened");
        QTest::addColumn<bool>("testMode");
        QTest::newRow("test") << 0 << QString() << u"LZVideoReadyToPlayView"_s << true;
        QTest::newRow("answers, never tested") << 1 << QString() << u"LZVideoReadyToPlayView"_s << false;
        // The first clip is chosen for a test, yet the missing file is the learn video of the
        // second. The check therefore spans the whole volume and both kinds of video, not just the
        // file about to play. The testMode value in this row and the next is not used, as the test
        // stops before reading it.
        QTest::newRow("other clip's learn video missing")
            << 0 << u"clip"_s << u"LZVideoFileManagementView"_s << false;
        QTest::newRow("introduction missing") << 1 << u"intro"_s << u"LZVideoFileManagementView"_s << false;
    }
    void modeChoiceOpensTheRunOnlyWithEveryFilePresent()
    {
        QFETCH(int, option);
        QFETCH(QString, missing);
        QFETCH(QString, opened);
        QFETCH(bool, testMode);
        if (missing == u"clip")
            clip(1)->learnModeVideo->isFilePresent = false;
        else if (missing == u"intro")
            introduction->videoLinks.first()->learnModeVideo->isFilePresent = false;

        app().showVideosTab();
        screens->activeViewAs<LZVideosView>()->chooseVideo(0);
        auto *modes = screens->activeViewAs<LZVideoModeSelectorView>();
        QVERIFY(modes);
        QCOMPARE(modes->title(), u"Clip 1"_s);
        QCOMPARE(modes->videoLink(), clip(0));
        QCOMPARE(modes->videoModeOptions().size(), 2);
        QCOMPARE(modes->videoModeOptions().at(0).alias, u"TEST"_s);
        QCOMPARE(modes->videoModeOptions().at(1).name, u"See the answers"_s);
        // Indexes just outside the two options, -1 and 2, must be ignored: the stack keeps its two
        // screens, the list and the mode choice.
        modes->chooseMode(-1);
        modes->chooseMode(2);
        QCOMPARE(videosTab()->length(), 2);

        modes->chooseMode(option);
        screens->flush();
        QCOMPARE(videosTab()->viewTypes().last(), opened);
        // With a file missing there is no selection to inspect, so those rows are finished here.
        if (opened != u"LZVideoReadyToPlayView")
            return;
        auto *ready = screens->activeViewAs<LZVideoReadyToPlayView>();
        QCOMPARE(ready->loadedVideo()->videoLink, clip(0));
        QCOMPARE(ready->loadedVideo()->isTestMode, testMode);
        QVERIFY(!ready->actionBarVisible() && !ready->tabBarVisible());
        // Coming back, the same option can be chosen again at once.
        videosTab()->popView();
        screens->flush();
        screens->activeViewAs<LZVideoModeSelectorView>()->chooseMode(option);
        QCOMPARE(videosTab()->viewTypes().last(), opened);
    }

    void getReadyTextsFollowTheMode_data()
    {
        QTest::addColumn<bool>("testMode");
        QTest::addColumn<QString>("header");
        QTest::addColumn<QString>("info");
        QTest::newRow("test")
            << true << u"Take a test"_s
            << u"\n\nTap the video while it's playing, when you see a hazard begin to develop.\n\nA red flag will appear below the video to show you that your tap has been registered.\n\nTap the screen now to start your test."_s;
        QTest::newRow("answers")
            << false << u"See the answers"_s
            << u"\n\nThe video will pause and highlight the hazards.\n\nTap the video when you're ready to resume the video.\n\nYou can rewind and fast forward by tapping the progress bar.\n\nTap the screen now to see the answers."_s;
    }
    void getReadyTextsFollowTheMode()
    {
        QFETCH(bool, testMode);
        QFETCH(QString, header);
        QFETCH(QString, info);
        app().showVideosTab();
        // Pushed directly, past the mode choice and its file check, because only the texts and the
        // orientation matter here.
        videosTab()->pushView<LZVideoReadyToPlayView>(QVariant::fromValue(selectionOf(clip(0), testMode)));
        auto *ready = screens->activeViewAs<LZVideoReadyToPlayView>();
        QCOMPARE(ready->title(), u"Get ready"_s);
        QCOMPARE(ready->header(), header);
        QCOMPARE(ready->info(), info);
        // Already turned for the player.
        QVERIFY(!app().device().rotate(Device::Orientation::Default));
    }

    void playerKeepsOnlyTapsInsideTheVideo()
    {
        LZVideoPlayerView *player = startRun(0, true);
        QVERIFY(player);
        QCOMPARE(player->title(), u"Clip 1"_s);
        // The curtain covers the player until the stream reports that it is ready to start. The
        // end of this test checks that it then lifts and the black background turns fully
        // transparent.
        QVERIFY(player->curtainVisible());
        QCOMPARE(player->curtainSide(), 960.0);
        QCOMPARE(player->backgroundColor(), QColor(Qt::black));
        QVERIFY(app().device().keepAwake());
        QVERIFY(!app().device().rotate(Device::Orientation::Default));
        // The player takes the display below the action bar, in landscape.
        QCOMPARE(player->player()->size(), QSizeF(480, 320 - 48));

        // Both ends are exclusive. Of these seven times 0, -1, 30 and 32 are dropped, while 0.01,
        // 12.5 and 29.999 are kept in the order tapped.
        for (double t : {0.0, -1.0, 0.01, 12.5, DURATION - 0.001, DURATION, DURATION + 2})
            tap(player, t);
        QCOMPARE(player->clicks(), (QList<double>{0.01, 12.5, DURATION - 0.001}));

        emit player->player()->videoReadyToStart(HazardPerceptionVideoPlaybackReadyToStartEvent(
            HazardPerceptionVideoPlaybackReadyToStartEvent::READY_TO_START));
        QVERIFY(!player->curtainVisible());
        QCOMPARE(player->backgroundColor().alpha(), 0);
    }

    void endOfTestScoresAndStores_data()
    {
        QTest::addColumn<QList<double>>("taps");
        QTest::addColumn<int>("score");
        QTest::addColumn<bool>("voided");
        QTest::addColumn<QString>("clicks");
        QTest::addColumn<QStringList>("breakdown");
        QTest::newRow("no taps") << QList<double>{} << 0 << false << QString()
                                 << QStringList{u"Hazard 1: 0 points — no tap between 19.0 s and 21.5 s."_s};
        // The best tap counts, not the sum or the last: 19.05 falls in the 5 point band, while
        // 19.548 and 19.982 are worth 4 each. The texts round to one decimal, so 19.05 reads as
        // 19.1 and its delay of 0.05 as 0.1, but the clicks are stored with all their digits.
        QTest::newRow("taps in the hazard")
            << QList<double>{19.05, 19.548, 19.982} << 5 << false << u"19.05,19.548,19.982"_s
            << QStringList{
                   u"Hazard 1: 5 points — your tap at 19.1 s came 0.1 s after the hazard began to develop."_s};
        // A band includes its own start: 20 is exactly start3, so it earns 3 and not 4. The stored
        // click has no decimals, while the text always shows one.
        QTest::newRow("whole seconds")
            << QList<double>{20} << 3 << false << u"20"_s
            << QStringList{
                   u"Hazard 1: 3 points — your tap at 20.0 s came 1.0 s after the hazard began to develop."_s};
        // 0.9 s apart up to 18.1 s: the tap at 19.0 s lies in the hazard and is set aside.
        QList<double> rhythm;
        // Gives 21 taps from 1.0 to 19.0, and 19.2 is added after them. The 20 taps from 1.0 to
        // 18.1 make up the reported rhythm. The two in the hazard would score 5 by themselves, so
        // a score of 0 shows that voiding overrides the points.
        for (int i = 0; i < 21; ++i)
            rhythm.append(1 + i * 0.9);
        rhythm.append(19.2);
        QStringList texts;
        // Sums such as 1 + i * 0.9 are not exact in binary, so their digits are taken from the
        // player's own formatter. The rows above pin that format with literals.
        for (double t : rhythm)
            texts.append(LZVideoPlayerView::clicksText({t}));
        QTest::newRow("abnormal tapping")
            << rhythm << 0 << true << texts.join(u',')
            << QStringList{u"Tapping in a pattern: a steady rhythm of 20 taps every 0.9 s."_s};
    }
    void endOfTestScoresAndStores()
    {
        QFETCH(QList<double>, taps);
        QFETCH(int, score);
        QFETCH(bool, voided);
        QFETCH(QString, clicks);
        QFETCH(QStringList, breakdown);
        LZVideoPlayerView *player = startRun(0, true);
        for (double t : taps)
            tap(player, t);
        finish(player);

        auto *results = screens->activeViewAs<LZVideoResultsView>();
        QVERIFY(results);
        QCOMPARE(videosTab()->viewTypes(),
                 (QStringList{u"LZVideosView"_s, u"LZVideoModeSelectorView"_s, u"LZVideoResultsView"_s}));
        const Selection selection = results->loadedVideo();
        // The detection result is attached after every finished test, including one with no taps.
        // Whether anything was detected has to be asked of the object, not read from its presence.
        QVERIFY(selection->lastCheatDetectionResult);
        QCOMPARE(selection->lastCheatDetectionResult->hasCheatingBeenDetected(), voided);
        QCOMPARE(results->score(), u"You scored %1 out of 5."_s.arg(score));
        QCOMPARE(results->breakdownTitle(),
                 voided ? ScoreExplanation::TITLE_VOIDED : ScoreExplanation::TITLE_SCORED);
        QCOMPARE(results->breakdown(), noBreak(breakdown));

        // The attempt, filed under the test video, and the clip's summary, in one go.
        QCOMPARE(attempts(), u"%1|%2|%3|1425564429|-1|%1|%2"_s.arg(score).arg(clicks).arg(voided ? 1 : 0));
        const HPTVideoLink &link = *clip(0);
        QCOMPARE(link.testModeVideo->lastScore, score);
        // The attempt is filed under the test video alone, but in memory both videos of the clip
        // take over its score and clicks.
        QCOMPARE(link.learnModeVideo->lastScore, score);
        // In memory the date keeps its 400 ms, which the stored value loses.
        QCOMPARE(link.testModeVideo->lastAttemptDate.toMSecsSinceEpoch(), NOW_MS);
        // Splitting an empty string yields a list with one empty text, so the case with no taps
        // needs its own empty list.
        const QStringList shown = clicks.isEmpty() ? QStringList{} : clicks.split(u',');
        QCOMPARE(link.learnModeVideo->previousAttemptClicks, shown);
        QCOMPARE(link.testModeVideo->previousAttemptClicks, shown);
        QVERIFY(link.hasBeenAttempted());
        verifyReleased();
    }

    void otherWaysOutStoreNothing_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<QStringList>("stack");
        QTest::newRow("answers run ends")
            << u"answers"_s
            << QStringList{u"LZVideosView"_s, u"LZVideoModeSelectorView"_s, u"LZVideoResultsView"_s};
        QTest::newRow("back") << u"back"_s << QStringList{u"LZVideosView"_s, u"LZVideoModeSelectorView"_s};
        QTest::newRow("tab left") << u"tab"_s << QStringList{u"LZVideosView"_s, u"LZVideoModeSelectorView"_s};
    }
    void otherWaysOutStoreNothing()
    {
        QFETCH(QString, way);
        QFETCH(QStringList, stack);
        LZVideoPlayerView *player = startRun(0, way != u"answers");
        // Taken after the run has started and before it ends, so the comparison below needs no
        // assumption about the date a new clip carries.
        const QDateTime lastDate = clip(0)->testModeVideo->lastAttemptDate;
        // This tap would earn points in a finished test, so a last score of 0 below means the run
        // was dropped and not that it scored nothing.
        tap(player, 19.5);
        if (way == u"back") {
            player->goBack();
        } else if (way == u"tab") {
            app().showGettingStartedTab();
            // Lets the events posted by the tab change run. The player is gone from the videos tab
            // afterwards, leaving the mode choice on top for the user's return.
            QCoreApplication::processEvents();
        } else {
            finish(player);
            auto *results = screens->activeViewAs<LZVideoResultsView>();
            QVERIFY(!results->scoreVisible());
            QCOMPARE(results->title(), u"Clip 1 - Tips"_s);
            QCOMPARE(results->breakdownTitle(), QString());
            QCOMPARE(results->breakdown(), QStringList());
        }
        screens->flush();
        QCOMPARE(videosTab()->viewTypes(), stack);
        QCOMPARE(attempts(), QString());
        QCOMPARE(clip(0)->testModeVideo->lastScore, 0);
        QCOMPARE(clip(0)->testModeVideo->lastAttemptDate, lastDate);
        verifyReleased();
    }

    void introductionVideoReturnsToTheGuide()
    {
        app().showGettingStartedTab();
        ViewNavigator *guide = app().tabbedNavigator()->tabs().at(2);
        guide->pushView<LZGettingStartedIntroVideoView>();
        auto *intro = screens->activeViewAs<LZGettingStartedIntroVideoView>();
        QCOMPARE(intro->title(), u"Introduction Video"_s);
        intro->playIntroduction();
        screens->flush();
        auto *player = screens->activeViewAs<LZVideoPlayerView>();
        QVERIFY(player);
        QCOMPARE(player->loadedVideo()->currentlyShowingVideo()->id, 474);
        // Unlike a clip, the introduction has no results screen: its end leads back to the view
        // that started it, and no attempt is stored.
        finish(player);
        QVERIFY(screens->activeViewAs<LZGettingStartedIntroVideoView>());
        QCOMPARE(attempts(), QString());
        verifyReleased();

        // With a file missing the picture leads to file management instead.
        clip(1)->testModeVideo->isFilePresent = false;
        // The missing file belongs to a clip and the introduction's own files are present, so this
        // entry applies the same overall check as the mode choice.
        screens->activeViewAs<LZGettingStartedIntroVideoView>()->playIntroduction();
        QCOMPARE(guide->viewTypes().last(), u"LZVideoFileManagementView"_s);
    }

    // The stream gives up (a missing file, or a stall its restarts did not end): the run ends on
    // the screen it was started from.
    void anUnplayableVideoEndsTheRunWhereItBegan_data()
    {
        QTest::addColumn<QString>("run");
        QTest::addColumn<QString>("back");
        QTest::newRow("test") << u"test"_s << u"LZVideoModeSelectorView"_s;
        QTest::newRow("answers") << u"answers"_s << u"LZVideoModeSelectorView"_s;
        QTest::newRow("introduction") << u"introduction"_s << u"LZGettingStartedIntroVideoView"_s;
    }
    void anUnplayableVideoEndsTheRunWhereItBegan()
    {
        QFETCH(QString, run);
        QFETCH(QString, back);
        ViewNavigator *tab = videosTab();
        LZVideoPlayerView *player = nullptr;
        if (run == u"introduction") {
            app().showGettingStartedTab();
            tab = app().tabbedNavigator()->tabs().at(2);
            tab->pushView<LZGettingStartedIntroVideoView>();
            screens->activeViewAs<LZGettingStartedIntroVideoView>()->playIntroduction();
            screens->flush();
            player = screens->activeViewAs<LZVideoPlayerView>();
        } else {
            player = startRun(0, run == u"test");
        }
        QVERIFY(player);
        // Gives the run something that could be stored, so the checks below prove that an aborted
        // test discards its taps.
        tap(player, 19.5);
        stage->report(false);
        // The text of the stream's error is passed on to the user as the second paragraph of the
        // alert.
        emit stage->stream()->ioError(u"Resource not found."_s);
        screens->flush();

        QCOMPARE(tab->viewTypes().last(), back);
        QVERIFY(app().alertPopup());
        QCOMPARE(app().alertPopup()->message(), u"This video could not be played.\n\nResource not found."_s);
        // The alert belongs to the screen returned to, not to the player that has just left the
        // stack.
        QCOMPARE(app().alertPopup()->owner(), screens->activeView());
        QCOMPARE(attempts(), QString());
        QCOMPARE(clip(0)->testModeVideo->lastScore, 0);
        QVERIFY(clip(0)->learnModeVideo->previousAttemptClicks.isEmpty());
        verifyReleased();
    }

    void storeFailureIsToldAndResultsStillShow()
    {
        LZVideoPlayerView *player = startRun(0, true);
        tap(player, 19.2);
        {
            // The table is removed behind the app's back, with the player already open. The inner
            // scope closes this connection before the run ends, so the save fails for want of the
            // table and not because of a lock. exec() gives an empty string on success.
            SideConnection side(screens->store->databasePath());
            QCOMPARE(side.exec(u"DROP TABLE userVideoAttempts"_s), QString());
        }
        finish(player);
        QVERIFY(screens->activeViewAs<LZVideoResultsView>());
        QVERIFY(app().alertPopup());
        QVERIFY2(app().alertPopup()->message().contains(u"userVideoAttempts"),
                 qPrintable(app().alertPopup()->message()));
        // The score comes from the clip in memory, so a tap at 19.2 still shows its 5 points
        // though nothing was written.
        QCOMPARE(screens->activeViewAs<LZVideoResultsView>()->score(), u"You scored 5 out of 5."_s);
    }

    // Another program holds the database as the test ends: the attempt waits the full busy
    // time-out for it under the busy indicator, and is stored once the lock is let go.
    void aStoreHeldUpByAnotherProgramWaitsUnderTheBusyIndicator()
    {
        LZVideoPlayerView *player = startRun(0, true);
        tap(player, 19.2);
        SideConnection side(screens->store->databasePath());
        QCOMPARE(side.exec(u"BEGIN EXCLUSIVE"_s), QString());
        // Returns with the attempt still unsaved: waiting for the lock does not block the event
        // loop. Until the save is settled the player stays on screen under the indicator and no
        // error is shown.
        finish(player);
        QVERIFY(app().busyIndicatorPopup());
        QCOMPARE(app().busyIndicatorPopup()->message(), LZVideoPlayerView::MESSAGE_SAVING);
        QVERIFY(screens->activeViewAs<LZVideoPlayerView>());
        QVERIFY(!app().alertPopup());

        // The lock is let go from a second thread because this one is busy running events inside
        // QTRY_VERIFY. The 300 ms are well within the five seconds that macro waits by default.
        std::thread release([&side] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            side.exec(u"COMMIT"_s);
        });
        QTRY_VERIFY(screens->activeViewAs<LZVideoResultsView>());
        release.join();
        QVERIFY(!app().busyIndicatorPopup());
        QVERIFY(!app().alertPopup());
        // The date is still that of the stopped clock, in spite of the real time spent waiting.
        QCOMPARE(attempts(), u"5|19.2|0|1425564429|-1|5|19.2"_s);
        verifyReleased();
    }

    void resultsTexts_data()
    {
        QTest::addColumn<int>("hazards");
        QTest::addColumn<int>("score");
        QTest::addColumn<QStringList>("phrases"); // detections that fired
        QTest::addColumn<QString>("scoreText");
        QTest::addColumn<QString>("message");
        // Closing part of each voided message. The full text is the start, the reasons, a full
        // stop and then these two paragraphs.
        const QString voided = u"\n\n"_s + LZVideoResultsView::TEXT_VOIDED_REAL_TEST + u"\n\n"_s +
                               LZVideoResultsView::TEXT_VOIDED_NOT_THE_SAME;
        const QString start = LZVideoResultsView::TEXT_VOIDED_START;
        // The maximum is 5 points per hazard. 4 of 5 and 8 of 10 pass, both 80 percent, while 3 of
        // 5 does not. With a maximum of 0 there is nothing to pass, so the tips are shown.
        QTest::newRow("pass at 4 of 5") << 1 << 4 << QStringList{} << u"You scored 4 out of 5."_s
                                        << LZVideoResultsView::TEXT_CONGRATULATIONS;
        QTest::newRow("fail at 3 of 5")
            << 1 << 3 << QStringList{} << u"You scored 3 out of 5."_s << LZVideoResultsView::TEXT_TEST_TIPS;
        QTest::newRow("pass at 8 of 10") << 2 << 8 << QStringList{} << u"You scored 8 out of 10."_s
                                         << LZVideoResultsView::TEXT_CONGRATULATIONS;
        QTest::newRow("maximum 0") << 0 << 0 << QStringList{} << u"You scored 0 out of 0."_s
                                   << LZVideoResultsView::TEXT_TEST_TIPS;
        QTest::newRow("voided, pattern")
            << 1 << 0 << QStringList{CheatDetectionResults::PHRASE_CLICKING_IN_PATTERN}
            << u"You scored 0 out of 5."_s << start + u"you clicked in a pattern."_s + voided;
        // Two reasons are joined by "and". With three, as in the next row, a comma stands between
        // the first two and "and" before the last.
        QTest::newRow("voided, two")
            << 1 << 0
            << QStringList{CheatDetectionResults::PHRASE_EXCESSIVE_CLICKING,
                           CheatDetectionResults::PHRASE_RAPID_CLICKING}
            << u"You scored 0 out of 5."_s
            << start +
                   u"you clicked an excessive number of times and you clicked rapidly in a short period of time."_s +
                   voided;
        QTest::newRow("voided, all three")
            << 1 << 0
            << QStringList{CheatDetectionResults::PHRASE_EXCESSIVE_CLICKING,
                           CheatDetectionResults::PHRASE_RAPID_CLICKING,
                           CheatDetectionResults::PHRASE_CLICKING_IN_PATTERN}
            << u"You scored 0 out of 5."_s
            << start +
                   u"you clicked an excessive number of times, you clicked rapidly in a short period of time and you clicked in a pattern."_s +
                   voided;
    }
    void resultsTexts()
    {
        QFETCH(int, hazards);
        QFETCH(int, score);
        QFETCH(QStringList, phrases);
        QFETCH(QString, scoreText);
        QFETCH(QString, message);
        const HPTVideoLinkPtr link = makeVolume({hazards})->videoLinks.first();
        // The score is set by hand, with no run behind it: the view shows the clip's last score
        // and does not work it out from taps.
        link->testModeVideo->lastScore = score;
        link->testModeVideo->lastAttemptDate = QDateTime::fromMSecsSinceEpoch(NOW_MS);
        const Selection selection = selectionOf(link, true);
        // Present in every row. Without phrases it counts as nothing detected, so the pass and
        // fail rows get their normal message.
        selection->lastCheatDetectionResult = std::make_shared<CheatDetectionResults>();
        for (const QString &phrase : phrases)
            selection->lastCheatDetectionResult->addCheatingPhrase(phrase);

        app().showVideosTab();
        videosTab()->pushView<LZVideoResultsView>(QVariant::fromValue(selection));
        auto *results = screens->activeViewAs<LZVideoResultsView>();
        QCOMPARE(results->title(), u"Clip 1 - Results"_s);
        QVERIFY(results->scoreVisible());
        QCOMPARE(results->score(), scoreText);
        QCOMPARE(results->message(), message);
    }

    void resultsButtonsReplaceTheScreen_data()
    {
        QTest::addColumn<bool>("retake");
        QTest::addColumn<bool>("testMode");
        QTest::newRow("retake after answers") << true << false;
        QTest::newRow("answers after test") << false << true;
    }
    void resultsButtonsReplaceTheScreen()
    {
        QFETCH(bool, retake);
        QFETCH(bool, testMode);
        app().showVideosTab();
        screens->activeViewAs<LZVideosView>()->chooseVideo(0);
        // Placed on top of the mode choice to give the same stack that a finished run leaves.
        videosTab()->pushView<LZVideoResultsView>(QVariant::fromValue(selectionOf(clip(0), testMode)));
        auto *results = screens->activeViewAs<LZVideoResultsView>();
        if (retake)
            results->retakeTest();
        else
            results->showAnswers();
        screens->flush();
        // The get-ready screen takes the place of the results and is not added above them, so
        // repeated runs do not make the stack grow.
        QCOMPARE(videosTab()->viewTypes(),
                 (QStringList{u"LZVideosView"_s, u"LZVideoModeSelectorView"_s, u"LZVideoReadyToPlayView"_s}));
        // The button decides the new mode, whatever the last run was: retaking gives a test after
        // answers, and showing answers gives a learn run after a test.
        QCOMPARE(screens->activeViewAs<LZVideoReadyToPlayView>()->loadedVideo()->isTestMode, retake);

        // Puts results back on top so the third button can be tried. It goes past the mode choice
        // and returns to the list of videos.
        videosTab()->replaceView<LZVideoResultsView>(
            QVariant::fromValue(screens->activeViewAs<LZVideoReadyToPlayView>()->loadedVideo()));
        screens->activeViewAs<LZVideoResultsView>()->watchAnotherVideo();
        screens->flush();
        QCOMPARE(videosTab()->viewTypes(), QStringList{u"LZVideosView"_s});
    }
};

// The class is declared in a source file, so its generated meta-object code has to be included
// below it. Without that include the Q_OBJECT members would have no definitions at link time.
QTEST_MAIN(TestLZVideoRun)
#include "tst_lzvideorun.moc"
