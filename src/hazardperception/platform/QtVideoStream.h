#pragma once

#include "VideoStream.h"

#include <QMediaPlayer>
#include <QPointer>
#include <QTimer>

#include <atomic>
#include <memory>

class QQuickItem;
class QVideoFrame;
class QVideoSink;
class QtVideoStage;
class SoftwareVideoItem;

// A stream over QMediaPlayer, drawn on its stage's VideoOutput layer or on a software video object.
// It works round two faults of Qt 6.4's GStreamer player: a pipeline that, asked to play while the
// machine or the interface thread was busy as it started, reports playing yet stands still where
// it was to start (loaded on its first frame, or buffered with no frame ever reaching the video
// sink); and a pipeline that fails while starting, with "Internal data stream error", when another is
// being torn down at the same moment.
class QtVideoStream : public VideoStream
{
    Q_OBJECT

public:
    explicit QtVideoStream(QtVideoStage *stage);
    ~QtVideoStream() override;

    void attachToHardwareSurface() override;
    void attachToSoftwareVideo() override;
    void play(const QUrl &source) override;
    void pause() override;
    void resume() override;
    void seek(double seconds) override;
    void close() override;
    double time() const override;
    double timeAtEvent(quint64 eventTimestamp) const override;
    QSize videoSize() const override { return m_videoSize; }
    void setViewport(const QRectF &pixels) override;

private:
    void watchFrames(QVideoSink *sink);
    void onFrame(const QVideoFrame &frame);
    void onMediaStatusChanged(QMediaPlayer::MediaStatus status);
    void onError(const QString &message);
    void reportFailure(const QString &message);
    void reload();
    void startPlaying();
    void onStallCheck();
    void updateAdvancing();

    QPointer<QtVideoStage> m_stage;
    std::unique_ptr<QMediaPlayer> m_player;
    QPointer<QQuickItem> m_hardwareLayer;
    QPointer<SoftwareVideoItem> m_softwareVideo;
    // How long frames take from reaching the video sink, as the position passes their start, to
    // being on screen. Measured on the threads that deliver frames and render the window, so it
    // is shared with them and held in atomics.
    struct PresentationDelay
    {
        std::atomic<qint64> arrivedMs{-1};
        std::atomic<qint64> synchronisedMs{-1};
        std::atomic<double> delayMs{-1};
    };
    std::shared_ptr<PresentationDelay> m_presentationDelay = std::make_shared<PresentationDelay>();
    QList<QMetaObject::Connection> m_frameConnections;
    QUrl m_source;
    QSize m_videoSize;
    bool m_playStartReported = false;
    bool m_metaDataReported = false;
    // Whether the owner last asked for playback (play or resume) rather than a pause.
    bool m_wantsToPlay = false;
    bool m_closed = false;
    // The pipeline failed and another is on its way.
    bool m_failed = false;
    int m_reloads = 0;
    // The position when playback was last asked for; a stalled pipeline does not move from it.
    qint64 m_positionWhenAskedMs = 0;
    // Restarts of a stalled pipeline since playback was last asked for; a reload follows when
    // they do not set it going, and a failure when the last pipeline does not go either.
    int m_stallChecks = 0;
    QTimer m_stallCheck;
    // Monotonic milliseconds since which the position has been running at the playback rate;
    // -1 while it stands still.
    qint64 m_advancingSinceMs = -1;
};
