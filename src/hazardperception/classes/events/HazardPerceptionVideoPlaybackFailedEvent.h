#pragma once

#include <QString>

// The video cannot be played on: its file is missing, unreadable or undecodable, its stream
// stands still, or it ends well short of its length. The surface sends it, and the player passes
// it on along with its own finding of an end that comes too soon.
class HazardPerceptionVideoPlaybackFailedEvent
{
public:
    static const QString FAILED;

    HazardPerceptionVideoPlaybackFailedEvent(const QString &type, const QString &reason)
        : m_type(type), m_reason(reason)
    {}

    const QString &type() const { return m_type; }
    bool bubbles() const { return true; }
    // What went wrong, in the platform's words or the player's.
    const QString &reason() const { return m_reason; }

private:
    QString m_type;
    QString m_reason;
};
