#include "VideoEncoder.h"

#include <QFile>

VideoEncoder::VideoEncoder(const QString &ffmpeg, const QString &path, QSize frame)
    : m_ffmpeg(ffmpeg), m_path(path), m_partPath(path + QStringLiteral(".part")), m_frame(frame)
{}

VideoEncoder::~VideoEncoder()
{
    if (m_process && m_process->state() != QProcess::NotRunning) {
        m_process->kill();
        m_process->waitForFinished();
    }
    QFile::remove(m_partPath);
}

bool VideoEncoder::start()
{
    // RGB32 lies in memory as B, G, R, X on little-endian machines and X, R, G, B on big-endian ones.
    const QString input = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? QStringLiteral("bgr0") : QStringLiteral("0rgb");
    const QStringList arguments{
        QStringLiteral("-nostdin"), QStringLiteral("-hide_banner"), QStringLiteral("-loglevel"),
        QStringLiteral("error"), QStringLiteral("-y"), QStringLiteral("-filter_threads"), QStringLiteral("1"),
        QStringLiteral("-f"), QStringLiteral("rawvideo"), QStringLiteral("-pix_fmt"), input,
        QStringLiteral("-video_size"), QStringLiteral("%1x%2").arg(m_frame.width()).arg(m_frame.height()),
        QStringLiteral("-framerate"), QString::number(FRAMES_PER_SECOND), QStringLiteral("-i"),
        QStringLiteral("pipe:0"), QStringLiteral("-an"), QStringLiteral("-c:v"), QStringLiteral("libx264"),
        QStringLiteral("-preset"), QStringLiteral("veryfast"), QStringLiteral("-crf"), QStringLiteral("23"),
        QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p"),
        // A key frame every second keeps seeking in learn mode quick.
        QStringLiteral("-g"), QString::number(FRAMES_PER_SECOND), QStringLiteral("-aspect"),
        QStringLiteral("16:9"), QStringLiteral("-threads"), QStringLiteral("1"), QStringLiteral("-movflags"),
        QStringLiteral("+faststart"), QStringLiteral("-f"), QStringLiteral("mp4"), m_partPath};
    m_process = std::make_unique<QProcess>();
    m_process->start(m_ffmpeg, arguments);
    if (!m_process->waitForStarted())
        return fail(QStringLiteral("cannot start %1: %2").arg(m_ffmpeg, m_process->errorString()));
    return true;
}

bool VideoEncoder::write(const QImage &frame)
{
    const qint64 bytes = frame.sizeInBytes();
    if (m_process->write(reinterpret_cast<const char *>(frame.constBits()), bytes) != bytes)
        return fail(QStringLiteral("ffmpeg stopped taking frames"));
    // Let ffmpeg fall at most one frame behind, so that drawing and encoding overlap.
    while (m_process->bytesToWrite() > bytes) {
        if (!m_process->waitForBytesWritten(60000))
            return fail(QStringLiteral("ffmpeg stopped taking frames"));
    }
    return true;
}

bool VideoEncoder::finish()
{
    while (m_process->bytesToWrite() > 0) {
        if (!m_process->waitForBytesWritten(60000))
            return fail(QStringLiteral("ffmpeg stopped taking frames"));
    }
    m_process->closeWriteChannel();
    if (!m_process->waitForFinished(120000))
        return fail(QStringLiteral("ffmpeg did not finish"));
    if (m_process->exitStatus() != QProcess::NormalExit || m_process->exitCode() != 0)
        return fail(QStringLiteral("ffmpeg failed with exit code %1").arg(m_process->exitCode()));
    QFile::remove(m_path);
    if (!QFile::rename(m_partPath, m_path))
        return fail(QStringLiteral("cannot rename %1 to %2").arg(m_partPath, m_path));
    return true;
}

bool VideoEncoder::fail(const QString &what)
{
    const QString output =
        m_process ? QString::fromLocal8Bit(m_process->readAllStandardError()).trimmed() : QString();
    m_error = QStringLiteral("%1: %2").arg(m_path, what);
    if (!output.isEmpty())
        m_error += QStringLiteral("\n") + output;
    return false;
}
