#pragma once

#include <QString>

// A tap on the playing video, with the playback position, in seconds, at the moment of the tap.
class HazardPerceptionVideoClickEvent
{
public:
    static const QString CLICK;

    HazardPerceptionVideoClickEvent(const QString &type, double location) : m_type(type), m_location(location)
    {}

    const QString &type() const { return m_type; }
    bool bubbles() const { return false; }
    double VideoPlaybackLocation() const { return m_location; }

private:
    QString m_type;
    double m_location;
};
