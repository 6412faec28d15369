#pragma once

#include "classes/events/HazardPerceptionVideoPlaybackFailedEvent.h"
#include "classes/events/HazardPerceptionVideoPlaybackFinishedEvent.h"
#include "classes/events/StageVideoPlayerRenderCompleteEvent.h"
#include "classes/events/StageVideoPlayerTimeChangeEvent.h"

#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QString>

#include <memory>

class QTimer;
class VideoStage;
class VideoStream;

// The video surface: plays one video file behind the whole interface, fitted into the rectangle
// the player gives, and holds it on its first frame until a caller starts playback. It reports
// the position twice a second while playing, that the video has been placed, and the end, or
// once that the video cannot be played.
class StageVideoPlayer : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool isVideoStartedbyUser READ isVideoStartedbyUser WRITE setIsVideoStartedbyUser NOTIFY
                   StageVideoPlayer_isVideoStartedbyUser_updated)

public:
    static constexpr int TIMER_INTERVAL_MS = 500;

    // Nothing is opened until the stage first reports whether its hardware layer is available.
    StageVideoPlayer(VideoStage *stage, const QRectF &mustFitPixels, const QString &source,
                     const QString &platform, QObject *parent = nullptr);
    ~StageVideoPlayer() override;

    const QString &Source() const { return m_source; }
    const QString &Platform() const { return m_platform; }

    // The stream's position in seconds; 0 while there is no stream.
    double time() const;
    // The stream's position at the moment of the input event with this timestamp.
    double timeAtEvent(quint64 eventTimestamp) const;
    bool isVideoPlaying() const { return m_isVideoPlaying; }
    QRectF viewPortActualPixels() const { return m_viewPortActualPixels; }
    bool isVideoStartedbyUser() const { return m_isVideoStartedbyUser; }
    void setIsVideoStartedbyUser(bool started);
    bool isDisposed() const { return m_disposed; }

    void resume();
    void pause();
    void seek(double time);
    void dispose();

signals:
    void timeChanged(const StageVideoPlayerTimeChangeEvent &event);
    void renderComplete(const StageVideoPlayerRenderCompleteEvent &event);
    void videoFinished(const HazardPerceptionVideoPlaybackFinishedEvent &event);
    void videoFailed(const HazardPerceptionVideoPlaybackFailedEvent &event);
    void StageVideoPlayer_isVideoStartedbyUser_updated();

private:
    void openStream(bool hardwareSurfaceAvailable);
    void onTimerTick();
    void onPlayStarted();
    void onMetaData();
    void onStreamFailed(const QString &message);
    void placeVideo();
    bool isAndroid() const;

    QPointer<VideoStage> m_stage;
    QRectF m_mustFitPixels;
    QString m_source;
    QString m_platform;
    std::unique_ptr<VideoStream> m_stream;
    std::unique_ptr<QTimer> m_timer;
    QRectF m_viewPortActualPixels;
    bool m_hardwareSurfaceAvailable = false;
    bool m_isVideoPlaying = false;
    bool m_isVideoStartedbyUser = false;
    bool m_metaDataSeen = false;
    bool m_disposed = false;
    // The end or a failure was reported; a later failure report of the stream is not passed on.
    bool m_ended = false;
    double m_pauseTime = 0;
    double m_lastReportedTime = 0;
};
