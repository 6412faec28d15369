/*
 * Takes the video surface through its states on a fake stream: waiting for the stage, holding the
 * first frame, playing, paused, ended, failed and disposed. The stage's report() opens the stream;
 * the test then sets the stream's position or size and emits its signals by hand, while Reports
 * collects what the surface sends. Positions are noticed on a periodic tick, so a change that must
 * come is polled for with a long limit, and one that must not come is given a few ticks to show
 * up. Counters and lists on the fake stream tell which calls the surface made on it.
 */
#include "FakeVideoStage.h"
#include "components/StageVideoPlayer.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {
// How long the surface's next tick may take to come on a small machine busy with other work.
constexpr int TICK_LIMIT_MS = 30000;

const QString SOURCE = u"file:///videos/clip.mp4"_s;

// What the surface sent, in order.
struct Reports
{
    // The handlers write through this pointer, so an instance has to stay where it was built.
    // Create it before the step under test, or the signals of that step are missed.
    explicit Reports(StageVideoPlayer &surface)
    {
        QObject::connect(&surface, &StageVideoPlayer::timeChanged,
                         [this](const StageVideoPlayerTimeChangeEvent &e) {
                             // A failed check marks the test as failed but leaves only this
                             // handler, so the event is then also absent from the list.
                             QCOMPARE(e.type(), u"timeChanged"_s);
                             QVERIFY(!e.bubbles());
                             all.append(u"time "_s + QString::number(e.time()));
                         });
        QObject::connect(&surface, &StageVideoPlayer::renderComplete,
                         [this](const StageVideoPlayerRenderCompleteEvent &e) { all.append(e.type()); });
        QObject::connect(&surface, &StageVideoPlayer::videoFinished,
                         [this](const HazardPerceptionVideoPlaybackFinishedEvent &e) {
                             QVERIFY(e.bubbles());
                             // The stream ended by itself in these tests, so the event must not
                             // claim that the user stopped it.
                             QVERIFY(!e.UserClickedStop());
                             all.append(e.type());
                         });
        QObject::connect(&surface, &StageVideoPlayer::videoFailed,
                         [this](const HazardPerceptionVideoPlaybackFailedEvent &e) {
                             QVERIFY(e.bubbles());
                             all.append(e.type() + u' ' + e.reason());
                         });
        QObject::connect(&surface, &StageVideoPlayer::StageVideoPlayer_isVideoStartedbyUser_updated,
                         [this] { all.append(u"StageVideoPlayer_isVideoStartedbyUser_updated"_s); });
    }
    // All signals share one list, which lets a comparison check their order across kinds as well.
    QStringList all;
};

// Lets a few timer ticks pass.
void waitTicks(int ticks)
{
    // The extra half interval ends the wait between two ticks and not right on one: waitTicks(2)
    // lasts two and a half intervals. It suits checks that nothing happens; what must happen is
    // awaited with TICK_LIMIT_MS.
    QTest::qWait(ticks * StageVideoPlayer::TIMER_INTERVAL_MS + StageVideoPlayer::TIMER_INTERVAL_MS / 2);
}
} // namespace

// The video surface's state machine, on a stream that does what the test says.
class TestStageVideoPlayer : public QObject
{
    Q_OBJECT

private slots:
    void opensOnTheFirstAvailabilityReportOnly_data()
    {
        QTest::addColumn<bool>("hardware");
        QTest::newRow("hardware layer") << true;
        QTest::newRow("software video") << false;
    }
    void opensOnTheFirstAvailabilityReportOnly()
    {
        QFETCH(bool, hardware);
        FakeVideoStage stage;
        StageVideoPlayer surface(&stage, QRectF(0, 0, 800, 600), SOURCE, u"ios"_s);
        QCOMPARE(stage.availabilityRequests, 1);
        // The platform name is kept in upper case, whatever case was passed in.
        QCOMPARE(surface.Platform(), u"IOS"_s);
        QVERIFY(!stage.stream());
        QCOMPARE(surface.time(), 0.0);
        // With no stream open yet, neither call may fail or count as the user having started
        // playback.
        surface.pause();
        surface.seek(3);
        QVERIFY(!surface.isVideoStartedbyUser());

        stage.report(hardware);
        FakeVideoStream *stream = stage.stream();
        QVERIFY(stream);
        QCOMPARE(stream->target, hardware ? FakeVideoStream::Target::HardwareSurface
                                          : FakeVideoStream::Target::SoftwareVideo);
        QCOMPARE(stream->playedSource, QUrl(SOURCE));
        // The opposite answer comes second. It must neither open another stream nor move the first
        // one to the other target.
        stage.report(!hardware);
        QCOMPARE(stage.streams.size(), 1);
        QCOMPARE(stream->target, hardware ? FakeVideoStream::Target::HardwareSurface
                                          : FakeVideoStream::Target::SoftwareVideo);
    }

