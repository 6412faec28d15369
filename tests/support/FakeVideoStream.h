#pragma once

#include "platform/VideoStream.h"

#include <QList>

// A stream that does only what its test tells it: the position, the size and the reports are
// set by hand, and the calls made on it are noted.
class FakeVideoStream : public VideoStream
{
public:
    enum class Target
    {
        None,
        HardwareSurface,
        SoftwareVideo
    };

    void attachToHardwareSurface() override { target = Target::HardwareSurface; }
    void attachToSoftwareVideo() override { target = Target::SoftwareVideo; }
    void play(const QUrl &source) override { playedSource = source; }
    void pause() override { ++pauses; }
    void resume() override { ++resumes; }
    void seek(double seconds) override
    {
        seeks.append(seconds);
        position = seconds;
    }
    void close() override { closed = true; }
    double time() const override { return position; }
    double timeAtEvent(quint64 eventTimestamp) const override
    {
        eventTimestamps.append(eventTimestamp);
        return position;
    }
    QSize videoSize() const override { return size; }
    void setViewport(const QRectF &pixels) override { viewport = pixels; }

    Target target = Target::None;
    QUrl playedSource;
    int pauses = 0;
    int resumes = 0;
    QList<double> seeks;
    bool closed = false;
    double position = 0;
    QSize size;
    QRectF viewport;
    mutable QList<quint64> eventTimestamps;
};
