#pragma once

#include <QString>

// Playback reached the end of the file. The surface sends it and the player passes it on as it is.
class HazardPerceptionVideoPlaybackFinishedEvent
{
public:
    static const QString FINISHED;

    HazardPerceptionVideoPlaybackFinishedEvent(const QString &type, bool userClickedStop)
        : m_type(type), m_userClickedStop(userClickedStop)
    {}

    const QString &type() const { return m_type; }
    bool bubbles() const { return true; }
    bool UserClickedStop() const { return m_userClickedStop; }

private:
    QString m_type;
    bool m_userClickedStop;
};
