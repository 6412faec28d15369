#include "ClipFixture.h"
#include "FakeVideoStage.h"
#include "components/HPTVideoPlayer.h"
#include "components/StageVideoPlayer.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {
// How long the surface's next tick may take to come on a small machine busy with other work.
constexpr int TICK_LIMIT_MS = 30000;

// A player on a fake stage, with what it sent noted in order.
struct PlayerRun
{
    explicit PlayerRun(bool testMode, QSizeF size = QSizeF(600, 390), double scale = 1,
                       QPointF screenPosition = QPointF())
    {
        player.setSize(size);
        player.setScaleFactor(scale);
        player.setScreenPosition(screenPosition);
        QObject::connect(
            &player, &HPTVideoPlayer::videoReadyToStart,
            [this](const HazardPerceptionVideoPlaybackReadyToStartEvent &e) { sent.append(e.type()); });
        QObject::connect(&player, &HPTVideoPlayer::clickedSurface,
                         [this](const HazardPerceptionVideoClickEvent &e) {
                             sent.append(e.type() + u' ' + QString::number(e.VideoPlaybackLocation()));
                         });
        QObject::connect(
            &player, &HPTVideoPlayer::videoFinished,
            [this](const HazardPerceptionVideoPlaybackFinishedEvent &e) { sent.append(e.type()); });
        QObject::connect(&player, &HPTVideoPlayer::videoFailed,
                         [this](const HazardPerceptionVideoPlaybackFailedEvent &e) {
                             sent.append(e.type() + u' ' + e.reason());
                         });
        player.initialiseVideoPlayer(&stage, clip.selection(testMode));
        QObject::connect(
            player.surface(), &StageVideoPlayer::timeChanged,
            [this](const StageVideoPlayerTimeChangeEvent &e) { reportedTimes.append(e.time()); });
    }

    // The stream opens on the hardware layer and places a video of this size.
    void open(QSize video = QSize(1280, 720), double position = 0)
    {
        stage.report(true);
        stream = stage.stream();
        stream->position = position;
        stream->size = video;
        emit stream->renderStateChanged();
    }

    // The stream reaches the position and the surface's next tick reports it.
    void playTo(double position)
    {
        stream->position = position;
        QTRY_VERIFY_WITH_TIMEOUT(reportedTimes.contains(position), TICK_LIMIT_MS);
    }

    QString cueText() const
    {
        return player.cuePointTextOnLayer() ? player.cuePointText()->text() : QString();
    }

    // Scrubs by pressing the progress bar's cue point band where the location lies.
    void scrubTo(double location)
    {
        HazardPerceptionProgressBar *bar = player.progressBar();
        bar->onMouseDown((location + 0.5) * bar->area().width() / bar->totalLength, 5);
    }

    ClipFixture clip;
    FakeVideoStage stage;
    HPTVideoPlayer player;
    FakeVideoStream *stream = nullptr;
    QStringList sent;
    QList<double> reportedTimes;
};

using Bars = QMap<QString, QRectF>;

Bars barsOf(const HPTVideoPlayer &player)
{
    Bars bars;
    for (const BlackBar &bar : player.blackBars())
        bars.insert(bar.id, bar.rect);
    return bars;
}

void addLearnCuePoints(HPTVideo &learn)
{
    learn.nonScoringHazards = {
        {8.0, 10.96, HPTVideoCuePoint::TYPE_YELLOW_CIRCLE, u"Keep an eye on the cyclist"_s}};
    learn.textPopUps = {{18.76, 21.0, HPTVideoCuePoint::TYPE_TEXT_POP_UP, u"Watch the junction"_s}};
    learn.scoringHazards = {{18.76, 19.5, 20.0, 20.5, 21.0, 21.5, u"The van pulls out"_s}};
}
} // namespace

