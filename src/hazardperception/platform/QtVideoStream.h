#pragma once

#include "VideoStream.h"

#include <QMediaPlayer>
#include <QMutex>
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
    void watchFrames(QVideoSink *sink, Qt::ConnectionType takenAs);
    void onFrame(const QVideoFrame &frame);
    void onMediaStatusChanged(QMediaPlayer::MediaStatus status);
    void onError(const QString &message);
    void reportFailure(const QString &message);
    void reload();
    void startPlaying();
    void onStallCheck();
    void updateAdvancing();
    void clearScreenHistory();

    QPointer<QtVideoStage> m_stage;
    std::unique_ptr<QMediaPlayer> m_player;
    QPointer<QQuickItem> m_hardwareLayer;
    QPointer<SoftwareVideoItem> m_softwareVideo;
    // Which frame the screen showed when: each frame's start on the stream's timeline, with the
    // moment the window swapped it onto the screen, oldest first. Frames reach the sink and the
    // window on threads of their own, so this is shared with them, behind a lock.
    struct ScreenHistory
    {
        struct Shown
        {
            qint64 sinceMs;
            qint64 startUs;
        };
        // The newest frame the video item holds, and the one it held at the last synchronisation.
        std::atomic<qint64> heldStartUs{-1};
        std::atomic<qint64> synchronisedStartUs{-1};
        QMutex lock;
        QList<Shown> shown;
    };
    std::shared_ptr<ScreenHistory> m_screenHistory = std::make_shared<ScreenHistory>();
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
