/*
 * Finds the video and thumbnail files of the app, either carried in its own folder or downloaded
 * to the cache, and tracks which videos are present. The functions reach the folders, video
 * groups, device and database through one registered application pointer; until it is set, lookups
 * give null or empty results and the attempt loading gives an error. Path lookups test the disk on
 * each call, while the isFilePresent flags hold the last answer. After files are deleted, the
 * flags therefore need a reset before they are loaded again.
 */
#include "AppUtils.h"

#include "VELKHazardPerceptionVideoPlayerMobile2.h"
#include "classes/CarriedVideoFiles.h"
#include "classes/DAL.h"
#include "platform/FileLocations.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include <filesystem>
#include <system_error>

using namespace Qt::StringLiterals;

namespace {
// Not owned: registerApplication sets it and unregisterApplication clears it, so the application
// object has to unregister before it is destroyed.
VELKHazardPerceptionVideoPlayerMobile2 *g_application = nullptr;

// Gives null when the groups are not loaded or the list is too short, so callers test the pointer
// instead of the index.
HPTVideoGroupPtr groupAt(qsizetype index)
{
    if (!g_application || index >= g_application->videoGroups().size())
        return nullptr;
    return g_application->videoGroups().at(index);
}

QString inAppFolder(const QString &relativePath)
{
    // An empty relative path stays empty; joined to the app folder it would name the folder itself
    // and look like a found file.
    if (relativePath.isEmpty() || !g_application)
        return {};
    return QDir(g_application->fileLocations().appFolder()).filePath(relativePath);
}

// Lists depth first, with a folder's contents ahead of the folder: a folder a holding b.mp4 gives
// a/b.mp4, then a. clearDownloadFolder relies on this order, because a folder can only be removed
// once it is empty.
void listUnder(const QString &folder, QFileInfoList &entries)
{
    // Hidden and system entries, which include broken links, are listed too; one left out would
    // keep its folder from being emptied.
    const QFileInfoList children = QDir(folder).entryInfoList(
        QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Unsorted);
    for (const QFileInfo &child : children) {
        // A link is removed as a link: what it points at may lie outside the cache.
        if (child.isDir() && !child.isSymLink())
            listUnder(child.filePath(), entries);
        entries.append(child);
    }
}

// The download folder and every folder between it and the cache are real folders (or not there
// yet): deleting under a link, or trusting a file through one, could reach outside the cache.
bool isDownloadFolderSafe()
{
    if (!g_application)
        return false;
    const QString cache = g_application->fileLocations().cacheFolder();
    const QString folder = AppUtils::getDownloadFolder();
    if (folder.isEmpty())
        return false;
    // Climbs one parent at a time. With cache /data/cache and folder /data/cache/app/videos it
    // tests videos, app and then cache itself for being a link before it stops. The length test
    // ends the climb at the root, whose parent is again the root.
    for (QString path = QDir::cleanPath(folder);; path = QFileInfo(path).path()) {
        if (QFileInfo(path).isSymLink())
            return false;
        if (path == QDir::cleanPath(cache) || path.size() <= 1)
            return true;
    }
}

void loadFlag(const HPTVideoPtr &video)
{
    // Only ever turns a flag on, and skips the disk for videos already flagged. A file deleted
    // since then stays flagged until resetFilePresentFlags has run.
    if (video && !video->isFilePresent)
        video->isFilePresent = AppUtils::isVideoFilePresent(*video);
}

// The introduction's learn videos, then the volume's test and learn videos.
template<typename Visit> void forEachStoredVideo(Visit visit)
{
    if (const HPTVideoGroupPtr introduction = AppUtils::getVideoGroupForIntroduction()) {
        for (const HPTVideoLinkPtr &link : std::as_const(introduction->videoLinks))
            visit(link->learnModeVideo);
    }
    if (const HPTVideoGroupPtr volume = AppUtils::getVideoGroupForCurrentVolume()) {
        for (const HPTVideoLinkPtr &link : std::as_const(volume->videoLinks)) {
            visit(link->testModeVideo);
            visit(link->learnModeVideo);
        }
    }
}
} // namespace