// The player over a fake video surface: areas, black bars, taps and the learn mode's pauses.
class TestHPTVideoPlayer : public QObject
{
    Q_OBJECT

private slots:
    void placesTheVideoAndItsBlackBars_data()
    {
        QTest::addColumn<QSizeF>("size");
        QTest::addColumn<double>("scale");
        QTest::addColumn<QPointF>("screenPosition");
        QTest::addColumn<QRectF>("mustFitPixels");
        QTest::addColumn<QRectF>("video");
        QTest::addColumn<Bars>("bars");

        QTest::newRow("exact fit, below an action bar")
            << QSizeF(640, 390) << 2.0 << QPointF(0, 88) << QRectF(0, 88, 1280, 720) << QRectF(0, 0, 640, 360)
            << Bars{{u"rctRightBar"_s, QRectF(640, 0, 1, 360)}, {u"rctBottomBar"_s, QRectF(0, 359, 640, 32)}};
        QTest::newRow("taller area: centred vertically")
            << QSizeF(640, 530) << 1.0 << QPointF() << QRectF(0, 0, 640, 500) << QRectF(0, 70, 640, 360)
            << Bars{{u"rctTopBar"_s, QRectF(0, 0, 640, 71)},
                    {u"rctBottomBar"_s, QRectF(0, 429, 640, 102)},
                    {u"rctRightBar"_s, QRectF(640, 0, 1, 500)}};
        const double videoWidth = 400 * 16.0 / 9.0;
        const double videoX = (1000 - videoWidth) / 2;
        QTest::newRow("wider area: centred horizontally")
            << QSizeF(1000, 430) << 1.5 << QPointF() << QRectF(0, 0, 1500, 600)
            << QRectF(videoX, 0, videoWidth, 400)
            << Bars{{u"rctLeftBar"_s, QRectF(0, 0, videoX, 400)},
                    {u"rctBottomBar"_s, QRectF(0, 399, 1000, 32)},
                    {u"rctRightBar"_s, QRectF(videoX + videoWidth, 0, 145, 400)}};
    }
    void placesTheVideoAndItsBlackBars()
    {
        QFETCH(QSizeF, size);
        QFETCH(double, scale);
        QFETCH(QPointF, screenPosition);
        QFETCH(QRectF, mustFitPixels);
        QFETCH(QRectF, video);
        QFETCH(Bars, bars);
        for (const bool testMode : {true, false}) {
            PlayerRun run(testMode, size, scale, screenPosition);
            QCOMPARE(run.player.mustFitAreaPixels(), mustFitPixels);
            QCOMPARE(run.player.mustFitArea(), QRectF(0, 0, size.width(), size.height() - 30));
            QCOMPARE(run.player.strip(), QRectF(0, size.height() - 30, size.width(), 30));
            QVERIFY(!run.player.flagBar() && !run.player.progressBar());

            run.open();
            QCOMPARE(run.player.videoRect(), video);
            QCOMPARE(barsOf(run.player).keys(), bars.keys());
            QCOMPARE(barsOf(run.player), bars);
            QCOMPARE(run.sent, QStringList{u"videoReadyToStart"_s});
            // Test mode gets the flag bar in the strip, learn mode the progress bar.
            QCOMPARE(run.player.flagBar() != nullptr, testMode);
            QCOMPARE(run.player.progressBar() != nullptr, !testMode);
            const QRectF strip = testMode ? run.player.flagBar()->area() : run.player.progressBar()->area();
            QCOMPARE(strip, run.player.strip());
        }
    }

    void aRepeatedRenderReportBuildsNoSecondStripOrBars()
    {
        PlayerRun run(true, QSizeF(640, 530));
        run.open();
        HazardPerceptionFlagBar *flagBar = run.player.flagBar();
        run.player.onTapLayerTapped(0);
        run.player.resumeVideo();
        run.player.onTapLayerTapped(0);

        // The video's size changed on the hardware layer: the bars follow it, the strip stays.
        run.stream->size = QSize(480, 480);
        emit run.stream->renderStateChanged();
        QCOMPARE(run.player.flagBar(), flagBar);
        QCOMPARE(run.player.findChildren<HazardPerceptionFlagBar *>().size(), 1);
        QCOMPARE(flagBar->ClickFlags().size(), 1);
        QCOMPARE(barsOf(run.player).keys(),
                 (QStringList{u"rctBottomBar"_s, u"rctLeftBar"_s, u"rctRightBar"_s}));
        QCOMPARE(run.player.blackBars().size(), 3);
        QCOMPARE(run.sent, (QStringList{u"videoReadyToStart"_s, u"clickedSurface 0"_s}));
    }

