/*
 * Turns a paint callback into a video file and two PNG thumbnails. run starts the encoder, paints
 * and writes the frames one by one, finishes the encoder and only then saves the thumbnails. The
 * first step seen to fail ends the job, and its message is the return value.
 */
#include "RenderJob.h"

#include "VideoEncoder.h"

#include <QFile>
#include <QImage>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

RenderJob::RenderJob(const QString &videoPath, const QString &thumbnailPath,
                     const QString &smallThumbnailPath, double duration, double thumbnailTime,
                     FramePainter paint)
    : m_videoPath(videoPath), m_thumbnailPath(thumbnailPath), m_smallThumbnailPath(smallThumbnailPath),
      m_duration(duration), m_thumbnailTime(thumbnailTime), m_paint(std::move(paint))
{}

int RenderJob::frameCount() const
{
    return int(std::lround(m_duration * VideoEncoder::FRAMES_PER_SECOND));
}

QString RenderJob::run(const QString &ffmpeg) const
{
    VideoEncoder encoder(ffmpeg, m_videoPath, FRAME_SIZE);
    if (!encoder.start())
        return encoder.error();
    QImage image(FRAME_SIZE, QImage::Format_RGB32);
    for (int i = 0; i < frameCount(); ++i) {
        image.fill(Qt::black);
        QPainter painter(&image);
        // Time comes from the frame index, so no rounding error builds up. At 25 frames a second a
        // 10 s video paints its last frame at 9.96, before the end.
        m_paint(painter, FRAME_SIZE, double(i) / VideoEncoder::FRAMES_PER_SECOND);
        painter.end();
        if (!encoder.write(image))
            return encoder.error();
    }
    if (!encoder.finish())
        return encoder.error();
    return saveThumbnails();
}

QString RenderJob::saveThumbnails() const
{
    QImage image(FRAME_SIZE, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    m_paint(painter, FRAME_SIZE, std::clamp(m_thumbnailTime, 0.0, m_duration));
    painter.end();
    for (const auto &[path, size] : {std::pair{m_thumbnailPath, THUMBNAIL_SIZE},
                                     std::pair{m_smallThumbnailPath, SMALL_THUMBNAIL_SIZE}}) {
        const QString part = path + u".part"_s;
        if (!image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).save(part, "PNG"))
            return u"%1: cannot write the thumbnail"_s.arg(path);
        // QFile::rename does not overwrite, so an old thumbnail has to go first. Saving to the
        // .part file beforehand keeps a failed save from damaging it.
        QFile::remove(path);
        if (!QFile::rename(part, path))
            return u"cannot rename %1 to %2"_s.arg(part, path);
    }
    return {};
}
