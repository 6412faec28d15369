#pragma once

#include <QString>

// The player has placed the video and built its strip and black bars: the screen may lift its curtain.
class HazardPerceptionVideoPlaybackReadyToStartEvent
{
public:
    static const QString READY_TO_START;

    explicit HazardPerceptionVideoPlaybackReadyToStartEvent(const QString &type) : m_type(type) {}

    const QString &type() const { return m_type; }
    bool bubbles() const { return true; }

private:
    QString m_type;
};
