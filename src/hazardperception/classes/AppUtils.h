#pragma once

#include "classes/DALResult.h"
#include "classes/objects/CurrentlyShowingVideo.h"
#include "classes/objects/HPTVideoGroup.h"

#include <QFileInfoList>

class VELKHazardPerceptionVideoPlayerMobile2;

// Static helpers that reach the one application object and the parts of its catalogue in use.
class AppUtils
{
public:
    AppUtils() = delete;

    static VELKHazardPerceptionVideoPlayerMobile2 *Application();

    // Index 0 and index VOLUME_NUMBER of the catalogue; none while it holds fewer categories.
    static HPTVideoGroupPtr getVideoGroupForIntroduction();
    static HPTVideoGroupPtr getVideoGroupForCurrentVolume();

    static double getFooterBarHeight(double height) { return height * 2.0 / 3.0; }

    // The screen stays on while a video plays; then the device idles as it normally would.
    static void enableSystemKeepAwake();
    static void disableSystemKeepAwake();

    // Where the video files lie: carried in the app's own folder, or downloaded into the cache;
    // a carried file wins. Paths are empty where a metadata file name is not a plain name (empty,
    // "." or "..", or holding a separator), so such a name never reaches outside its folder.
    static bool isDvsaIntroductionVideo(const HPTVideo &video);
    static QString getVolumeSubFolder(const HPTVideo &video);
    static QString getEmbeddedVideoFilePath(const HPTVideo &video);
    static QString getDownloadedVideoFilePath(const HPTVideo &video);
    // The carried file if it exists, else the downloaded one if it exists, else empty.
    static QString getVideoFilePath(const HPTVideo &video);
    static bool isVideoFilePresent(const HPTVideo &video);
    // The file address of the video to play; empty when its file is missing.
    static QString getUrlForCurrentlyShowingVideo(const CurrentlyShowingVideo &selection);
    // Relative to the app's own folder; cached in the video.
    static QString getEmbeddedVideoThumbnailImageRelativeFilePath(HPTVideo &video);
    static QString getEmbeddedVideoThumbnailImageFilePath(HPTVideo &video);
    static QString getSmallEmbeddedVideoThumbnailImageRelativeFilePath(const HPTVideo &video);
    static QString getSmallEmbeddedVideoThumbnailImageFilePath(const HPTVideo &video);
    // Empty when the platform gives no absolute cache folder.
    static QString getDownloadFolder();
    // Everything under the download folder, each folder after its contents, so that deleting in
    // list order empties every folder before removing it. Links are listed, never followed; a
    // download folder that is, or lies under, a link lists nothing.
    static QFileInfoList getAllDownloadedFiles();
    // Deletes everything getAllDownloadedFiles lists, in that order; the first failure stops it.
    static DALResult<void> clearDownloadFolder();

    // The presence flags cover the introduction's learn videos and both videos of every clip of
    // the volume. A flag once set stays set until the reset.
    static void resetFilePresentFlags();
    static void loadFilePresentFlags();
    static bool areAllFilesPresent();
    // The introduction's learn videos, then each clip's test and learn video, in link order.
    static QList<HPTVideoPtr> getVideoListForCurrentVolume();

    // Copies the current user's last-attempt summaries from the database into the volume's clips.
    static DALResult<void> loadAttemptDataFromDatabaseForCurrentUser();

private:
    friend class VELKHazardPerceptionVideoPlayerMobile2;
    static void registerApplication(VELKHazardPerceptionVideoPlayerMobile2 *app);
    static void unregisterApplication(VELKHazardPerceptionVideoPlayerMobile2 *app);
};
