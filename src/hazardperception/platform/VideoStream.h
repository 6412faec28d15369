#pragma once

#include <QObject>
#include <QRectF>
#include <QSize>
#include <QUrl>

// One local progressive stream of a video file, opened by a stage, and the drawing target it is
// attached to: the stage's hardware video layer or a software video object at the very back of
// the stage. Its reports arrive in later turns of the event loop, never from inside a call.
class VideoStream : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // Detaches whatever stream the hardware layer showed and shows this one there.
    virtual void attachToHardwareSurface() = 0;
    // Puts a software video object of size 0 x 0 at the very back of the stage and shows this
    // stream on it.
    virtual void attachToSoftwareVideo() = 0;

    virtual void play(const QUrl &source) = 0;
    virtual void pause() = 0;
    virtual void resume() = 0;
    virtual void seek(double seconds) = 0;
    // Stops, releases the file and takes the stream off its drawing target; nothing is reported after.
    virtual void close() = 0;

    // The playback position in seconds.
    virtual double time() const = 0;
    // The playback position at the moment an input event with this timestamp (milliseconds, as
    // the platform stamps its input events) happened.
    virtual double timeAtEvent(quint64 eventTimestamp) const = 0;
    // The video's own size in pixels; empty until known.
    virtual QSize videoSize() const = 0;
    // Where the video is drawn on the stage, in pixels.
    virtual void setViewport(const QRectF &pixels) = 0;

signals:
    void playStarted();
    // Playback stopped at the end of the file.
    void playStopped();
    void metaDataReceived();
    // The hardware layer now draws the video at its size (videoSize()).
    void renderStateChanged();
    // The file cannot be played on: it is missing, unreadable or undecodable, its stream stands
    // still for good, or it ends short of its own length.
    void ioError(const QString &message);
};
