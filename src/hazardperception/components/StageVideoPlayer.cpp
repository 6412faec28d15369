#include "StageVideoPlayer.h"

#include "platform/VideoStage.h"
#include "platform/VideoStream.h"

#include <QTimer>
#include <QUrl>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {
const QString ANDROID_PLATFORM = u"ANDROID"_s;

// The largest rectangle of the video's aspect ratio inside the area, centred across the
// area's longer side.
QRectF fitIntoArea(const QSize &video, const QRectF &area)
{
    const double width = std::trunc(area.width());
    const double height = std::trunc(area.height());
    const double areaRatio = width / height;
    const double videoRatio = double(video.width()) / double(video.height());
    if (areaRatio > videoRatio) {
        const double fittedWidth = height * videoRatio;
        return {area.x() + (width - fittedWidth) / 2, area.y(), fittedWidth, height};
    }
    const double fittedHeight = width / videoRatio;
    return {area.x(), area.y() + (height - fittedHeight) / 2, width, fittedHeight};
}
} // namespace

StageVideoPlayer::StageVideoPlayer(VideoStage *stage, const QRectF &mustFitPixels, const QString &source,
                                   const QString &platform, QObject *parent)
    : QObject(parent), m_stage(stage), m_mustFitPixels(mustFitPixels), m_source(source),
      m_platform(platform.toUpper())
{
    if (!m_stage)
        return;
    connect(m_stage, &VideoStage::availabilityReported, this, &StageVideoPlayer::openStream);
    m_stage->requestAvailabilityReport();
}

StageVideoPlayer::~StageVideoPlayer()
{
    dispose();
}

double StageVideoPlayer::time() const
{
    return m_stream ? m_stream->time() : 0;
}

double StageVideoPlayer::timeAtEvent(quint64 eventTimestamp) const
{
    return m_stream ? m_stream->timeAtEvent(eventTimestamp) : 0;
}

void StageVideoPlayer::setIsVideoStartedbyUser(bool started)
{
    if (m_isVideoStartedbyUser == started)
        return;
    m_isVideoStartedbyUser = started;
    emit StageVideoPlayer_isVideoStartedbyUser_updated();
}

bool StageVideoPlayer::isAndroid() const
{
    return m_platform == ANDROID_PLATFORM;
}

void StageVideoPlayer::openStream(bool hardwareSurfaceAvailable)
{
    // Later reports keep the first stream, so that only one ever plays.
    if (m_stream || m_disposed || !m_stage)
        return;
    m_hardwareSurfaceAvailable = hardwareSurfaceAvailable;
    m_stream = m_stage->openStream();
    m_timer = std::make_unique<QTimer>();
    m_timer->setInterval(TIMER_INTERVAL_MS);
    // Each tick starts the next interval, so that a tick a busy interface thread delayed is not
    // followed at once by the next: a repeating timer would keep to its first schedule.
    m_timer->setSingleShot(true);
    connect(m_timer.get(), &QTimer::timeout, this, &StageVideoPlayer::onTimerTick);

    connect(m_stream.get(), &VideoStream::playStarted, this, &StageVideoPlayer::onPlayStarted);
    connect(m_stream.get(), &VideoStream::playStopped, this, [this] {
        m_ended = true;
        emit videoFinished(HazardPerceptionVideoPlaybackFinishedEvent(
            HazardPerceptionVideoPlaybackFinishedEvent::FINISHED, false));
    });
    connect(m_stream.get(), &VideoStream::metaDataReceived, this, &StageVideoPlayer::onMetaData);
    connect(m_stream.get(), &VideoStream::ioError, this, &StageVideoPlayer::onStreamFailed);
    if (m_hardwareSurfaceAvailable) {
        connect(m_stream.get(), &VideoStream::renderStateChanged, this, &StageVideoPlayer::placeVideo);
        m_stream->attachToHardwareSurface();
    } else {
        m_stream->attachToSoftwareVideo();
    }

    m_timer->start();
    m_stream->play(QUrl(m_source));
}

void StageVideoPlayer::onTimerTick()
{
    m_timer->start();
    const double now = time();
    if (now == m_lastReportedTime)
        return;
    m_lastReportedTime = now;
    if (!m_isVideoPlaying) {
        // Holding the first frame: the stream moved although nobody started it.
        pause();
        if (!m_isVideoStartedbyUser && m_stream)
            m_stream->seek(0);
        return;
    }
    emit timeChanged(StageVideoPlayerTimeChangeEvent(StageVideoPlayerTimeChangeEvent::TIME_CHANGED, now));
}

void StageVideoPlayer::onPlayStarted()
{
    if (!m_isVideoPlaying)
        pause();
}

void StageVideoPlayer::onMetaData()
{
    if (m_metaDataSeen)
        return;
    m_metaDataSeen = true;
    if (!m_isVideoPlaying)
        pause();
    if (!m_hardwareSurfaceAvailable)
        placeVideo();
}

void StageVideoPlayer::onStreamFailed(const QString &message)
{
    // A stream may fail in several ways at once; the first is the one told.
    if (m_ended)
        return;
    m_ended = true;
    emit videoFailed(
        HazardPerceptionVideoPlaybackFailedEvent(HazardPerceptionVideoPlaybackFailedEvent::FAILED, message));
}

void StageVideoPlayer::placeVideo()
{
    const QSize video = m_stream ? m_stream->videoSize() : QSize();
    if (video.isEmpty() || m_mustFitPixels.width() < 1 || m_mustFitPixels.height() < 1)
        return;
    m_viewPortActualPixels = fitIntoArea(video, m_mustFitPixels);
    m_stream->setViewport(m_viewPortActualPixels);
    emit renderComplete(
        StageVideoPlayerRenderCompleteEvent(StageVideoPlayerRenderCompleteEvent::RENDER_COMPLETE));
}

void StageVideoPlayer::resume()
{
    m_isVideoPlaying = true;
    setIsVideoStartedbyUser(true);
    if (!m_stream)
        return;
    if (isAndroid() && m_stream->time() > m_pauseTime)
        m_stream->seek(m_pauseTime);
    m_stream->resume();
}

void StageVideoPlayer::pause()
{
    if (!m_stream)
        return;
    m_stream->pause();
    if (m_isVideoPlaying)
        m_pauseTime = m_stream->time();
    m_isVideoPlaying = false;
    // Android's player runs on a little after a pause; it goes back to where it was paused.
    if (isAndroid() && m_stream->time() > m_pauseTime)
        m_stream->seek(m_pauseTime);
}

void StageVideoPlayer::seek(double time)
{
    if (!m_stream)
        return;
    m_stream->seek(time);
    if (!m_isVideoPlaying)
        m_pauseTime = time;
    setIsVideoStartedbyUser(true);
    emit timeChanged(StageVideoPlayerTimeChangeEvent(StageVideoPlayerTimeChangeEvent::TIME_CHANGED, time));
}

void StageVideoPlayer::dispose()
{
    if (m_disposed)
        return;
    m_disposed = true;
    if (m_stage)
        disconnect(m_stage, nullptr, this, nullptr);
    m_stage = nullptr;
    // Released later: dispose may be called from inside one of their own reports.
    if (m_stream) {
        m_stream->disconnect(this);
        m_stream->close();
        m_stream.release()->deleteLater();
    }
    if (m_timer) {
        m_timer->stop();
        m_timer.release()->deleteLater();
    }
}
