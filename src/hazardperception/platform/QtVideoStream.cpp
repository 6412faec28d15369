#include "QtVideoStream.h"

#include "QtVideoStage.h"
#include "SoftwareVideoItem.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QFileInfo>
#include <QMediaDevices>
#include <QQuickItem>
#include <QQuickWindow>
#include <QVideoFrame>
#include <QVideoSink>

#include <algorithm>
#include <chrono>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {
// An event older than this is taken to be stamped on another clock.
constexpr qint64 MAX_EVENT_AGE_MS = 2000;
constexpr int STALL_CHECK_MS = 400;
constexpr int MAX_STALL_CHECKS = 3;
constexpr int MAX_RELOADS = 2;
// The last pipeline gets longer, as a busy machine may take its time; then the stream has failed.
constexpr int LAST_PIPELINE_STALL_CHECKS = 25;
constexpr qint64 END_MARGIN_MS = 1000;

qint64 monotonicMSecs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// Input events are stamped in milliseconds of the system's monotonic clock (X, Wayland, Android
// and iOS all count from boot on it); X keeps only 32 bits, so the age is taken on 32 bits.
// 0 when the stamp is on some other clock, such as the synthetic one of QTest.
qint64 msecsSinceEvent(quint64 eventTimestamp)
{
    const quint32 age = quint32(quint64(monotonicMSecs())) - quint32(eventTimestamp);
    return age <= MAX_EVENT_AGE_MS ? qint64(age) : 0;
}
} // namespace

QtVideoStream::QtVideoStream(QtVideoStage *stage) : m_stage(stage), m_player(std::make_unique<QMediaPlayer>())
{
    // Without an output device the stream plays silently rather than failing for want of a sink.
    if (!QMediaDevices::defaultAudioOutput().isNull())
        m_player->setAudioOutput(new QAudioOutput(m_player.get()));
    connect(m_player.get(), &QMediaPlayer::mediaStatusChanged, this, &QtVideoStream::onMediaStatusChanged);
    connect(m_player.get(), &QMediaPlayer::playbackStateChanged, this, &QtVideoStream::updateAdvancing);
    connect(m_player.get(), &QMediaPlayer::errorOccurred, this,
            [this](QMediaPlayer::Error, const QString &message) { onError(message); });
    m_stallCheck.setSingleShot(true);
    m_stallCheck.setInterval(STALL_CHECK_MS);
    connect(&m_stallCheck, &QTimer::timeout, this, &QtVideoStream::onStallCheck);
}

QtVideoStream::~QtVideoStream()
{
    close();
}

void QtVideoStream::attachToHardwareSurface()
{
    if (!m_stage)
        return;
    m_hardwareLayer = m_stage->showOnHardwareLayer(m_player.get());
    if (m_hardwareLayer)
        // The video output takes each frame from the sink as it arrives, on the sink's thread.
        watchFrames(m_hardwareLayer->property("videoSink").value<QVideoSink *>(), Qt::DirectConnection);
}

void QtVideoStream::attachToSoftwareVideo()
{
    if (!m_stage)
        return;
    m_softwareVideo = m_stage->addSoftwareVideo();
    m_player->setVideoSink(m_softwareVideo->videoSink());
    // The software video object takes each frame on the interface thread, after it arrived.
    watchFrames(m_softwareVideo->videoSink(), Qt::AutoConnection);
}

void QtVideoStream::watchFrames(QVideoSink *sink, Qt::ConnectionType takenAs)
{
    for (const QMetaObject::Connection &connection : std::as_const(m_frameConnections))
        disconnect(connection);
    m_frameConnections.clear();
    if (!sink)
        return;
    m_frameConnections.append(connect(sink, &QVideoSink::videoFrameChanged, this, &QtVideoStream::onFrame));

    // A frame reaches the sink when the position passes its start; the window takes the newest
    // one that its video item holds at its next synchronisation, and shows it at the next swap.
    const std::shared_ptr<ScreenHistory> history = m_screenHistory;
    m_frameConnections.append(connect(
        sink, &QVideoSink::videoFrameChanged, sink,
        [history](const QVideoFrame &frame) {
            if (frame.isValid())
                history->heldStartUs = frame.startTime();
        },
        takenAs));
    QQuickWindow *window = m_stage ? m_stage->window() : nullptr;
    if (!window)
        return;
    m_frameConnections.append(connect(
        window, &QQuickWindow::afterSynchronizing, window,
        [history] { history->synchronisedStartUs = history->heldStartUs.load(); }, Qt::DirectConnection));
    m_frameConnections.append(connect(
        window, &QQuickWindow::frameSwapped, window,
        [history] {
            const qint64 start = history->synchronisedStartUs;
            if (start < 0)
                return;
            const qint64 now = monotonicMSecs();
            const QMutexLocker locker(&history->lock);
            QList<ScreenHistory::Shown> &shown = history->shown;
            if (!shown.isEmpty() && shown.last().startUs == start)
                return;
            shown.append({now, start});
            // A frame replaced before the oldest event that still counts is of no more use.
            while (shown.size() > 1 && shown[1].sinceMs <= now - MAX_EVENT_AGE_MS)
                shown.removeFirst();
        },
        Qt::DirectConnection));
}

