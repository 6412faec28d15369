#include "FakeVideoStage.h"
#include "ServiceFixture.h"
#include "ShellDriver.h"
#include "StoreFixture.h"
#include "WarningCollector.h"

#include "classes/DateUtils.h"
#include "classes/MockTestFormat.h"
#include "classes/ScoreCalculator.h"
#include "components/HPTVideoPlayer.h"
#include "components/HazardPerceptionProgressBar.h"
#include "components/StageVideoPlayer.h"
#include "platform/Clock.h"
#include "platform/QtVideoStage.h"
#include "platform/SimulatedDevice.h"
#include "views/private_zone/LZMockTestClipStartView.h"
#include "views/private_zone/LZVideoPlayerView.h"

#include <QAccessible>
#include <QSettings>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <numeric>

using namespace Qt::StringLiterals;

Q_IMPORT_QML_PLUGIN(HazardPerceptionPlugin)

namespace {
const QString USERNAME = u"car-learner"_s;
const QString PASSWORD = u"car-password"_s;
constexpr qint64 CAR_ACCOUNT = 101;
// 01/12/2026 10:00:00 UTC; the second mock test is a day later.
constexpr qint64 FIRST_TEST_MS = 1796119200000;
constexpr qint64 DAY_MS = 24 * 3600 * 1000;
// How long the app may take to report what is waited for, on a small machine that is busy with
// other work: the service's answers, the real decoder's first frame.
constexpr int REPORT_LIMIT_MS = 60000;
// A whole clip on the real decoder plays before the next clip's start shows.
constexpr int CLIP_LIMIT_MS = 180000;
// The countdown of a clip's start runs on the real timer.
constexpr int COUNTDOWN_LIMIT_MS = LZMockTestClipStartView::COUNTDOWN_SECONDS * 1000 + REPORT_LIMIT_MS;
} // namespace

// The real app in its real shell on an X server, a Car learner of the stand-in web service taking
// a whole mock test as a person would: from the videos screen's control through the
// introduction and each clip's start (one counted down, the others tapped), the first clip on the
// real decoder and the rest on stand-in streams, taps by pointer and by key, to the result, one
// clip's results and answers from it, and a second mock test; then both on the progress screen's
// chart.
class TestMockTestOnScreen : public QObject
{
    Q_OBJECT

    QTemporaryDir settingsFolder;
    ServiceFixture service{
        {.accounts = {{CAR_ACCOUNT, USERNAME, PASSWORD, u"Sam"_s, u"Learner"_s, u"Car"_s}}, .attempts = {}}};
    ManualClock clock{FIRST_TEST_MS};
    std::unique_ptr<StoreFixture> store;
    ShellDriver shell;
    // The shell's kind of stage, for the clip on the real decoder, and the stand-in for the others.
    std::shared_ptr<QtVideoStage> realStage;
    std::shared_ptr<FakeVideoStage> stage;

    VELKHazardPerceptionVideoPlayerMobile2 &app() { return *store->app; }
    // A tap once no dialog covers the screen: a login or a synchronisation shows one for a while.
    void tap(const QString &name)
    {
        QTRY_VERIFY_WITH_TIMEOUT(shell.uncovered(), REPORT_LIMIT_MS);
        shell.tap(name);
    }
    LZVideoPlayerView *player() { return qobject_cast<LZVideoPlayerView *>(shell.activeView()); }
    // The stand-in stream of the player just opened, showing its first frame and playing.
    FakeVideoStream *showFirstFrame()
    {
        stage->report(true);
        FakeVideoStream *stream = stage->stream();
        if (!stream)
            return nullptr;
        stream->size = QSize(1280, 720);
        emit stream->renderStateChanged();
        return stream;
    }
    // The stand-in clip plays to its end.
    static void finish(FakeVideoStream *stream, const HPTVideoLinkPtr &link)
    {
        stream->position = link->testModeVideo->duration;
        emit stream->playStopped();
    }
    SideConnection side() { return SideConnection(store->databasePath()); }