    void resumeBeforeTheStreamOpensPlaysFromTheStartWithoutAPause()
    {
        FakeVideoStage stage;
        StageVideoPlayer surface(&stage, QRectF(0, 0, 800, 600), SOURCE, QString());
        Reports reports(surface);
        // There is no stream to act on yet, so the surface can only remember that playback is
        // wanted.
        surface.resume();
        QVERIFY(surface.isVideoPlaying());
        QVERIFY(surface.isVideoStartedbyUser());

        stage.report(false);
        FakeVideoStream *stream = stage.stream();
        emit stream->playStarted();
        stream->size = QSize(1280, 720);
        emit stream->metaDataReceived();
        // Without the earlier resume() both signals would have paused the stream, as
        // withoutResumeTheFirstFrameIsHeld() shows. No resume is needed either, because opening
        // the stream already plays the source.
        QCOMPARE(stream->pauses, 0);
        QCOMPARE(stream->resumes, 0);
        QVERIFY(stream->seeks.isEmpty());

        stream->position = 0.48;
        QTRY_VERIFY_WITH_TIMEOUT(reports.all.contains(u"time 0.48"_s), TICK_LIMIT_MS);
        QCOMPARE(stream->pauses, 0);
        // The first entry comes from resume() itself. The software path lays the video out on
        // metadata, so renderComplete precedes the time that the next tick reports.
        QCOMPARE(reports.all, (QStringList{u"StageVideoPlayer_isVideoStartedbyUser_updated"_s,
                                           u"renderComplete"_s, u"time 0.48"_s}));
    }

    void withoutResumeTheFirstFrameIsHeld()
    {
        FakeVideoStage stage;
        StageVideoPlayer surface(&stage, QRectF(0, 0, 800, 600), SOURCE, QString());
        Reports reports(surface);
        stage.report(true);
        FakeVideoStream *stream = stage.stream();

        emit stream->playStarted();
        QCOMPARE(stream->pauses, 1);
        // Metadata pauses too, but only on its first arrival.
        emit stream->metaDataReceived();
        emit stream->metaDataReceived();
        // One pause from playStarted and one from the first metadata; the second metadata adds
        // none.
        QCOMPARE(stream->pauses, 2);

        // The stream crept on while loading: the next tick pauses it and puts it back to 0.
        stream->position = 0.08;
        QTRY_COMPARE_WITH_TIMEOUT(stream->seeks, QList<double>{0}, TICK_LIMIT_MS);
        QCOMPARE(stream->pauses, 3);
        QCOMPARE(surface.time(), 0.0);
        // Once it stands still at 0 nothing more happens.
        waitTicks(2);
        // The count is taken after two ticks instead of being fixed at 1, so another seek before
        // the stream settles is allowed. It must then stop growing, and each target must be 0.
        const qsizetype seeksWhenSettled = stream->seeks.size();
        waitTicks(2);
        QCOMPARE(stream->seeks.size(), seeksWhenSettled);
        QCOMPARE(stream->seeks, QList<double>(seeksWhenSettled, 0));
        QVERIFY(!surface.isVideoPlaying());
        // Holding the frame is silent. There is no renderComplete either, since the hardware path
        // waits for a render-state report and none was emitted.
        QVERIFY(reports.all.isEmpty());
    }

    void timeReportsWhilePlayingOnlyWhenThePositionMoved()
    {
        FakeVideoStage stage;
        StageVideoPlayer surface(&stage, QRectF(0, 0, 800, 600), SOURCE, QString());
        Reports reports(surface);
        stage.report(true);
        FakeVideoStream *stream = stage.stream();
        surface.resume();
        // With the stream already open, resume() is passed on to it, unlike a resume() made before
        // opening.
        QCOMPARE(stream->resumes, 1);
        // Drops the started-by-user signal that resume() has just sent.
        reports.all.clear();

        stream->position = 1.5;
        QTRY_COMPARE_WITH_TIMEOUT(reports.all, QStringList{u"time 1.5"_s}, TICK_LIMIT_MS);
        waitTicks(2);
        QCOMPARE(reports.all, QStringList{u"time 1.5"_s});

        // Paused, the position may still move (a stream settling after its pause), but nothing is
        // reported; and since the user started playback, it is not put back to 0.
        surface.pause();
        stream->position = 1.6;
        waitTicks(2);
        QCOMPARE(reports.all, QStringList{u"time 1.5"_s});
        QVERIFY(stream->seeks.isEmpty());

        // A seek reports its target at once, without waiting for a tick and even while paused, and
        // it does not start playback again.
        surface.seek(7.25);
        QCOMPARE(reports.all, (QStringList{u"time 1.5"_s, u"time 7.25"_s}));
        QCOMPARE(stream->seeks, QList<double>{7.25});
        QVERIFY(!surface.isVideoPlaying());
    }