    void testModeTapsSendTheirTimeAndAddAFlagWhilePlaying()
    {
        PlayerRun run(true);
        // Before the player is ready there is no flag bar: a tap while playing sends its time only.
        run.player.resumeVideo();
        QVERIFY(run.player.isVideoPlaying());
        run.player.onTapLayerTapped(17);
        QCOMPARE(run.sent, QStringList{u"clickedSurface 0"_s});

        run.open();
        run.stream->position = 12.345;
        run.player.onTapLayerTapped(4242);
        QCOMPARE(run.stream->eventTimestamps, QList<quint64>{4242});
        QCOMPARE(run.sent.last(), u"clickedSurface 12.345"_s);
        QCOMPARE(run.player.flagBar()->ClickFlags().size(), 1);

        // Paused, a tap only resumes.
        run.player.pauseVideo();
        QVERIFY(!run.player.isVideoPlaying());
        const int resumes = run.stream->resumes;
        run.player.onTapLayerTapped(4300);
        QVERIFY(run.player.isVideoPlaying());
        QCOMPARE(run.stream->resumes, resumes + 1);
        QCOMPARE(run.sent.size(), 3);
        QCOMPARE(run.player.flagBar()->ClickFlags().size(), 1);

        // Test mode never pauses by itself and shows no cue point text.
        run.playTo(13.0);
        QVERIFY(run.player.isVideoPlaying());
        QVERIFY(!run.player.cuePointText());
        run.stream->position = run.clip.link->testModeVideo->duration;
        emit run.stream->playStopped();
        QCOMPARE(run.sent.last(), u"videoFinished"_s);
    }

    void learnModePausesAtEachNewCuePoint()
    {
        PlayerRun run(false);
        addLearnCuePoints(*run.clip.link->learnModeVideo);
        run.player.resumeVideo();
        run.open(QSize(1280, 720), 0.2);
        QVERIFY(run.player.isVideoPlaying());
        QCOMPARE(run.cueText(), QString());

        run.playTo(7.9);
        QVERIFY(run.player.isVideoPlaying());
        run.playTo(8.3);
        QVERIFY(!run.player.isVideoPlaying());
        QCOMPARE(run.cueText(), u"Keep an eye on the cyclist"_s);
        QCOMPARE(run.player.cuePointText()->score(), 0);

        // A tap continues; the same cue point does not pause again and its text stays up.
        run.player.onTapLayerTapped(0);
        QVERIFY(run.player.isVideoPlaying());
        run.playTo(8.8);
        QVERIFY(run.player.isVideoPlaying());
        QCOMPARE(run.cueText(), u"Keep an eye on the cyclist"_s);
        run.playTo(11.2);
        QCOMPARE(run.cueText(), QString());
        QVERIFY(!run.player.cuePointTextOnLayer());

        // A pop-up and a hazard beginning together pause once, with the pop-up's text and the
        // hazard's score for the reported time.
        run.playTo(18.9);
        QVERIFY(!run.player.isVideoPlaying());
        QCOMPARE(run.cueText(), u"Watch the junction"_s);
        QCOMPARE(run.player.cuePointText()->scoreText(), u"Score 5"_s);
        run.player.onTapLayerTapped(0);
        run.playTo(19.6);
        QVERIFY(run.player.isVideoPlaying());
        QCOMPARE(run.player.cuePointText()->scoreText(), u"Score 4"_s);
        QCOMPARE(run.cueText(), u"Watch the junction"_s);

        // In learn mode too a tap while playing sends its time; it draws nothing.
        run.player.onTapLayerTapped(0);
        QVERIFY(run.player.progressBar()->clickMarkerList().isEmpty());
        QCOMPARE(run.sent, (QStringList{u"videoReadyToStart"_s, u"clickedSurface 19.6"_s}));
    }

    void scrubsMoveThePlayheadAndResetTheAutomaticPause()
    {
        PlayerRun run(false, QSizeF(600, 390));
        addLearnCuePoints(*run.clip.link->learnModeVideo);
        run.player.resumeVideo();
        run.open(QSize(1280, 720), 0.2);
        HazardPerceptionProgressBar *bar = run.player.progressBar();
        run.playTo(8.3);
        run.player.resumeVideo();

        // Below 0.99 seconds with no cue point active the video pauses, with no text.
        run.scrubTo(0.5);
        QCOMPARE(run.stream->seeks.last(), 0.5);
        QVERIFY(!run.player.isVideoPlaying());
        QCOMPARE(run.cueText(), QString());
        QCOMPARE(bar->playheadX(), bar->getXForTime(0.5) - HazardPerceptionProgressBar::PLAYHEAD_WIDTH / 2);

        // At 5.0 nothing pauses it, and playing it plays on.
        run.player.resumeVideo();
        run.scrubTo(5.0);
        QVERIFY(run.player.isVideoPlaying());
        QCOMPARE(run.player.previousDisplayedCuePointStartTime(), 4.0);

        // Back before a cue point already seen: it pauses there again.
        run.scrubTo(7.0);
        QVERIFY(run.player.isVideoPlaying());
        run.playTo(8.2);
        QVERIFY(!run.player.isVideoPlaying());
        QCOMPARE(run.cueText(), u"Keep an eye on the cyclist"_s);

        // Scrubbing into an active cue point that began under a second before pauses at once.
        run.player.resumeVideo();
        run.scrubTo(19.5);
        QVERIFY(!run.player.isVideoPlaying());
        QCOMPARE(run.cueText(), u"Watch the junction"_s);
        QCOMPARE(run.player.cuePointText()->scoreText(), u"Score 4"_s);
    }