VELKHazardPerceptionVideoPlayerMobile2 *AppUtils::Application()
{
    return g_application;
}

HPTVideoGroupPtr AppUtils::getVideoGroupForIntroduction()
{
    return groupAt(0);
}

HPTVideoGroupPtr AppUtils::getVideoGroupForCurrentVolume()
{
    // Group 0 is the introduction, so a volume's number serves directly as its index.
    return groupAt(VELKHazardPerceptionVideoPlayerMobile2::VOLUME_NUMBER);
}

void AppUtils::registerApplication(VELKHazardPerceptionVideoPlayerMobile2 *app)
{
    Q_ASSERT_X(!g_application, "AppUtils", "there is exactly one application object");
    g_application = app;
}

void AppUtils::unregisterApplication(VELKHazardPerceptionVideoPlayerMobile2 *app)
{
    // Compared first, so that an object which is not the registered one cannot clear the pointer.
    if (g_application == app)
        g_application = nullptr;
}

bool AppUtils::isDvsaIntroductionVideo(const HPTVideo &video)
{
    return CarriedVideoFiles::isDvsaIntroductionVideo(video);
}

QString AppUtils::getVolumeSubFolder(const HPTVideo &video)
{
    return CarriedVideoFiles::volumeSubFolder(video);
}

QString AppUtils::getEmbeddedVideoFilePath(const HPTVideo &video)
{
    return inAppFolder(CarriedVideoFiles::videoRelativePath(video));
}

QString AppUtils::getDownloadedVideoFilePath(const HPTVideo &video)
{
    const QString folder = getDownloadFolder();
    if (!CarriedVideoFiles::isPlainFileName(video.filenameWithExtButNoPath) || folder.isEmpty())
        return {};
    // No separator is added between the two parts, so a subfolder that is not empty has to end in
    // its own slash.
    return QDir(folder).filePath(getVolumeSubFolder(video) + video.filenameWithExtButNoPath);
}

QString AppUtils::getVideoFilePath(const HPTVideo &video)
{
    // The carried copy wins over a download of the same video.
    if (const QString carried = getEmbeddedVideoFilePath(video);
        !carried.isEmpty() && QFileInfo(carried).isFile())
        return carried;
    // A download is trusted only as a plain file in a plain folder: a link there is not ours.
    const QString downloaded = getDownloadedVideoFilePath(video);
    const QFileInfo file(downloaded);
    // isFile() follows links and is true for a link to a file, hence the separate link test.
    if (!downloaded.isEmpty() && file.isFile() && !file.isSymLink() && isDownloadFolderSafe())
        return downloaded;
    return {};
}

bool AppUtils::isVideoFilePresent(const HPTVideo &video)
{
    return !getVideoFilePath(video).isEmpty();
}

QString AppUtils::getUrlForCurrentlyShowingVideo(const CurrentlyShowingVideo &selection)
{
    const HPTVideoPtr video = selection.currentlyShowingVideo();
    const QString path = video ? getVideoFilePath(*video) : QString();
    return path.isEmpty() ? QString() : QUrl::fromLocalFile(path).toString();
}

QString AppUtils::getEmbeddedVideoThumbnailImageRelativeFilePath(HPTVideo &video)
{
    // The path is worked out once and kept in the video, which is why the parameter is not const.
    if (video.thumbnailImageRelativeFilePath.isEmpty())
        video.thumbnailImageRelativeFilePath = CarriedVideoFiles::thumbnailRelativePath(video);
    return video.thumbnailImageRelativeFilePath;
}

QString AppUtils::getEmbeddedVideoThumbnailImageFilePath(HPTVideo &video)
{
    return inAppFolder(getEmbeddedVideoThumbnailImageRelativeFilePath(video));
}

QString AppUtils::getSmallEmbeddedVideoThumbnailImageRelativeFilePath(const HPTVideo &video)
{
    return CarriedVideoFiles::smallThumbnailRelativePath(video);
}

QString AppUtils::getSmallEmbeddedVideoThumbnailImageFilePath(const HPTVideo &video)
{
    return inAppFolder(getSmallEmbeddedVideoThumbnailImageRelativeFilePath(video));
}

