/*
 * Builds the relative paths of a video and its thumbnails from metadata names. Each path passes
 * through carriedRelativePath(), which joins folder, volume folder and name, or gives an empty
 * text for a name that is not plain.
 */
#include "CarriedVideoFiles.h"

using namespace Qt::StringLiterals;

const QString CarriedVideoFiles::VIDEO_FOLDER = u"assets/videos/"_s;

namespace {
QString carriedRelativePath(const HPTVideo &video, const QString &fileName)
{
    return CarriedVideoFiles::isPlainFileName(fileName)
               ? CarriedVideoFiles::VIDEO_FOLDER + CarriedVideoFiles::volumeSubFolder(video) + fileName
               : QString();
}
} // namespace

bool CarriedVideoFiles::isPlainFileName(const QString &name)
{
    return !name.isEmpty() && name != u"." && name != u".." && !name.contains(u'/') &&
           !name.contains(u'\\') && !name.contains(QChar(u'\0'));
}

// The display name decides, and the comparison is case-sensitive.
bool CarriedVideoFiles::isDvsaIntroductionVideo(const HPTVideo &video)
{
    return video.displayName.contains(u"Introduction");
}

QString CarriedVideoFiles::volumeSubFolder(const HPTVideo &video)
{
    if (isDvsaIntroductionVideo(video))
        return {};
    // With VOLUME_NUMBER 6 this gives "vol6/".
    return u"vol"_s + QString::number(VOLUME_NUMBER) + u'/';
}

QString CarriedVideoFiles::videoRelativePath(const HPTVideo &video)
{
    return carriedRelativePath(video, video.filenameWithExtButNoPath);
}

QString CarriedVideoFiles::thumbnailRelativePath(const HPTVideo &video)
{
    return carriedRelativePath(video, video.thumbnailImageFilenameWithExtButNoPath);
}

QString CarriedVideoFiles::smallThumbnailRelativePath(const HPTVideo &video)
{
    QString name = video.thumbnailImageFilenameWithExtButNoPath;
    const qsizetype png = name.indexOf(u".png");
    // "clip.png" becomes "clip_small.png"; a name without ".png" stays as it is, so the path is
    // then that of the full-size thumbnail.
    if (png >= 0)
        name.replace(png, 4, u"_small.png"_s);
    return carriedRelativePath(video, name);
}
