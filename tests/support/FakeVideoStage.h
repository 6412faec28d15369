#pragma once

#include "FakeVideoStream.h"
#include "platform/VideoStage.h"

#include <QPointer>

// A stage that reports availability only when its test says so, and keeps a handle on every
// stream it opened (cleared when the stream is deleted).
class FakeVideoStage : public VideoStage
{
public:
    void requestAvailabilityReport() override { ++availabilityRequests; }
    std::unique_ptr<VideoStream> openStream() override
    {
        auto stream = std::make_unique<FakeVideoStream>();
        streams.append(stream.get());
        return stream;
    }

    void report(bool hardwareLayerAvailable) { emit availabilityReported(hardwareLayerAvailable); }
    FakeVideoStream *stream() const { return streams.isEmpty() ? nullptr : streams.last().data(); }

    int availabilityRequests = 0;
    QList<QPointer<FakeVideoStream>> streams;
};