    void seekBackAfterPausesOnAndroid_data()
    {
        QTest::addColumn<QString>("platform");
        QTest::addColumn<QList<double>>("seeksAfterResume");
        // Mixed case on purpose: the platform check must not depend on the spelling's case.
        QTest::newRow("android, any case") << u"Android"_s << QList<double>{2.0};
        QTest::newRow("ios") << u"IOS"_s << QList<double>{};
        QTest::newRow("neither") << QString() << QList<double>{};
    }
    void seekBackAfterPausesOnAndroid()
    {
        QFETCH(QString, platform);
        QFETCH(QList<double>, seeksAfterResume);
        FakeVideoStage stage;
        StageVideoPlayer surface(&stage, QRectF(0, 0, 800, 600), SOURCE, platform);
        stage.report(true);
        FakeVideoStream *stream = stage.stream();
        surface.resume();
        stream->position = 5;
        surface.pause();

        // A seek while paused moves the pause time, so resuming goes back to the target and not
        // to the old pause position.
        surface.seek(2);
        // Removes the seek to 2 made just above, so the list shows only what resume() adds. The
        // stream then drifts to 2.3; Android goes back to 2, not to 5 and not on from 2.3, while
        // the other platforms play on from where the stream stands.
        stream->seeks.clear();
        stream->position = 2.3;
        surface.resume();
        QCOMPARE(stream->seeks, seeksAfterResume);
        // One resume for the first start and one for this one; the seek back does not replace it.
        QCOMPARE(stream->resumes, 2);
    }

    void androidPauseGoesBackToThePausePosition()
    {
        FakeVideoStage stage;
        StageVideoPlayer surface(&stage, QRectF(0, 0, 800, 600), SOURCE, u"ANDROID"_s);
        stage.report(true);
        FakeVideoStream *stream = stage.stream();
        surface.resume();
        stream->position = 5;
        surface.pause();
        // The first pause only records 5 as the pause time. The second finds the stream at 5.2 and
        // seeks back to 5; if it recorded a new pause time instead, the drift would be kept.
        QVERIFY(stream->seeks.isEmpty());
        // Paused again from the paused state, the pause time stays where it was.
        stream->position = 5.2;
        surface.pause();
        QCOMPARE(stream->seeks, QList<double>{5});
    }

    void fitsTheVideoIntoTheArea_data()
    {
        QTest::addColumn<QRectF>("area");
        QTest::addColumn<QSize>("video");
        QTest::addColumn<QRectF>("expected");
        // The height is the limit: 500 * 640 / 480 is about 666.7 wide, which leaves 333.3, half
        // of it on each side.
        QTest::newRow("wider area: bars left and right")
            << QRectF(0, 0, 1000, 500) << QSize(640, 480) << QRectF(500.0 / 3, 0, 2000.0 / 3, 500);
        // The width is the limit: 800 * 720 / 1280 = 450 high, which leaves 150, so 75 above and
        // 75 below.
        QTest::newRow("taller area: bars above and below")
            << QRectF(0, 0, 800, 600) << QSize(1280, 720) << QRectF(0, 75, 800, 450);
        // Cut to whole pixels the area is 1280 by 720 and the video fills it. Uncut, its ratio of
        // about 1.776 against the video's 1.778 would leave thin bars. The offset of 10, 20 is
        // kept.
        QTest::newRow("same ratio fills, fractions of the area cut")
            << QRectF(10, 20, 1280.6, 720.9) << QSize(1280, 720) << QRectF(10, 20, 1280, 720);
    }
    void fitsTheVideoIntoTheArea()
    {
        QFETCH(QRectF, area);
        QFETCH(QSize, video);
        QFETCH(QRectF, expected);
        // Both targets must arrive at the same rectangle; they differ in which signal triggers the
        // layout and how often it is reported.
        for (const bool hardware : {false, true}) {
            FakeVideoStage stage;
            StageVideoPlayer surface(&stage, area, SOURCE, QString());
            Reports reports(surface);
            stage.report(hardware);
            FakeVideoStream *stream = stage.stream();
            stream->size = video;
            emit stream->metaDataReceived();
            // The hardware layer places the video on its render-state reports, every one of them.
            if (hardware) {
                QVERIFY(reports.all.isEmpty());
                emit stream->renderStateChanged();
                emit stream->renderStateChanged();
            }
            const QStringList expectedReports = hardware
                                                    ? QStringList{u"renderComplete"_s, u"renderComplete"_s}
                                                    : QStringList{u"renderComplete"_s};
            QCOMPARE(reports.all, expectedReports);
            // The surface's own rectangle and the one given to the stream must agree. QRectF
            // compares with a tolerance, so the thirds need not match to the last bit.
            QCOMPARE(surface.viewPortActualPixels(), expected);
            QCOMPARE(stream->viewport, expected);
        }
    }