void QtVideoStream::onFrame(const QVideoFrame &frame)
{
    if (!frame.isValid() || frame.size() == m_videoSize)
        return;
    m_videoSize = frame.size();
    // The size comes with the first frame, so that is when the metadata counts as arrived.
    if (!m_metaDataReported) {
        m_metaDataReported = true;
        emit metaDataReceived();
    }
    if (m_hardwareLayer)
        emit renderStateChanged();
}

void QtVideoStream::play(const QUrl &source)
{
    // No address: the file was not there to be found.
    if (source.isEmpty()) {
        reportFailure(u"The video file is missing."_s);
        return;
    }
    m_source = source;
    clearScreenHistory();
    m_playStartReported = false;
    m_reloads = 0;
    m_player->setSource(source);
    startPlaying();
}

void QtVideoStream::pause()
{
    m_wantsToPlay = false;
    m_stallCheck.stop();
    m_player->pause();
}

void QtVideoStream::resume()
{
    startPlaying();
}

void QtVideoStream::startPlaying()
{
    m_wantsToPlay = true;
    m_positionWhenAskedMs = m_player->position();
    m_stallChecks = 0;
    m_player->play();
    m_stallCheck.start();
}

void QtVideoStream::onStallCheck()
{
    if (!m_wantsToPlay || m_player->playbackState() != QMediaPlayer::PlayingState ||
        m_player->position() != m_positionWhenAskedMs)
        return;
    switch (m_player->mediaStatus()) {
    case QMediaPlayer::LoadingMedia:
        // A busy machine is still prerolling; that is no stall yet.
        m_stallCheck.start();
        return;
    case QMediaPlayer::LoadedMedia:
    case QMediaPlayer::BufferedMedia:
        break;
    default:
        return;
    }
    // Stalled: playing, yet unmoved. A pipeline that prerolled but never started stays loaded;
    // one that started while the machine was busy reports buffered media but never passes a frame
    // to its video sink. Pausing and playing again sets either going.
    if (++m_stallChecks <= (m_reloads < MAX_RELOADS ? MAX_STALL_CHECKS : LAST_PIPELINE_STALL_CHECKS)) {
        m_player->pause();
        m_player->play();
        m_stallCheck.start();
    } else if (m_reloads < MAX_RELOADS) {
        ++m_reloads;
        reload();
    } else {
        reportFailure(u"The video does not start."_s);
    }
}

void QtVideoStream::onError(const QString &message)
{
    // A file that is there and readable gets another pipeline; any other failure is the caller's.
    const QFileInfo file(m_source.toLocalFile());
    if (m_closed || m_reloads >= MAX_RELOADS || !m_source.isLocalFile() || !file.isFile() ||
        !file.isReadable()) {
        reportFailure(message);
        return;
    }
    m_failed = true;
    ++m_reloads;
    // Not from inside the failing player's own report.
    QMetaObject::invokeMethod(this, &QtVideoStream::reload, Qt::QueuedConnection);
}

void QtVideoStream::reportFailure(const QString &message)
{
    // Not from inside the player's own report: the owner may close the stream on hearing it.
    QMetaObject::invokeMethod(
        this,
        [this, message] {
            if (!m_closed)
                emit ioError(message);
        },
        Qt::QueuedConnection);
}

