/*
 * Takes a signed-in user through a mock test, from the videos tab to the stored result, acting on
 * whichever screen is active. Before each test a fresh app is built over a volume of 21 made-up
 * clips, with a fixed clock and a fixed seed for the draw, so the clips drawn and the dates stored
 * can be foretold. Taps and the end of a clip are made by emitting the player's own signals, so no
 * clip has to run its length. What the screens show is then checked against the run they share and
 * against the rows in the database.
 */
#include "FakeVideoStage.h"
#include "StudyScreensFixture.h"
#include "TestScreens.h"

#include "classes/DateUtils.h"
#include "classes/MockTestDraw.h"
#include "components/HPTVideoPlayer.h"
#include "platform/Clock.h"
#include "platform/ViewNavigator.h"
#include "popups/AlertPopup.h"
#include "views/private_zone/LZMockTestClipStartView.h"
#include "views/private_zone/LZMockTestIntroView.h"
#include "views/private_zone/LZMockTestResultView.h"
#include "views/private_zone/LZVideoPlayerView.h"
#include "views/private_zone/LZVideoReadyToPlayView.h"
#include "views/private_zone/LZVideoResultsView.h"
#include "views/private_zone/LZVideosView.h"
#include "views/private_zone/MockTestQuestions.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {
using App = VELKHazardPerceptionVideoPlayerMobile2;

// 05/03/2015 14:07:09 UTC.
constexpr qint64 NOW_MS = 1425564429000;
// Leaves room for two hazards in a clip: init puts them at 10 and 25, so the later one is over by
// 27.5.
constexpr double DURATION = 40;

// A hazard scoring 5 from the start, one point less each half second.
HPTScoringHazard hazardFrom(double start)
{
    // For a start of 10 the score is 5 from 10, 4 from 10.5, 3 from 11, 2 from 11.5 and 1 from 12,
    // and the hazard is over at 12.5.
    HPTScoringHazard hazard;
    hazard.start5 = start;
    hazard.start4 = start + 0.5;
    hazard.start3 = start + 1;
    hazard.start2 = start + 1.5;
    hazard.start1 = start + 2;
    hazard.endTime = start + 2.5;
    return hazard;
}
} // namespace

// A mock test through its screens on a stand-in video stage: where it starts, what its
// introduction tells, each clip's start, a clip that plays through with no pause, what is stored
// clip by clip and at the end, the result and the clip results it opens, and leaving half way.
class TestLZMockTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<StudyScreensFixture> screens;
    // DateUtils is given this object's address, so it has to outlive the app of each test. No test
    // moves it on, which is why a result's date can be compared with NOW_MS exactly.
    ManualClock clock;
    HPTVideoGroupPtr volume;
    User2Ptr user;

    App &app() { return screens->app(); }
    // The stack behind the videos tab, which is the second tab. The tests read its length and view
    // types to see which screens were replaced and which were kept.
    ViewNavigator *videosTab() { return app().tabbedNavigator()->tabs().at(1); }
    // Opens a connection of its own to the database file for one query, so the answer is what was
    // stored and not what the app holds in memory.
    QString dump(const QString &sql) { return SideConnection(screens->store->databasePath()).dump(sql); }
    // Goes in by the control on the videos screen rather than by pushing the view, so the check
    // for missing files is passed on the way. Callers test the pointer before they rely on it.
    LZMockTestIntroView *openIntroduction()
    {
        app().showVideosTab();
        screens->activeViewAs<LZVideosView>()->startMockTest();
        screens->flush();
        return screens->activeViewAs<LZMockTestIntroView>();
    }
    // From the clip's start screen through the clip: taps at the given times, then its end.
    void playClip(const QList<double> &taps)
    {
        auto *start = screens->activeViewAs<LZMockTestClipStartView>();
        QVERIFY(start);
        start->start();
        screens->flush();
        auto *player = screens->activeViewAs<LZVideoPlayerView>();
        QVERIFY(player);
        // The event carries the time within the clip, so a tap at 10.1 counts as made there
        // although the clip has not really played that far.
        for (double time : taps)
            emit player->player()->clickedSurface(
                HazardPerceptionVideoClickEvent(HazardPerceptionVideoClickEvent::CLICK, time));
        emit player->player()->videoFinished(HazardPerceptionVideoPlaybackFinishedEvent(
            HazardPerceptionVideoPlaybackFinishedEvent::FINISHED, false));
        screens->flush();
    }
    // The taps that score each hazard of the clip 5, 4, ... by how late they come.
    QList<double> tapsScoring(const HPTVideoLinkPtr &link, double late)
    {
        // With late at 0.1 a hazard starting at 10 is tapped at 10.1, before start4 at 10.5, and
        // scores 5. With 0.6 the tap is at 10.6, between start4 and start3 at 11, and scores 4. A
        // clip of two hazards gets two taps, 15 apart.
        QList<double> taps;
        for (const HPTScoringHazard &hazard : link->testModeVideo->scoringHazards)
            taps.append(hazard.start5 + late);
        return taps;
    }