    void theEndIsReportedAndLeavesThePlayingFlag()
    {
        FakeVideoStage stage;
        StageVideoPlayer surface(&stage, QRectF(0, 0, 800, 600), SOURCE, QString());
        Reports reports(surface);
        surface.resume();
        stage.report(true);
        reports.all.clear();
        emit stage.stream()->playStopped();
        QCOMPARE(reports.all, QStringList{u"videoFinished"_s});
        // The flag stays set after the end, so isVideoPlaying() cannot tell whether the clip is
        // still running; videoFinished has to be used for that.
        QVERIFY(surface.isVideoPlaying());
    }

    // A stream may give up in several ways in a row, and a late one after the end means nothing.
    void aFailureIsReportedOnceAndNotAfterTheEnd_data()
    {
        QTest::addColumn<bool>("endedFirst");
        QTest::newRow("before the end") << false;
        QTest::newRow("after the end") << true;
    }
    void aFailureIsReportedOnceAndNotAfterTheEnd()
    {
        QFETCH(bool, endedFirst);
        FakeVideoStage stage;
        StageVideoPlayer surface(&stage, QRectF(0, 0, 800, 600), SOURCE, QString());
        Reports reports(surface);
        surface.resume();
        stage.report(false);
        reports.all.clear();
        if (endedFirst)
            emit stage.stream()->playStopped();
        emit stage.stream()->ioError(u"Resource not found."_s);
        emit stage.stream()->ioError(u"Internal data stream error."_s);
        // Whichever comes first, the end or the first error, silences what follows, so both rows
        // finish with a single entry.
        QCOMPARE(reports.all,
                 QStringList{endedFirst ? u"videoFinished"_s : u"videoFailed Resource not found."_s});
        // No metadata arrived, so the video was never laid out.
        QVERIFY(surface.viewPortActualPixels().isEmpty());
    }

    void nothingIsSentAfterDispose()
    {
        FakeVideoStage stage;
        StageVideoPlayer surface(&stage, QRectF(0, 0, 800, 600), SOURCE, QString());
        Reports reports(surface);
        stage.report(true);
        surface.resume();
        // A QPointer turns null when its object is deleted, which lets the last check see the
        // release.
        QPointer<FakeVideoStream> stream = stage.stream();
        // Leaves a new position waiting: were the surface not disposed, its next tick would report
        // "time 3".
        stream->position = 3;
        reports.all.clear();

        surface.dispose();
        // The stream is closed at once but still exists, so the test can go on emitting its
        // signals as late arrivals.
        QVERIFY(stream->closed);
        // The stream's position is still 3, but a disposed surface no longer reads it.
        QCOMPARE(surface.time(), 0.0);
        emit stream->renderStateChanged();
        emit stream->playStopped();
        emit stream->ioError(u"Resource not found."_s);
        surface.seek(1);
        // A late availability report must not open a second stream.
        stage.report(true);
        QCOMPARE(stage.streams.size(), 1);
        waitTicks(1);
        QVERIFY(reports.all.isEmpty());
        // Released once control is back in the event loop.
        QTRY_VERIFY(stream.isNull());
    }
};

// No window or item is created, so a core application is enough. Its event loop is still needed
// for the ticks and for the delayed release of the stream.
QTEST_GUILESS_MAIN(TestStageVideoPlayer)
#include "tst_stagevideoplayer.moc"