    void learnModeTellsWhatTheLastTestEarnedAtEachHazard_data()
    {
        QTest::addColumn<bool>("tested");
        QTest::addColumn<QString>("tapResult");
        QTest::newRow("tested") << true << u"Your tap, 0.8\u00A0s after this: 4 points"_s;
        QTest::newRow("never tested") << false << QString();
    }
    void learnModeTellsWhatTheLastTestEarnedAtEachHazard()
    {
        QFETCH(bool, tested);
        QFETCH(QString, tapResult);
        PlayerRun run(false);
        HPTVideoLink &link = *run.clip.link;
        addLearnCuePoints(*link.learnModeVideo);
        // The same hazard on the test video's timeline, 2 s earlier; the tap scored 4 there.
        link.testModeVideo->scoringHazards = {{16.76, 17.5, 18.0, 18.5, 19.0, 19.5, {}}};
        link.testModeVideo->previousAttemptClicks = {u"17.6"_s};
        if (tested)
            link.testModeVideo->lastAttemptDate = QDateTime::fromSecsSinceEpoch(1425564429, Qt::UTC);
        run.player.resumeVideo();
        run.open(QSize(1280, 720), 0.2);
        const HPTCuePointText *box = run.player.cuePointText();

        run.scrubTo(8.5);
        QCOMPARE(run.cueText(), u"Keep an eye on the cyclist"_s);
        QCOMPARE(box->tapResult(), QString());
        QVERIFY(!box->tapResultShown());

        // Beside the score a tap would earn now, whichever window the playhead is in.
        run.scrubTo(20.6);
        QCOMPARE(box->scoreText(), u"Score 2"_s);
        QCOMPARE(box->tapResult(), tapResult);
        QCOMPARE(box->tapResultShown(), tested);

        run.scrubTo(25.0);
        QVERIFY(!run.player.cuePointTextOnLayer());
        QCOMPARE(box->tapResult(), QString());
    }

    void aCuePointAtZeroWaitsForTheStreamToMove_data()
    {
        QTest::addColumn<double>("positionWhenReady");
        QTest::addColumn<bool>("pausedWhenReady");
        QTest::newRow("stream still at 0") << 0.0 << false;
        QTest::newRow("stream already moved") << 0.3 << true;
    }
    void aCuePointAtZeroWaitsForTheStreamToMove()
    {
        QFETCH(double, positionWhenReady);
        QFETCH(bool, pausedWhenReady);
        PlayerRun run(false);
        run.clip.link->learnModeVideo->textPopUps = {
            {0, 3, HPTVideoCuePoint::TYPE_TEXT_POP_UP, u"Look well ahead"_s}};
        run.player.resumeVideo();
        run.open(QSize(1280, 720), positionWhenReady);
        QCOMPARE(!run.player.isVideoPlaying(), pausedWhenReady);
        QCOMPARE(run.cueText(), pausedWhenReady ? u"Look well ahead"_s : QString());
        if (pausedWhenReady)
            return;
        run.playTo(0.5);
        QVERIFY(!run.player.isVideoPlaying());
        QCOMPARE(run.cueText(), u"Look well ahead"_s);
    }

