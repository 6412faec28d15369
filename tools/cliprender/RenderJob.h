#pragma once

#include <QPainter>
#include <QSize>
#include <QString>

#include <functional>

// One video to make: every frame of its duration, encoded into its file, and its two thumbnails
// drawn from one frame that shows what the video is about.
class RenderJob
{
public:
    using FramePainter = std::function<void(QPainter &, QSize, double)>;

    static constexpr QSize FRAME_SIZE{640, 360};
    static constexpr QSize THUMBNAIL_SIZE{320, 180};
    static constexpr QSize SMALL_THUMBNAIL_SIZE{160, 90};

    RenderJob(const QString &videoPath, const QString &thumbnailPath, const QString &smallThumbnailPath,
              double duration, double thumbnailTime, FramePainter paint);

    const QString &videoPath() const { return m_videoPath; }
    // Whole frames at 25 a second: the file is as long as the metadata says, to the nearest frame.
    int frameCount() const;
    // Empty on success, else what went wrong.
    QString run(const QString &ffmpeg) const;

private:
    QString saveThumbnails() const;

    QString m_videoPath;
    QString m_thumbnailPath;
    QString m_smallThumbnailPath;
    double m_duration;
    double m_thumbnailTime;
    FramePainter m_paint;
};
