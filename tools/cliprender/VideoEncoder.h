#pragma once

#include <QByteArray>
#include <QImage>
#include <QProcess>
#include <QSize>
#include <QString>

#include <memory>

// Feeds frames to an ffmpeg process that encodes them as H.264 (yuv420p, 25 frames a second).
// ffmpeg writes to a temporary name; the file takes its own name only once it is complete.
class VideoEncoder
{
public:
    static constexpr int FRAMES_PER_SECOND = 25;

    VideoEncoder(const QString &ffmpeg, const QString &path, QSize frame);
    ~VideoEncoder();

    bool start();
    // frame: QImage::Format_RGB32 of the size given at construction.
    bool write(const QImage &frame);
    bool finish();
    const QString &error() const { return m_error; }

private:
    bool fail(const QString &what);

    QString m_ffmpeg;
    QString m_path;
    QString m_partPath;
    QSize m_frame;
    std::unique_ptr<QProcess> m_process;
    QByteArray m_packed;
    QString m_error;
};