private slots:
    void init()
    {
        // The clock is set before the fixture is built, so whatever the app dates from then on
        // carries NOW_MS.
        clock.setMSecsSinceEpoch(NOW_MS);
        DateUtils::setClock(&clock);
        screens = std::make_unique<StudyScreensFixture>();
        app().setVideoStage(std::make_shared<FakeVideoStage>());
        // The real views are registered for the screens under test. The two at the end are
        // registered by name alone, as places that navigation can reach without their real
        // classes.
        ViewRegistry &registry = app().viewRegistry();
        registry.add<LZVideosView>({});
        registry.add<LZMockTestIntroView>({});
        registry.add<LZMockTestClipStartView>({});
        registry.add<LZMockTestResultView>({});
        registry.add<LZVideoPlayerView>({});
        registry.add<LZVideoResultsView>({});
        registry.add<LZVideoReadyToPlayView>({});
        TestScreen::registerTypes(registry, {u"LZVideoFileManagementView"_s, u"LZGettingStartedView"_s});

        // Enough for the lorry and bus test too: 19 clips of one hazard and 2 of two.
        QList<int> hazards(21, 1);
        hazards[4] = hazards[11] = 2;
        volume = makeVolume(hazards);
        for (const HPTVideoPtr &video : std::as_const(volume->videos)) {
            video->duration = DURATION;
            // One missing file is enough to turn the mock test away to file management, so each
            // video of the volume is marked as present here.
            video->isFilePresent = true;
            // The first hazard starts at 10 and the second, where there is one, at 25. Nothing
            // scores before 10, which leaves that stretch free for the rhythmic taps that void a
            // clip.
            for (qsizetype h = 0; h < video->scoringHazards.size(); ++h)
                video->scoringHazards[h] = hazardFrom(10 + 15 * double(h));
        }
        user = screens->signIn(volume, StudyScreensFixture::makeIntroduction(474, DURATION));
        QVERIFY(user);
        // Makes the draw repeatable. wholeMockTestStoresEachClipAndItsResult draws again with the
        // same 11 and expects the same clips, so the two numbers have to change together.
        app().setMockTestSeed(11);
    }
    void cleanup()
    {
        // The app goes first, while the clock and the user it was given still exist. DateUtils
        // then lets go of the clock, which is a member of this object.
        screens.reset();
        DateUtils::setClock(nullptr);
        user.reset();
    }

    // A single absent file out of the whole volume, and a learn mode one at that, sends the user
    // to file management in place of the introduction. Once the flag is back, the same control
    // opens the introduction, so the refusal leaves nothing behind.
    void controlNeedsEveryFileFirst()
    {
        volume->videoLinks.at(7)->learnModeVideo->isFilePresent = false;
        app().showVideosTab();
        screens->activeViewAs<LZVideosView>()->startMockTest();
        screens->flush();
        QCOMPARE(videosTab()->viewTypes(), (QStringList{u"LZVideosView"_s, u"LZVideoFileManagementView"_s}));
        videosTab()->popView();
        volume->videoLinks.at(7)->learnModeVideo->isFilePresent = true;
        QVERIFY(openIntroduction());
    }

    // An empty type stands for a user with no test group. ADI sees the same 14 clips but needs 57
    // where the local user needs 44; PCV changes the number of clips and the total as well.
    void introductionTellsTheFormatAndWhy_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("clips");
        QTest::addColumn<QString>("passMark");
        QTest::addColumn<int>("drawn");
        QTest::newRow("local user") << QString() << u"You will see 14 clips"_s << u"is 44 out of 75"_s << 14;
        QTest::newRow("ADI") << u"ADI"_s << u"You will see 14 clips"_s << u"is 57 out of 75"_s << 14;
        QTest::newRow("PCV") << u"PCV"_s << u"You will see 19 clips"_s << u"is 67 out of 100"_s << 19;
    }
    void introductionTellsTheFormatAndWhy()
    {
        QFETCH(QString, type);
        QFETCH(QString, clips);
        QFETCH(QString, passMark);
        QFETCH(int, drawn);
        // Set before the introduction opens, since the rules, the reason and the length of the run
        // are all expected to follow from the user's group.
        user->setTestGroupDescription(type);
        LZMockTestIntroView *intro = openIntroduction();
        QVERIFY(intro);
        QCOMPARE(intro->title(), u"Mock test"_s);
        QVERIFY2(intro->rules().contains(clips), qPrintable(intro->rules()));
        QVERIFY2(intro->rules().contains(passMark), qPrintable(intro->rules()));
        QVERIFY(intro->rules().contains(u"there are no answers until the end"_s));
        QCOMPARE(intro->reason(), MockTestFormat::reasonFor(type));
        intro->start();
        screens->flush();
        auto *start = screens->activeViewAs<LZMockTestClipStartView>();
        QVERIFY(start);
        QCOMPARE(start->title(), u"Clip 1 of %1"_s.arg(drawn));
        QCOMPARE(start->run()->clips.size(), drawn);
        // The introduction gave its place to the run.
        QCOMPARE(videosTab()->length(), 2);
    }

    // Plays a whole run with taps whose scores are known beforehand and adds up the expected total
    // alongside. It then follows the result into single clips, to show that a mock test keeps to
    // its own attempts and that a clip opened from it is no longer part of the run.
    void wholeMockTestStoresEachClipAndItsResult()
    {
        QVERIFY(openIntroduction());
        screens->activeViewAs<LZMockTestIntroView>()->start();
        screens->flush();
        // Held here because the start screen it came from is replaced as soon as the clip begins.
        // The screens share this one run, so its list of finished clips grows as the loop goes on.
        const std::shared_ptr<MockTestRun> run = screens->activeViewAs<LZMockTestClipStartView>()->run();
        // The same volume, format and seed must give the same clips in the same order.
        QCOMPARE(run->clips, MockTestDraw::drawClips(*volume, run->format, 11).clips);

        int expected = 0;
        for (int i = 0; i < 14; ++i) {
            auto *start = screens->activeViewAs<LZMockTestClipStartView>();
            QVERIFY(start);
            QCOMPARE(start->title(), u"Clip %1 of 14"_s.arg(i + 1));
            const HPTVideoLinkPtr link = run->clips.at(i);
            start->start();
            screens->flush();
            auto *player = screens->activeViewAs<LZVideoPlayerView>();
            QVERIFY(player);
            QVERIFY(!player->pauseAllowed());
            QCOMPARE(player->loadedVideo()->videoLink, link);
            // Asking to pause must change nothing, whatever the state was, so the state is noted
            // before the call and compared after it.
            const bool playing = player->player()->isVideoPlaying();
            player->togglePlayPause();
            QCOMPARE(player->player()->isVideoPlaying(), playing);

            // The third clip is voided by tapping in a rhythm; the others score 5, then 4, per hazard.
            QList<double> taps;
            // Taps at 1, 1.5 and so on up to 8.5 make sixteen, evenly spaced and clear of the
            // hazard window. The last tap, at 10.1, would score 5 by itself, so a score of 0 shows
            // that the clip was voided and not just missed. Nothing is added to expected for it.
            if (i == 2) {
                for (double t = 1; t < 9; t += 0.5)
                    taps.append(t);
                taps += tapsScoring(link, 0.1);
            } else {
                taps = tapsScoring(link, i % 2 ? 0.6 : 0.1);
                // Clips at even places earn 5 a hazard and those at odd places 4. With one hazard
                // in each, the six even clips left after the voided one give 30 and the seven odd
                // ones 28, so 58; the clip of two hazards adds its second score unless it is the
                // voided one.
                expected += int(taps.size()) * (i % 2 ? 4 : 5);
            }
            for (double time : taps)
                emit player->player()->clickedSurface(
                    HazardPerceptionVideoClickEvent(HazardPerceptionVideoClickEvent::CLICK, time));
            emit player->player()->videoFinished(HazardPerceptionVideoPlaybackFinishedEvent(
                HazardPerceptionVideoPlaybackFinishedEvent::FINISHED, false));
            screens->flush();
            // Each clip is a normal test attempt, stored as it ends.
            QCOMPARE(dump(u"SELECT count(*) FROM userVideoAttempts"_s), QString::number(i + 1));
            QCOMPARE(run->finished.size(), i + 1);
        }

        auto *result = screens->activeViewAs<LZMockTestResultView>();
        QVERIFY(result);
        // The start and player screens have given way one after another, so going back from the
        // result leads straight to the videos screen.
        QCOMPARE(videosTab()->viewTypes(), (QStringList{u"LZVideosView"_s, u"LZMockTestResultView"_s}));
        QVERIFY(result->record());
        const MockTestRecord &record = *result->record();
        QCOMPARE(record.totalScore, expected);
        QCOMPARE(record.maxScore, 75);
        QCOMPARE(record.passMark, 44);
        QCOMPARE(record.passed, expected >= 44);
        // The record keeps whole seconds, where the clock counts milliseconds.
        QCOMPARE(record.testDate, NOW_MS / 1000);
        QCOMPARE(record.userId, user->id());
        QCOMPARE(result->score(), u"You scored %1 out of 75."_s.arg(expected));
        QCOMPARE(result->verdict(), expected >= 44 ? u"You passed: the pass mark is 44."_s
                                                   : u"You did not pass this time: the pass mark is 44."_s);
        QCOMPARE(result->rows().size(), 14);
        // Rows count from 0, so row 2 is the voided third clip.
        QVERIFY(result->rows().at(2).voided);
        QCOMPARE(result->rows().at(2).scoreText.left(1), u"0"_s);
        QVERIFY(result->rows().at(2).scoreText.endsWith(u"voided for abnormal tapping"_s));
        QCOMPARE(result->rows().at(0).caption, u"Clip 1: "_s + run->clips.at(0)->displayName());
        // The record names the stored attempts, in the order played.
        QCOMPARE(
            dump(
                u"SELECT group_concat(c.attemptId || ':' || c.score || ':' || c.hasCheated, ',') FROM mockTestClips c ORDER BY c.position"_s),
            dump(
                u"SELECT group_concat(id || ':' || score || ':' || hasCheated, ',') FROM userVideoAttempts ORDER BY id"_s));
        QCOMPARE(dump(u"SELECT count(*) FROM mockTests"_s), u"1"_s);

        // A clip's results are of its attempt in this mock test, even after a newer one.
        const HPTVideoLinkPtr second = run->clips.at(1);
        // A later attempt of the same clip with a score of 0, dated a minute after the mock test.
        // If the clip's results were looked up by the newest attempt, they would show 0 and not
        // the score from the run.
        QVERIFY(app().dal().insertVideoAttempt(user->id(), second->testModeVideo->id, 0, {}, false,
                                               QDateTime::fromMSecsSinceEpoch(NOW_MS + 60000)));
        // A copy, to compare with the record shown after coming back from the clip's results.
        const std::optional<MockTestRecord> shown = result->record();
        result->openClip(1);
        screens->flush();
        auto *clipResults = screens->activeViewAs<LZVideoResultsView>();
        QVERIFY(clipResults);
        // The second clip was tapped 0.6 late, so it has four fifths of its maximum: 4 out of 5
        // with one hazard, 8 out of 10 with two.
        const int secondMax = int(second->testModeVideo->scoringHazards.size()) * 5;
        QCOMPARE(clipResults->score(), u"You scored %1 out of %2."_s.arg(secondMax * 4 / 5).arg(secondMax));
        QCOMPARE(clipResults->breakdown().size(), second->testModeVideo->scoringHazards.size());
        clipResults->watchAnotherVideo();
        screens->flush();
        QCOMPARE(screens->activeViewAs<LZMockTestResultView>()->record(), shown);

        // The voided clip tells why; see the answers and retake open that clip on its own.
        screens->activeViewAs<LZMockTestResultView>()->openClip(2);
        screens->flush();
        clipResults = screens->activeViewAs<LZVideoResultsView>();
        QCOMPARE(clipResults->score(),
                 u"You scored 0 out of %1."_s.arg(run->clips.at(2)->maxScorePossible()));
        QVERIFY2(clipResults->message().contains(u"you clicked"_s), qPrintable(clipResults->message()));
        clipResults->showAnswers();
        screens->flush();
        auto *ready = screens->activeViewAs<LZVideoReadyToPlayView>();
        QVERIFY(ready);
        // Seeing the answers is ordinary learning: the clip is opened neither in test mode nor
        // tied to the mock test, so playing it cannot add to the finished run.
        QVERIFY(!ready->loadedVideo()->isTestMode);
        QVERIFY(!ready->loadedVideo()->mockTest);
        QCOMPARE(ready->loadedVideo()->videoLink, run->clips.at(2));
        QCOMPARE(videosTab()->viewTypes(),
                 (QStringList{u"LZVideosView"_s, u"LZMockTestResultView"_s, u"LZVideoReadyToPlayView"_s}));
    }

    // The question is put twice, from the start screen and from the player, and answered once each
    // way. Closing it stays in the run; the second button ends the run and leaves the videos
    // screen alone on the stack. The two clips already played keep their attempts, but no mock
    // test is stored for a run cut short.
    void leavingAsksFirstAndKeepsTheClipsFinished()
    {
        QVERIFY(openIntroduction());
        screens->activeViewAs<LZMockTestIntroView>()->start();
        screens->flush();
        playClip({10.1});
        // A clip without a single tap still counts as played and stores its attempt, which makes
        // the two rows counted at the end.
        playClip({});
        QCOMPARE(screens->activeViewAs<LZMockTestClipStartView>()->title(), u"Clip 3 of 14"_s);
        screens->activeViewAs<LZMockTestClipStartView>()->goBack();
        QVERIFY(app().alertPopup());
        QCOMPARE(app().alertPopup()->message(), MockTestQuestions::TEXT_END_MOCK_TEST);
        QCOMPARE(app().alertPopup()->buttonText(), u"Carry on"_s);
        QCOMPARE(app().alertPopup()->secondButtonText(), u"End the mock test"_s);
        app().alertPopup()->close();
        QTRY_VERIFY(!app().alertPopup());
        auto *start = screens->activeViewAs<LZMockTestClipStartView>();
        QVERIFY(start);
        start->start();
        screens->flush();
        auto *player = screens->activeViewAs<LZVideoPlayerView>();
        QVERIFY(player);
        player->goBack();
        screens->flush();
        // Going back has only raised the question; the player stays where it is until that is
        // answered.
        QVERIFY(screens->activeViewAs<LZVideoPlayerView>());
        // A QPointer turns null when the popup is destroyed, so the wait below ends once the
        // question is really gone.
        QPointer<AlertPopup> question = app().alertPopup();
        QVERIFY(question);
        question->chooseSecond();
        QTRY_VERIFY(!question);
        screens->flush();
        QCOMPARE(videosTab()->viewTypes(), QStringList{u"LZVideosView"_s});
        QCOMPARE(dump(u"SELECT count(*) FROM userVideoAttempts"_s), u"2"_s);
        QCOMPARE(dump(u"SELECT count(*) FROM mockTests"_s), u"0"_s);
    }

    // Runs in real time, because the fixed clock does not move and the seconds still have to count
    // down. The question holds the count, and closing it lets the clip start without a tap.
    void countdownStartsTheClipUnlessTheQuestionIsOpen()
    {
        QVERIFY(openIntroduction());
        screens->activeViewAs<LZMockTestIntroView>()->start();
        screens->flush();
        auto *start = screens->activeViewAs<LZMockTestClipStartView>();
        QCOMPARE(start->secondsLeft(), 10);
        QCOMPARE(start->info(), u"The clip starts in 10 seconds, or tap the screen to start it now."_s);
        QTRY_COMPARE_WITH_TIMEOUT(start->secondsLeft(), 8, 5000);
        start->goBack();
        // Long enough for two more seconds to pass if the count were still running, so finding 8
        // again shows that it is held.
        QTest::qWait(2500);
        QCOMPARE(start->secondsLeft(), 8);
        app().alertPopup()->close();
        // At least the 8 seconds left have to pass before the player shows, and 15 leaves room for
        // a slow machine.
        QTRY_VERIFY_WITH_TIMEOUT(screens->activeViewAs<LZVideoPlayerView>(), 15000);
    }
};

// Runs the private slots as tests, with init and cleanup around each row of data. The class is
// declared in a source file, so its moc output has to be included below.
QTEST_MAIN(TestLZMockTest)
#include "tst_lzmocktest.moc"
