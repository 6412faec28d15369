#include "VideoEncoder.h"

#include <QFile>

using namespace Qt::StringLiterals;

VideoEncoder::VideoEncoder(const QString &ffmpeg, const QString &path, QSize frame)
    : m_ffmpeg(ffmpeg), m_path(path), m_partPath(path + u".part"_s), m_frame(frame)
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
    // Packed B, G, R bytes: ffmpeg turns those into yuv420p by a direct path, twice as fast as from
    // four bytes a pixel, and the pipe carries a quarter less.
    const QStringList arguments{
        u"-nostdin"_s, u"-hide_banner"_s, u"-loglevel"_s, u"error"_s, u"-y"_s, u"-filter_threads"_s, u"1"_s,
        u"-f"_s, u"rawvideo"_s, u"-pix_fmt"_s, u"bgr24"_s, u"-video_size"_s,
        u"%1x%2"_s.arg(m_frame.width()).arg(m_frame.height()), u"-framerate"_s,
        QString::number(FRAMES_PER_SECOND), u"-i"_s, u"pipe:0"_s, u"-an"_s, u"-c:v"_s, u"libx264"_s,
        // superfast with veryfast's macroblock tree and no B-frames: half the work of veryfast for
        // a third more bytes, where superfast alone gives two thirds more.
        u"-preset"_s, u"superfast"_s, u"-x264-params"_s, u"mbtree=1:rc-lookahead=10:bframes=0"_s, u"-crf"_s,
        u"23"_s, u"-pix_fmt"_s, u"yuv420p"_s,
        // A key frame every second keeps seeking in learn mode quick.
        u"-g"_s, QString::number(FRAMES_PER_SECOND), u"-aspect"_s, u"16:9"_s, u"-threads"_s, u"1"_s,
        u"-movflags"_s, u"+faststart"_s, u"-f"_s, u"mp4"_s, m_partPath};
    m_process = std::make_unique<QProcess>();
    m_process->start(m_ffmpeg, arguments);
    if (!m_process->waitForStarted())
        return fail(u"cannot start %1: %2"_s.arg(m_ffmpeg, m_process->errorString()));
    return true;
}

bool VideoEncoder::write(const QImage &frame)
{
    // One write of the whole frame: the pipe then takes it in as few calls as it can.
    const qint64 line = qint64(frame.width()) * 3;
    const qint64 bytes = line * frame.height();
    m_packed.resize(bytes);
    char *out = m_packed.data();
    for (int y = 0; y < frame.height(); ++y) {
        const auto *in = reinterpret_cast<const QRgb *>(frame.constScanLine(y));
        for (int x = 0; x < frame.width(); ++x, out += 3) {
            out[0] = char(qBlue(in[x]));
            out[1] = char(qGreen(in[x]));
            out[2] = char(qRed(in[x]));
        }
    }
    if (m_process->write(m_packed) != bytes)
        return fail(u"ffmpeg stopped taking frames"_s);
    // Let ffmpeg fall at most one frame behind, so that drawing and encoding overlap.
    while (m_process->bytesToWrite() > bytes) {
        if (!m_process->waitForBytesWritten(60000))
            return fail(u"ffmpeg stopped taking frames"_s);
    }
    return true;
}

bool VideoEncoder::finish()
{
    while (m_process->bytesToWrite() > 0) {
        if (!m_process->waitForBytesWritten(60000))
            return fail(u"ffmpeg stopped taking frames"_s);
    }
    m_process->closeWriteChannel();
    if (!m_process->waitForFinished(120000))
        return fail(u"ffmpeg did not finish"_s);
    if (m_process->exitStatus() != QProcess::NormalExit || m_process->exitCode() != 0)
        return fail(u"ffmpeg failed with exit code %1"_s.arg(m_process->exitCode()));
    QFile::remove(m_path);
    if (!QFile::rename(m_partPath, m_path))
        return fail(u"cannot rename %1 to %2"_s.arg(m_partPath, m_path));
    return true;
}

bool VideoEncoder::fail(const QString &what)
{
    const QString output =
        m_process ? QString::fromLocal8Bit(m_process->readAllStandardError()).trimmed() : QString();
    m_error = u"%1: %2"_s.arg(m_path, what);
    if (!output.isEmpty())
        m_error += u"\n"_s + output;
    return false;
}
