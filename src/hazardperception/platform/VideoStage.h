#pragma once

#include "VideoStream.h"

#include <QObject>

#include <memory>

// The display that videos are drawn on: tells whether its hardware video layer can be used and
// opens streams on it.
class VideoStage : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // Asks for an availability report; it comes in a later turn of the event loop. The stage may
    // report again, unasked, when the availability changes.
    virtual void requestAvailabilityReport() = 0;
    // A new stream on a connection without a server (local progressive playback).
    virtual std::unique_ptr<VideoStream> openStream() = 0;

signals:
    void availabilityReported(bool hardwareLayerAvailable);
};