    // From the videos screen through the introduction to the first clip's start.
    void startMockTest()
    {
        tap(u"btnMockTest"_s);
        QTRY_VERIFY(shell.shows(u"LZMockTestIntroView"_s));
        tap(u"btnStartMockTest"_s);
        QTRY_VERIFY(shell.shows(u"LZMockTestClipStartView"_s));
    }

private slots:
    void initTestCase()
    {
        WarningCollector::install();
        DateUtils::setClock(&clock);
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsFolder.path());
        QVERIFY2(service.start(), qPrintable(service.errorString()));
        store = std::make_unique<StoreFixture>();
        app().setDevice(std::make_shared<SimulatedDevice>(SimulatedDevice::profileNamed(u"iphone"_s)));
        app().setServiceBaseUrls(service.webServiceBaseUrl(), service.videoServiceBaseUrl());
        WebClient::Settings settings;
        settings.extraCaFile = ServiceFixture::caFile();
        app().setWebClientSettings(settings);
        app().setMockTestSeed(5);
        app().preinitialize();
        QVERIFY(shell.open(app()));
        realStage =
            std::make_shared<QtVideoStage>(shell.window()->property("videoScene").value<QQuickItem *>(),
                                           shell.window()->property("videoLayer").toUrl());
        stage = std::make_shared<FakeVideoStage>();
        app().setVideoStage(stage);
    }
    void cleanupTestCase()
    {
        shell.close();
        store.reset();
        realStage.reset();
        stage.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        DateUtils::setClock(nullptr);
    }

    void wholeMockTestThenASecond()
    {
        QVERIFY2(shell.signInWithAccount(USERNAME, PASSWORD), qPrintable(shell.failure()));
        QCOMPARE(app().currentUser()->remoteId(), CAR_ACCOUNT);
        QCOMPARE(app().currentUser()->testGroupDescription(), u"Car"_s);
        tap(u"tab_Videos"_s);
        QTRY_VERIFY(shell.shows(u"LZVideosView"_s));

        tap(u"btnMockTest"_s);
        QTRY_VERIFY(shell.shows(u"LZMockTestIntroView"_s));
        QTRY_VERIFY(shell.textOf(u"lblRules"_s).contains(u"You will see 14 clips"_s));
        QVERIFY(shell.textOf(u"lblRules"_s).contains(u"is 44 out of 75"_s));
        QCOMPARE(shell.textOf(u"lblReason"_s), MockTestFormat::reasonFor(u"Car"_s));
        tap(u"btnStartMockTest"_s);
        QTRY_VERIFY(shell.shows(u"LZMockTestClipStartView"_s));
        auto *first = qobject_cast<LZMockTestClipStartView *>(shell.activeView());
        QVERIFY(first);
        const QList<HPTVideoLinkPtr> clips = first->run()->clips;
        QCOMPARE(clips.size(), 14);

        QList<int> scores;
        QList<QList<double>> taps;
        for (int i = 0; i < clips.size(); ++i) {
            QTRY_VERIFY_WITH_TIMEOUT(shell.shows(u"LZMockTestClipStartView"_s), CLIP_LIMIT_MS);
            QCOMPARE(shell.textOf(u"lblHeader"_s), u"Clip %1 of 14"_s.arg(i + 1));
            const HPTVideoLinkPtr link = clips.at(i);
            const QList<HPTScoringHazard> &hazards = link->testModeVideo->scoringHazards;
            // The first clip plays on the real decoder; the others on stand-ins.
            app().setVideoStage(i == 0 ? std::shared_ptr<VideoStage>(realStage) : stage);
            if (i == 1) {
                // Left to count down: the clip starts by itself.
                auto *start = qobject_cast<LZMockTestClipStartView *>(shell.activeView());
                QVERIFY(start);
                QTRY_VERIFY_WITH_TIMEOUT(start->secondsLeft() < LZMockTestClipStartView::COUNTDOWN_SECONDS,
                                         COUNTDOWN_LIMIT_MS);
                QTRY_VERIFY_WITH_TIMEOUT(shell.shows(u"LZVideoPlayerView"_s), COUNTDOWN_LIMIT_MS);
            } else {
                tap(u"page_LZMockTestClipStartView"_s);
                QTRY_VERIFY(shell.shows(u"LZVideoPlayerView"_s));
            }
            LZVideoPlayerView *playing = player();
            QVERIFY(playing);
            QCOMPARE(playing->loadedVideo()->videoLink, link);
            QVERIFY(playing->loadedVideo()->isTestMode);
            QVERIFY(!playing->pauseAllowed());

            if (i == 0) {
                // A tap a little after the first hazard starts to develop, then one from the keyboard.
                QTRY_VERIFY_WITH_TIMEOUT(!playing->curtainVisible(), REPORT_LIMIT_MS);
                QVERIFY(!shell.find(u"btnPlayPause"_s));
                const StageVideoPlayer *surface = playing->player()->surface();
                QTRY_VERIFY_WITH_TIMEOUT(surface->time() > hazards.first().start5 + 0.2, REPORT_LIMIT_MS);
                shell.tap(u"gOverlays"_s);
                QCOMPARE(playing->clicks().size(), 1);
                QTRY_VERIFY_WITH_TIMEOUT(surface->time() > playing->clicks().first() + 0.4, REPORT_LIMIT_MS);
                shell.key(Qt::Key_Space, u" "_s);
                QCOMPARE(playing->clicks().size(), 2);
                taps.append(playing->clicks());
                // The clip plays to its end on its own.
            } else {
                FakeVideoStream *stream = showFirstFrame();
                QVERIFY(stream);
                QTRY_VERIFY_WITH_TIMEOUT(!playing->curtainVisible(), REPORT_LIMIT_MS);
                QTRY_VERIFY(playing->player()->isVideoPlaying());
                QTRY_VERIFY(shell.find(u"flagBar"_s));
                // Early in each hazard's window, by pointer on even clips and by key on odd ones.
                QList<double> made;
                for (const HPTScoringHazard &hazard : hazards) {
                    stream->position = hazard.start5 + 0.1;
                    if (i % 2 == 0)
                        shell.tap(u"gOverlays"_s);
                    else
                        shell.key(Qt::Key_Return, u"\r"_s);
                    made.append(stream->position);
                }
                QCOMPARE(playing->clicks(), made);
                taps.append(made);
                finish(stream, link);
            }
            scores.append(ScoreCalculator::calculateScore(taps.last(), hazards));
            if (i > 0)
                QCOMPARE(scores.last(), 5 * int(hazards.size()));
        }

        // The result: the total, the verdict, a row per clip.
        QTRY_VERIFY_WITH_TIMEOUT(shell.shows(u"LZMockTestResultView"_s), CLIP_LIMIT_MS);
        QVERIFY(scores.first() > 0);
        const int total = std::accumulate(scores.cbegin(), scores.cend(), 0);
        QTRY_COMPARE(shell.textOf(u"lblScore"_s), u"You scored %1 out of 75."_s.arg(total));
        QCOMPARE(shell.textOf(u"lblVerdict"_s), u"You passed: the pass mark is 44."_s);
        for (int i = 0; i < clips.size(); ++i) {
            QQuickItem *row = shell.find(u"clip_%1"_s.arg(i));
            QVERIFY(row);
            QCOMPARE(findItem(row, u"lblClipScore"_s)->property("text").toString(),
                     u"%1 out of %2"_s.arg(scores.at(i)).arg(clips.at(i)->maxScorePossible()));
        }
        QCOMPARE(side().dump(u"SELECT count(*), group_concat(totalScore) FROM mockTests"_s),
                 u"1|%1"_s.arg(total));
        const QString attempts =
            u"SELECT count(*) FROM userVideoAttempts a JOIN userVideos v ON v.id = a.userVideoId "
            u"WHERE v.userId = %1"_s.arg(app().currentUser()->id());
        QCOMPARE(side().dump(attempts), u"14"_s);

        // The real clip's row: its results, then its answers, which draw its taps, and back.
        tap(u"clip_0"_s);
        QTRY_VERIFY(shell.shows(u"LZVideoResultsView"_s));
        QTRY_COMPARE(
            shell.textOf(u"lblScore"_s),
            u"You scored %1 out of %2."_s.arg(scores.first()).arg(clips.first()->maxScorePossible()));
        // The results let the phone turn back upright, as it is held.
        QTRY_COMPARE(shell.window()->contentItem()->size().toSize(), QSize(640, 960));
        tap(u"btnShowAnswers"_s);
        QTRY_VERIFY(shell.shows(u"LZVideoReadyToPlayView"_s));
        tap(u"page_LZVideoReadyToPlayView"_s);
        QTRY_VERIFY(shell.shows(u"LZVideoPlayerView"_s));
        LZVideoPlayerView *answers = player();
        QVERIFY(answers);
        QCOMPARE(answers->loadedVideo()->videoLink, clips.first());
        QVERIFY(!answers->loadedVideo()->isTestMode);
        QVERIFY(showFirstFrame());
        QTRY_VERIFY(answers->player()->progressBar());
        QTRY_COMPARE(answers->player()->progressBar()->clickMarkerList().size(), taps.first().size());
        tap(u"btnBack"_s);
        QTRY_VERIFY(shell.shows(u"LZMockTestResultView"_s));
        QTRY_COMPARE(shell.textOf(u"lblScore"_s), u"You scored %1 out of 75."_s.arg(total));
        QTRY_COMPARE(shell.window()->contentItem()->size().toSize(), QSize(640, 960));
        shell.scrollTo(u"btnDone"_s);
        tap(u"btnDone"_s);
        QTRY_VERIFY(shell.shows(u"LZVideosView"_s));

        // A second mock test a day later, driven quickly: each clip tapped to start, and taps late in
        // the first clip's hazards only.
        clock.advance(DAY_MS);
        startMockTest();
        const QList<HPTVideoLinkPtr> second =
            qobject_cast<LZMockTestClipStartView *>(shell.activeView())->run()->clips;
        for (int i = 0; i < second.size(); ++i) {
            QTRY_VERIFY(shell.shows(u"LZMockTestClipStartView"_s));
            tap(u"page_LZMockTestClipStartView"_s);
            QTRY_VERIFY(shell.shows(u"LZVideoPlayerView"_s));
            FakeVideoStream *stream = showFirstFrame();
            QVERIFY(stream);
            QTRY_VERIFY(player()->player()->isVideoPlaying());
            if (i == 0) {
                for (const HPTScoringHazard &hazard : second.at(i)->testModeVideo->scoringHazards) {
                    stream->position = hazard.start4 + 0.1;
                    shell.key(Qt::Key_Space, u" "_s);
                }
            }
            finish(stream, second.at(i));
        }
        const int secondTotal = 4 * int(second.first()->testModeVideo->scoringHazards.size());
        QTRY_VERIFY(shell.shows(u"LZMockTestResultView"_s));
        QTRY_COMPARE(shell.textOf(u"lblScore"_s), u"You scored %1 out of 75."_s.arg(secondTotal));
        QCOMPARE(shell.textOf(u"lblVerdict"_s), u"You did not pass this time: the pass mark is 44."_s);
        QCOMPARE(side().dump(u"SELECT group_concat(t) FROM (SELECT totalScore || '@' || testDate AS t FROM "
                             u"mockTests ORDER BY id)"_s),
                 u"%1@%2,%3@%4"_s.arg(total)
                     .arg(FIRST_TEST_MS / 1000)
                     .arg(secondTotal)
                     .arg((FIRST_TEST_MS + DAY_MS) / 1000));
        QCOMPARE(side().dump(attempts), u"28"_s);
        QTRY_COMPARE(shell.window()->contentItem()->size().toSize(), QSize(640, 960));
        shell.scrollTo(u"btnDone"_s);
        tap(u"btnDone"_s);
        QTRY_VERIFY(shell.shows(u"LZVideosView"_s));
        tap(u"tab_Progress"_s);
        QTRY_VERIFY(shell.shows(u"LZHomeView"_s));

        // The progress screen charts both, in date order; the second point opens its result.
        QTRY_VERIFY(shell.find(u"mockTestChart"_s));
        QVERIFY(!shell.find(u"mockTestPoint2"_s));
        const QList<std::pair<QString, QString>> points{
            {u"mockTestPoint0"_s, u"Mock test of 01/12/2026 at 10:00: %1 out of 75, passed"_s.arg(total)},
            {u"mockTestPoint1"_s,
             u"Mock test of 02/12/2026 at 10:00: %1 out of 75, failed"_s.arg(secondTotal)}};
        for (const auto &[point, name] : points) {
            QQuickItem *item = shell.find(point);
            QVERIFY2(item, qPrintable(point));
            QCOMPARE(QAccessible::queryAccessibleInterface(item)->text(QAccessible::Name), name);
        }
        shell.scrollTo(u"mockTestPoint1"_s);
        tap(u"mockTestPoint1"_s);
        QTRY_VERIFY(shell.shows(u"LZMockTestResultView"_s));
        QTRY_COMPARE(shell.textOf(u"lblScore"_s), u"You scored %1 out of 75."_s.arg(secondTotal));
        QCOMPARE(shell.textOf(u"lblVerdict"_s), u"You did not pass this time: the pass mark is 44."_s);

        // The test's X server has no sound server for the player's audio output to reach.
        WarningCollector::warnings().removeIf(
            [](const QString &w) { return w.startsWith(u"PulseAudioService"); });
        QVERIFY2(WarningCollector::warnings().isEmpty(),
                 qPrintable(WarningCollector::warnings().join(u'\n')));
    }
};

QTEST_MAIN(TestMockTestOnScreen)
#include "tst_mocktestonscreen.moc"