void QtVideoStream::reload()
{
    if (m_closed)
        return;
    const qint64 position = m_player->position();
    m_failed = false;
    m_player->setSource(QUrl());
    m_player->setSource(m_source);
    if (position > 0)
        m_player->setPosition(position);
    if (m_wantsToPlay)
        startPlaying();
    else
        m_player->pause();
}

void QtVideoStream::seek(double seconds)
{
    m_player->setPosition(qint64(std::llround(seconds * 1000)));
    if (m_advancingSinceMs >= 0)
        m_advancingSinceMs = monotonicMSecs();
}

void QtVideoStream::close()
{
    m_closed = true;
    m_wantsToPlay = false;
    m_stallCheck.stop();
    watchFrames(nullptr, Qt::DirectConnection);
    m_player->disconnect(this);
    m_player->stop();
    if (m_stage)
        m_stage->releaseHardwareLayer(m_player.get());
    m_hardwareLayer = nullptr;
    m_player->setVideoSink(nullptr);
    delete m_softwareVideo;
    m_player->setSource(QUrl());
    m_advancingSinceMs = -1;
    clearScreenHistory();
}

void QtVideoStream::clearScreenHistory()
{
    m_screenHistory->heldStartUs = -1;
    m_screenHistory->synchronisedStartUs = -1;
    const QMutexLocker locker(&m_screenHistory->lock);
    m_screenHistory->shown.clear();
}

double QtVideoStream::time() const
{
    return double(m_player->position()) / 1000.0;
}

double QtVideoStream::timeAtEvent(quint64 eventTimestamp) const
{
    // The frame that was on screen at the event: what the user saw as they tapped.
    const qint64 age = msecsSinceEvent(eventTimestamp);
    const qint64 at = monotonicMSecs() - age;
    {
        const QMutexLocker locker(&m_screenHistory->lock);
        const QList<ScreenHistory::Shown> &shown = m_screenHistory->shown;
        for (auto frame = shown.crbegin(); frame != shown.crend(); ++frame) {
            if (frame->sinceMs <= at)
                return double(frame->startUs) / 1e6;
        }
    }
    // No frame of this stream on screen yet, or a window that does not tell when it shows one:
    // the position then, as far as it has run at the playback rate since it last started to move.
    const double now = time();
    if (m_advancingSinceMs < 0)
        return now;
    const double behind = double(std::min(age, monotonicMSecs() - m_advancingSinceMs));
    return std::max(0.0, now - behind / 1000.0 * m_player->playbackRate());
}

void QtVideoStream::setViewport(const QRectF &pixels)
{
    QQuickItem *target = m_hardwareLayer ? m_hardwareLayer.data() : m_softwareVideo.data();
    if (!target)
        return;
    target->setPosition(pixels.topLeft());
    target->setSize(pixels.size());
}

void QtVideoStream::onMediaStatusChanged(QMediaPlayer::MediaStatus status)
{
    updateAdvancing();
    // A stall is looked for from the moment the pipeline reports it can run.
    if (m_wantsToPlay && (status == QMediaPlayer::LoadedMedia || status == QMediaPlayer::BufferedMedia) &&
        m_player->position() == m_positionWhenAskedMs)
        m_stallCheck.start();
    if (status == QMediaPlayer::BufferedMedia && !m_playStartReported &&
        m_player->playbackState() == QMediaPlayer::PlayingState) {
        m_playStartReported = true;
        emit playStarted();
    } else if (status == QMediaPlayer::EndOfMedia && !m_failed) {
        // A failing pipeline also ends its stream short of the end of the file, once its error
        // has begun a reload; a file cut short just ends there.
        const qint64 position = m_player->position();
        if (position >= m_player->duration() - END_MARGIN_MS)
            emit playStopped();
        else
            reportFailure(u"The video ends at %1 s of its %2 s."_s.arg(double(position) / 1000.0, 0, 'f', 1)
                              .arg(double(m_player->duration()) / 1000.0, 0, 'f', 1));
    }
}

void QtVideoStream::updateAdvancing()
{
    const QMediaPlayer::MediaStatus status = m_player->mediaStatus();
    const bool advancing = m_player->playbackState() == QMediaPlayer::PlayingState &&
                           (status == QMediaPlayer::BufferedMedia || status == QMediaPlayer::BufferingMedia);
    if (!advancing)
        m_advancingSinceMs = -1;
    else if (m_advancingSinceMs < 0)
        m_advancingSinceMs = monotonicMSecs();
}
