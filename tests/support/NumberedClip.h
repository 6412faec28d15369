#pragma once

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QRectF>
#include <QString>

// A generated clip whose every frame tells its own number: ten vertical stripes, each white for
// a 1 bit and dark grey for a 0 (so that black is no number), the least significant at the left.
// 25 frames a second and no B-frames, so frame n starts at n / 25 seconds on the stream's timeline.
// Its index comes first, as in the carried clips, so that the clip cut short still plays up to the cut.
namespace NumberedClip {
constexpr int FRAMES_PER_SECOND = 25;
constexpr int STRIPES = 10;
constexpr int WIDTH = 640;
constexpr int HEIGHT = 360;

// Renders the clip into the folder with the ffmpeg of the build; the file's path, or empty when
// ffmpeg failed.
inline QString make(const QString &folder, int seconds)
{
    using namespace Qt::StringLiterals;

    const QString path = QDir(folder).filePath(u"numbered-%1s.mp4"_s.arg(seconds));
    const QString frames = u"color=c=black:s=%1x%2:r=%3:d=%4,format=gray,"
                           "geq=lum='if(mod(floor(N/pow(2\\,floor(X/%5)))\\,2)\\,235\\,80)'"_s.arg(WIDTH)
                               .arg(HEIGHT)
                               .arg(FRAMES_PER_SECOND)
                               .arg(seconds)
                               .arg(WIDTH / STRIPES);
    QProcess ffmpeg;
    ffmpeg.start(QString::fromUtf8(HP_FFMPEG),
                 {u"-v"_s, u"error"_s, u"-y"_s, u"-f"_s, u"lavfi"_s, u"-i"_s, frames, u"-c:v"_s, u"libx264"_s,
                  u"-bf"_s, u"0"_s, u"-pix_fmt"_s, u"yuv420p"_s, u"-movflags"_s, u"+faststart"_s, path});
    if (!ffmpeg.waitForFinished(120000) || ffmpeg.exitStatus() != QProcess::NormalExit ||
        ffmpeg.exitCode() != 0)
        return QString();
    return path;
}

// The number of the frame drawn in the video's rectangle of the image; -1 where the stripes are
// not clearly grey or white (no video there).
inline int frameNumberIn(const QImage &image, const QRectF &video)
{
    int number = 0;
    const int y = int(video.y() + video.height() / 2);
    for (int bit = 0; bit < STRIPES; ++bit) {
        const int x = int(video.x() + (bit + 0.5) * video.width() / STRIPES);
        if (!image.valid(x, y))
            return -1;
        const int grey = qGray(image.pixel(x, y));
        if (grey > 170)
            number |= 1 << bit;
        else if (grey < 35 || grey > 125)
            return -1;
    }
    return number;
}
} // namespace NumberedClip
