#pragma once

#include <QString>

// The video surface has computed and applied the video's on-screen rectangle.
class StageVideoPlayerRenderCompleteEvent
{
public:
    static const QString RENDER_COMPLETE;

    explicit StageVideoPlayerRenderCompleteEvent(const QString &type) : m_type(type) {}

    const QString &type() const { return m_type; }
    bool bubbles() const { return false; }

private:
    QString m_type;
};