QString AppUtils::getDownloadFolder()
{
    if (!g_application)
        return {};
    const FileLocations &locations = g_application->fileLocations();
    // No cache folder must not become a folder relative to wherever the app happens to run.
    if (!QDir::isAbsolutePath(locations.cacheFolder()) ||
        !CarriedVideoFiles::isPlainFileName(locations.applicationId()))
        return {};
    return QDir(locations.cacheFolder())
        .filePath(locations.applicationId() + u'/' + CarriedVideoFiles::VIDEO_FOLDER);
}

QFileInfoList AppUtils::getAllDownloadedFiles()
{
    QFileInfoList entries;
    const QString folder = getDownloadFolder();
    if (isDownloadFolderSafe() && QFileInfo(folder).isDir())
        listUnder(folder, entries);
    return entries;
}

DALResult<void> AppUtils::clearDownloadFolder()
{
    const QString folder = getDownloadFolder();
    if (folder.isEmpty())
        return DALError{u"The device has no cache folder for the video files"_s};
    if (!isDownloadFolderSafe())
        return DALError{u"The download folder "_s + folder + u" lies under a link; nothing was deleted"_s};
    // The list is complete before the first deletion. The first failure ends the run, leaving
    // earlier entries deleted and later ones in place; the download folder itself is not in the
    // list and stays.
    for (const QFileInfo &entry : getAllDownloadedFiles()) {
        // Removes a file, a link (never what it points at) or a folder emptied just before.
        std::error_code error;
        std::filesystem::remove(std::filesystem::path(QFile::encodeName(entry.filePath()).toStdString()),
                                error);
        if (error)
            return DALError{QString::fromLocal8Bit(error.message()) + u": "_s + entry.filePath()};
    }
    return {};
}

void AppUtils::resetFilePresentFlags()
{
    forEachStoredVideo([](const HPTVideoPtr &video) {
        if (video)
            video->isFilePresent = false;
    });
}

void AppUtils::enableSystemKeepAwake()
{
    if (g_application)
        g_application->device().setKeepAwake(true);
}

void AppUtils::disableSystemKeepAwake()
{
    if (g_application)
        g_application->device().setKeepAwake(false);
}

void AppUtils::loadFilePresentFlags()
{
    if (!g_application || g_application->videoGroups().isEmpty())
        return;
    forEachStoredVideo(loadFlag);
}

bool AppUtils::areAllFilesPresent()
{
    bool all = true;
    // Reads the flags, not the disk, so loadFilePresentFlags has to run first. A null video counts
    // as missing, and with no groups loaded nothing is visited and the answer is true.
    forEachStoredVideo([&all](const HPTVideoPtr &video) { all = all && video && video->isFilePresent; });
    return all;
}

QList<HPTVideoPtr> AppUtils::getVideoListForCurrentVolume()
{
    QList<HPTVideoPtr> videos;
    // The introduction's learn videos come first, then each link's test and learn video in turn.
    // Nulls are dropped, but a video reached twice is listed twice.
    forEachStoredVideo([&videos](const HPTVideoPtr &video) {
        if (video)
            videos.append(video);
    });
    return videos;
}

DALResult<void> AppUtils::loadAttemptDataFromDatabaseForCurrentUser()
{
    if (!g_application)
        return DALError{u"The application has not started"_s};
    const User2 *user = g_application->currentUser();
    if (!user)
        return DALError{u"There is no current user"_s};
    const HPTVideoGroupPtr volume = getVideoGroupForCurrentVolume();
    if (!volume)
        return {};
    for (const HPTVideoLinkPtr &link : std::as_const(volume->videoLinks)) {
        if (!link->testModeVideo)
            continue;
        DALResult<QList<QVariantMap>> rows =
            g_application->dal().getUserVideo(user->id(), link->testModeVideo->id);
        // A failed query stops the loop; links read before it keep their new details.
        if (!rows)
            return DALError{rows.error()};
        // Only the first row is used, and a video without rows leaves its link unchanged.
        if (!rows->isEmpty())
            link->readLastAttemptDetailsFromSQL(rows->first());
    }
    return {};
}
