#pragma once

#include "classes/objects/HPTVideo.h"

#include <QString>

// Where a video's carried files lie relative to the app's own folder. Kept apart from the
// application object so that the clip renderer lays the files out by the app's own rules.
class CarriedVideoFiles
{
public:
    CarriedVideoFiles() = delete;

    // The volume this build serves; the application object's VOLUME_NUMBER.
    static constexpr int VOLUME_NUMBER = 6;
    // Under the app's own folder; the downloads keep the same layout under the cache.
    static const QString VIDEO_FOLDER;

    // A name that stays inside the folder it is joined to: not empty, "." or "..", no separator.
    static bool isPlainFileName(const QString &name);
    static bool isDvsaIntroductionVideo(const HPTVideo &video);
    // "vol" + VOLUME_NUMBER + "/"; empty for the introduction video.
    static QString volumeSubFolder(const HPTVideo &video);

    // Each is empty where the metadata's file name is not a plain name.
    static QString videoRelativePath(const HPTVideo &video);
    static QString thumbnailRelativePath(const HPTVideo &video);
    // The thumbnail's name with its first ".png" made "_small.png".
    static QString smallThumbnailRelativePath(const HPTVideo &video);
};