    void theProgressBarShowsTheLastTestsTaps()
    {
        PlayerRun run(false);
        HPTVideo &learn = *run.clip.link->learnModeVideo;
        addLearnCuePoints(learn);
        learn.previousAttemptClicks = {u"19.05"_s, u"not a number"_s, u"20"_s};
        run.open();
        HazardPerceptionProgressBar *bar = run.player.progressBar();
        QCOMPARE(bar->totalLength, 30.0);
        QCOMPARE(bar->markersBackground(), QColor(0xD2B48C));
        QCOMPARE(bar->clicksBackground(), QColor(Qt::black));
        // Drawn from the last tap to the first, each moved by the learn video's offset of 2 s.
        QList<double> markers;
        for (const ClickMarker &marker : bar->clickMarkerList())
            markers.append(marker.x);
        QCOMPARE(markers, (QList<double>{bar->getXForTime(22) - 4.0, bar->getXForTime(21.05) - 4.0}));
        QCOMPARE(bar->cuePointRects().size(), 2);
        QCOMPARE(bar->cuePointRects().at(0).colour, QColor(0xEEEE00));
        QCOMPARE(bar->cuePointRects().at(0).alpha, 0.7);
        QVERIFY(bar->cuePointRects().at(1).fading);

        // The cue point text sits right above the strip, a third of the screen high, across 99 %
        // of the video.
        run.scrubTo(8.5);
        QVERIFY(run.player.cuePointTextOnLayer());
        const QRectF video = run.player.videoRect();
        QCOMPARE(run.player.cuePointText()->area(),
                 QRectF(video.x() + video.width() * 0.005, 360 - 130, video.width() * 0.99, 130));
        QCOMPARE(run.player.cuePointText()->textFontSize(), 130 * 0.13 * 0.8);
    }

    // The test video lasts 28 s by the catalogue; its last scoring window ends at 21.5 s and its
    // last cue point at 24 s. The learn video lasts 30 s, with its last cue point over at 21.5 s.
    void anEndBeforeTheLastCuePointIsAFailure_data()
    {
        QTest::addColumn<bool>("testMode");
        QTest::addColumn<double>("end"); // -1: the stream fails instead
        QTest::addColumn<QString>("sent");
        QTest::newRow("at the duration") << true << 28.0 << u"videoFinished"_s;
        QTest::newRow("within a second of it") << true << 27.1 << u"videoFinished"_s;
        QTest::newRow("short, after the last cue point") << true << 25.5 << u"videoFinished"_s;
        QTest::newRow("as the last cue point ends") << true << 24.0 << u"videoFinished"_s;
        QTest::newRow("before the last cue point ends")
            << true << 23.9 << u"videoFailed The video ends at 23.9 s of its 28.0 s."_s;
        QTest::newRow("in the scoring windows")
            << true << 20.0 << u"videoFailed The video ends at 20.0 s of its 28.0 s."_s;
        QTest::newRow("well before it")
            << true << 12.0 << u"videoFailed The video ends at 12.0 s of its 28.0 s."_s;
        QTest::newRow("the stream fails") << true << -1.0 << u"videoFailed Resource not found."_s;
        QTest::newRow("answers, short, after the last cue point") << false << 22.0 << u"videoFinished"_s;
        QTest::newRow("answers, in the scoring windows")
            << false << 21.0 << u"videoFailed The video ends at 21.0 s of its 30.0 s."_s;
    }
    void anEndBeforeTheLastCuePointIsAFailure()
    {
        QFETCH(bool, testMode);
        QFETCH(double, end);
        QFETCH(QString, sent);
        PlayerRun run(testMode);
        HPTVideo &test = *run.clip.link->testModeVideo;
        test.scoringHazards = {{18.76, 19.5, 20.0, 20.5, 21.0, 21.5, {}}};
        test.nonScoringHazards = {{22.0, 24.0, HPTVideoCuePoint::TYPE_BLUE_SQUARE, {}}};
        addLearnCuePoints(*run.clip.link->learnModeVideo);
        run.open();
        run.player.resumeVideo();
        run.sent.clear();
        if (end < 0) {
            emit run.stream->ioError(u"Resource not found."_s);
        } else {
            run.stream->position = end;
            emit run.stream->playStopped();
        }
        QCOMPARE(run.sent, QStringList{sent});
    }

    void disposeRemovesTheBarsAndReleasesTheSurface()
    {
        PlayerRun run(true);
        run.player.resumeVideo();
        run.open();
        QPointer<FakeVideoStream> stream = run.stream;
        run.player.dispose();
        QVERIFY(run.player.blackBars().isEmpty());
        QVERIFY(!run.player.flagBar());
        QVERIFY(stream->closed);
        emit stream->playStopped();
        emit stream->renderStateChanged();
        QCOMPARE(run.sent, QStringList{u"videoReadyToStart"_s});
        // Disposed, the surface is stopped: taps no longer reach a playing video.
        QCOMPARE(run.player.surface()->time(), 0.0);
    }
};

QTEST_GUILESS_MAIN(TestHPTVideoPlayer)
#include "tst_hptvideoplayer.moc"
