#pragma once

#include <QString>

// The video surface's report of the playback position, in seconds.
class StageVideoPlayerTimeChangeEvent
{
public:
    static const QString TIME_CHANGED;

    StageVideoPlayerTimeChangeEvent(const QString &type, double time) : m_type(type), m_time(time) {}

    const QString &type() const { return m_type; }
    bool bubbles() const { return false; }
    double time() const { return m_time; }

private:
    QString m_type;
    double m_time;
};
