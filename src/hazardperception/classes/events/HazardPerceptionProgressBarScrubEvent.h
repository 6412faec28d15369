#pragma once

#include <QString>

// A press, tap or drag on the progress bar asking to move playback to a location, in seconds.
class HazardPerceptionProgressBarScrubEvent
{
public:
    static const QString SCRUB;

    HazardPerceptionProgressBarScrubEvent(const QString &type, double location)
        : m_type(type), m_location(location)
    {}

    const QString &type() const { return m_type; }
    bool bubbles() const { return false; }
    double VideoPlaybackLocation() const { return m_location; }

private:
    QString m_type;
    double m_location;
};
