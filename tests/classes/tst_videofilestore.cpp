/*
 * Checks how AppUtils turns a catalogue entry into a file on disk, and how the last attempts
 * stored in the database reach the clips. A file is looked for first in the app's own folder and
 * then in the download folder under the cache, and links and odd names must not lead outside
 * either. init builds an introduction and a volume of two clips and hands them to the app, and the
 * tests then create real files and ask AppUtils about them. AppUtils works on the app's current
 * catalogue, file locations and user, so these have to be set before it is called. The attempt
 * tests first feed a row straight to a link, then go through the database.
 */
#include "StoreFixture.h"

#include "classes/AppUtils.h"
#include "classes/DateUtils.h"
#include "classes/objects/User2.h"

#include <QSet>
#include <QTest>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace {
// Creates missing parent folders first, because QFile::open does not. Gives false if the path is a
// folder, which namesThatAreNotPlainNeverResolve relies on.
bool touch(const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write("video") == 5;
}

// Unlike the practice clip, its path has no folder below assets/videos, so it is expected directly
// in the video folder.
HPTVideoPtr introductionVideo()
{
    auto video = std::make_shared<HPTVideo>();
    video->id = 1;
    video->displayName = video->name = u"DVSA Introduction"_s;
    video->filePath = u"assets/videos/DVSA_Introduction_2015_09.mp4"_s;
    video->filenameWithExtButNoPath = HPTVideo::getFilenameFromURL(video->filePath);
    return video;
}
} // namespace

// Where the catalogue's video files are found, which count as present, what the download
// folder holds, and how the database's summaries reach the clips.
class TestVideoFileStore : public QObject
{
    Q_OBJECT

    QTemporaryDir appFolder;
    // Made anew by init. appFolder lives as long as the test object and is emptied instead.
    std::unique_ptr<StoreFixture> store;
    HPTVideoPtr introduction;
    HPTVideoGroupPtr volume;

    // Expected path of a file that comes with the app. It is spelled out here without AppUtils, so
    // the two can be compared.
    QString carried(const QString &relative) const { return appFolder.filePath(relative); }
    // Expected path below the cache folder. An empty argument gives the download folder itself,
    // with a slash at the end.
    QString downloaded(const QString &relative) const
    {
        return QDir(store->cacheFolder())
            .filePath(u"uk.example.hazardperception/assets/videos/"_s + relative);
    }
    // The test-mode clip of the first link. It returns a reference to the shared object, so
    // changes made through it are seen by the catalogue; volume must be set first.
    HPTVideo &practice() const { return *volume->videoLinks.at(0)->testModeVideo; }

private slots:
    void init()
    {
        // removeRecursively deletes the folder itself too, so it has to be made again before the
        // fixture gets its path.
        QVERIFY(QDir(appFolder.path()).removeRecursively() && QDir().mkpath(appFolder.path()));
        store = std::make_unique<StoreFixture>(appFolder.path());
        introduction = introductionVideo();
        auto introGroup = std::make_shared<HPTVideoGroup>();
        auto introLink = std::make_shared<HPTVideoLink>();
        // Just the learn-mode side is set, so the introduction appears once in the list of videos,
        // where a practice link appears twice.
        introLink->learnModeVideo = introduction;
        introGroup->videos = {introduction};
        introGroup->videoLinks = {introLink};
        volume = makeVolume({1, 1});
        // The HD folder is in the catalogue path only. On disk the clip is expected under vol6/.
        practice().filePath = u"assets/videos/HD/clip1_test.mp4"_s;
        store->app->setVideoGroups(makeCatalogue(introGroup, volume));
    }
    void cleanup() { store.reset(); }

    void pathsOfCarriedAndDownloadedFiles()
    {
        // The sub folder is either empty or ends in a slash, so it can be put straight in front of
        // a file name.
        QCOMPARE(AppUtils::getVolumeSubFolder(*introduction), QString());
        QCOMPARE(AppUtils::getEmbeddedVideoFilePath(*introduction),
                 carried(u"assets/videos/DVSA_Introduction_2015_09.mp4"_s));
        QCOMPARE(AppUtils::getDownloadedVideoFilePath(*introduction),
                 downloaded(u"DVSA_Introduction_2015_09.mp4"_s));
        QCOMPARE(AppUtils::getVolumeSubFolder(practice()), u"vol6/"_s);
        QCOMPARE(AppUtils::getEmbeddedVideoFilePath(practice()),
                 carried(u"assets/videos/vol6/clip1_test.mp4"_s));
        QCOMPARE(AppUtils::getDownloadedVideoFilePath(practice()), downloaded(u"vol6/clip1_test.mp4"_s));
        // Both sides are cleaned so that a slash at the end makes no difference.
        QCOMPARE(QDir::cleanPath(AppUtils::getDownloadFolder()), QDir::cleanPath(downloaded({})));
    }

    void carriedFileWinsOverDownloaded()
    {
        const QString embedded = AppUtils::getEmbeddedVideoFilePath(practice());
        const QString download = AppUtils::getDownloadedVideoFilePath(practice());
        // Neither file exists yet, so the result is an empty path and not a guess at where the
        // file would be.
        QCOMPARE(AppUtils::getVideoFilePath(practice()), QString());
        QVERIFY(!AppUtils::isVideoFilePresent(practice()));
        QVERIFY(touch(download));
        QCOMPARE(AppUtils::getVideoFilePath(practice()), download);
        // The download is still there, so this shows the order of preference and not merely which
        // file exists.
        QVERIFY(touch(embedded));
        QCOMPARE(AppUtils::getVideoFilePath(practice()), embedded);
        QVERIFY(AppUtils::isVideoFilePresent(practice()));

        // The learn-mode clip exists as a download only. The two URLs below therefore differ both
        // in mode and in the folder they come from.
        QVERIFY(touch(AppUtils::getDownloadedVideoFilePath(*volume->videoLinks.at(0)->learnModeVideo)));
        CurrentlyShowingVideo selection;
        selection.videoLink = volume->videoLinks.at(0);
        selection.isTestMode = true;
        QCOMPARE(AppUtils::getUrlForCurrentlyShowingVideo(selection),
                 QUrl::fromLocalFile(embedded).toString());
        selection.isTestMode = false;
        QCOMPARE(AppUtils::getUrlForCurrentlyShowingVideo(selection),
                 QUrl::fromLocalFile(downloaded(u"vol6/clip1_learn.mp4"_s)).toString());
    }

    void namesThatAreNotPlainNeverResolve_data()
    {
        QTest::addColumn<QString>("url");
        QTest::newRow("empty") << u"assets/videos/HD/"_s;
        QTest::newRow("dot") << u"assets/videos/HD/."_s;
        QTest::newRow("dot dot") << u"assets/videos/HD/.."_s;
        // A backslash separates folders on Windows but is an ordinary character in a name
        // elsewhere; the name is refused either way.
        QTest::newRow("backslashes") << u"assets/videos/HD/..\\..\\..\\secret.mp4"_s;
        // The literal keeps its full length, so the NUL and the text after it are part of the
        // string.
        QTest::newRow("nul") << u"assets/videos/HD/clip\0.mp4"_s;
    }
    void namesThatAreNotPlainNeverResolve()
    {
        QFETCH(QString, url);
        HPTVideo &video = practice();
        video.filenameWithExtButNoPath = HPTVideo::getFilenameFromURL(url);
        // The thumbnail name is used to build paths as well, so it is put through the same cases.
        video.thumbnailImageFilenameWithExtButNoPath = video.filenameWithExtButNoPath;
        // What a plain join would reach, made to exist; the system reads a name only up to a NUL.
        const QString reached = u"vol6/"_s + video.filenameWithExtButNoPath.section(QChar(u'\0'), 0, 0);
        // Made first, so that the rows whose name stands for a folder find it in place. touch
        // fails on a folder, and the exists check below accepts that.
        QVERIFY(QDir().mkpath(carried(u"assets/videos/vol6"_s)) && QDir().mkpath(downloaded(u"vol6"_s)));
        for (const QString &path : {carried(u"assets/videos/"_s + reached), downloaded(reached)})
            QVERIFY(touch(path) || QFileInfo::exists(path));

        QCOMPARE(AppUtils::getEmbeddedVideoFilePath(video), QString());
        QCOMPARE(AppUtils::getDownloadedVideoFilePath(video), QString());
        QCOMPARE(AppUtils::getVideoFilePath(video), QString());
        QVERIFY(!AppUtils::isVideoFilePresent(video));
        QCOMPARE(AppUtils::getEmbeddedVideoThumbnailImageFilePath(video), QString());
        QCOMPARE(AppUtils::getSmallEmbeddedVideoThumbnailImageFilePath(video), QString());
    }

    void thumbnails()
    {
        HPTVideo &video = practice();
        video.thumbnailImageFilenameWithExtButNoPath = u"clip.png.png"_s;
        QCOMPARE(AppUtils::getEmbeddedVideoThumbnailImageRelativeFilePath(video),
                 u"assets/videos/vol6/clip.png.png"_s);
        QCOMPARE(AppUtils::getEmbeddedVideoThumbnailImageFilePath(video),
                 carried(u"assets/videos/vol6/clip.png.png"_s));
        // The suffix goes before the first extension and not the last: clip.png.png becomes
        // clip_small.png.png.
        QCOMPARE(AppUtils::getSmallEmbeddedVideoThumbnailImageRelativeFilePath(video),
                 u"assets/videos/vol6/clip_small.png.png"_s);
        QCOMPARE(AppUtils::getSmallEmbeddedVideoThumbnailImageFilePath(video),
                 carried(u"assets/videos/vol6/clip_small.png.png"_s));
        // The relative path is worked out once and kept; the small one is not.
        video.thumbnailImageFilenameWithExtButNoPath = u"other.png"_s;
        QCOMPARE(AppUtils::getEmbeddedVideoThumbnailImageRelativeFilePath(video),
                 u"assets/videos/vol6/clip.png.png"_s);
        QCOMPARE(AppUtils::getSmallEmbeddedVideoThumbnailImageRelativeFilePath(video),
                 u"assets/videos/vol6/other_small.png"_s);
    }

    void presenceFlagsStaySetUntilReset()
    {
        // The introduction comes first, then the test-mode and learn-mode clip of each link: 1 + 2
        // * 2 = 5.
        const QList<HPTVideoPtr> videos = AppUtils::getVideoListForCurrentVolume();
        QCOMPARE(videos.size(), 5);
        QCOMPARE(videos.at(0), introduction);
        QCOMPARE(videos.at(1), volume->videoLinks.at(0)->testModeVideo);
        QCOMPARE(videos.at(2), volume->videoLinks.at(0)->learnModeVideo);
        QCOMPARE(videos.at(4), volume->videoLinks.at(1)->learnModeVideo);
        for (const HPTVideoPtr &video : videos)
            QVERIFY(touch(AppUtils::getDownloadedVideoFilePath(*video)));

        AppUtils::loadFilePresentFlags();
        QVERIFY(AppUtils::areAllFilesPresent());
        QVERIFY(QFile::remove(AppUtils::getDownloadedVideoFilePath(*videos.at(3))));
        // Loading again only turns flags on. The file just removed still counts as present until
        // the flags are reset, so a caller that deletes files has to reset before loading.
        AppUtils::loadFilePresentFlags();
        QVERIFY(AppUtils::areAllFilesPresent());
        AppUtils::resetFilePresentFlags();
        AppUtils::loadFilePresentFlags();
        QVERIFY(!AppUtils::areAllFilesPresent());
        // Index 3 is the test-mode clip of the second link, whose file was removed; its learn-mode
        // partner at index 4 still has one.
        QVERIFY(!videos.at(3)->isFilePresent);
        QVERIFY(videos.at(4)->isFilePresent);

        AppUtils::resetFilePresentFlags();
        // With an empty catalogue there is nothing to look up, so the flag stays off although the
        // file of this clip is still on disk. The local list keeps the clip alive.
        store->app->setVideoGroups({});
        AppUtils::loadFilePresentFlags();
        QVERIFY(!videos.at(4)->isFilePresent);
    }

    void downloadListingPutsEachFolderAfterItsContents()
    {
        // A download folder that does not exist yet gives an empty list.
        QVERIFY(AppUtils::getAllDownloadedFiles().isEmpty());
        QTemporaryDir outside;
        QVERIFY(touch(outside.filePath(u"keep.mp4"_s)));
        QVERIFY(touch(downloaded(u"vol6/a.mp4"_s)));
        QVERIFY(touch(downloaded(u"vol6/b.mp4"_s)));
        QVERIFY(touch(downloaded(u"vol6/more/c.mp4"_s)));
        QVERIFY(touch(downloaded(u"top.mp4"_s)));
        // A link to a folder with a file in it. The link itself must be listed, but keep.mp4
        // behind it must not.
        QVERIFY(QFile::link(outside.path(), downloaded(u"link"_s)));

        const QFileInfoList entries = AppUtils::getAllDownloadedFiles();
        QStringList paths;
        for (const QFileInfo &entry : entries)
            paths.append(entry.filePath());
        const QSet<QString> expected{
            downloaded(u"vol6/a.mp4"_s), downloaded(u"vol6/b.mp4"_s), downloaded(u"vol6/more/c.mp4"_s),
            downloaded(u"vol6/more"_s),  downloaded(u"vol6"_s),       downloaded(u"top.mp4"_s),
            downloaded(u"link"_s)};
        QCOMPARE(QSet<QString>(paths.cbegin(), paths.cend()), expected);
        // The sets above hide duplicates, so the sizes are compared as well.
        QCOMPARE(paths.size(), expected.size());
        // Nothing listed after a folder may lie inside it. The slash is added before comparing so
        // that a folder name does not match a neighbour that merely starts with the same letters.
        for (const QString &path : std::as_const(paths)) {
            for (qsizetype i = paths.indexOf(path) + 1; i < paths.size(); ++i)
                QVERIFY2(!paths.at(i).startsWith(path + u'/'), qPrintable(paths.at(i) + u" after "_s + path));
        }

        // Deleting in list order empties the folder and leaves what the link points at alone.
        for (const QFileInfo &entry : entries)
            QVERIFY(entry.isDir() && !entry.isSymLink() ? QDir().rmdir(entry.filePath())
                                                        : QFile::remove(entry.filePath()));
        // rmdir refuses a folder that still has entries, so the loop above succeeds only if
        // contents come first. isDir follows links, which is why a link has to be told apart and
        // removed as a file.
        QVERIFY(QDir(downloaded({})).isEmpty());
        QVERIFY(QFile::exists(outside.filePath(u"keep.mp4"_s)));
    }

    // Clearing may remove a link found inside the download folder, but must refuse to work if the
    // folder, or a parent below the cache folder, is itself a link.
    void clearingStaysInsideTheDownloadFolder_data()
    {
        QTest::addColumn<QString>("linked"); // the folder that is a link; "": none
        QTest::newRow("plain folders, a link inside") << QString();
        QTest::newRow("the download folder is a link") << u"uk.example.hazardperception/assets/videos"_s;
        QTest::newRow("a parent is a link") << u"uk.example.hazardperception"_s;
    }
    void clearingStaysInsideTheDownloadFolder()
    {
        QFETCH(QString, linked);
        QTemporaryDir outside;
        QVERIFY(touch(outside.filePath(u"keep.mp4"_s)));
        const QString real = outside.filePath(u"real"_s);
        // The link has to be in place before any download is written, so that touch goes through
        // it and the files end up in the real folder outside.
        if (!linked.isEmpty()) {
            const QString link = QDir(store->cacheFolder()).filePath(linked);
            QVERIFY(QDir().mkpath(QFileInfo(link).path()) && QDir().mkpath(real));
            QVERIFY(QFile::link(real, link));
        }
        QVERIFY(touch(downloaded(u"vol6/a.mp4"_s)));
        // QFile::link does not create parent folders. It relies on the touch before it having made
        // the download folder.
        QVERIFY(QFile::link(outside.path(), downloaded(u"outside"_s)));

        const DALResult<void> cleared = AppUtils::clearDownloadFolder();
        // Checked before the rows part ways, because the file outside must survive whether
        // clearing works or is refused.
        QVERIFY(QFile::exists(outside.filePath(u"keep.mp4"_s)));
        if (linked.isEmpty()) {
            QVERIFY2(cleared, qPrintable(cleared.error()));
            QVERIFY(QDir(downloaded({})).isEmpty());
            return;
        }
        // Under a link nothing is deleted, nothing listed, and nothing there counts as a download.
        QVERIFY(!cleared);
        QVERIFY(cleared.error().contains(u"link"));
        QVERIFY(AppUtils::getAllDownloadedFiles().isEmpty());
        // Still reachable through the link, so the empty listing above is a refusal and not the
        // result of a deletion.
        QVERIFY(QFile::exists(downloaded(u"vol6/a.mp4"_s)));
        // No carried copy exists, so only the download could make the introduction present, and
        // behind a link it does not count.
        QVERIFY(touch(downloaded(u"DVSA_Introduction_2015_09.mp4"_s)));
        QVERIFY(!AppUtils::isVideoFilePresent(*introduction));
    }

    void aLinkPosingAsAVideoIsNotPresent()
    {
        QTemporaryDir outside;
        QVERIFY(touch(outside.filePath(u"video.mp4"_s)));
        // QFile::link needs the folder to exist already.
        QVERIFY(QDir().mkpath(downloaded({})));
        QVERIFY(
            QFile::link(outside.filePath(u"video.mp4"_s), downloaded(u"DVSA_Introduction_2015_09.mp4"_s)));
        QVERIFY(!AppUtils::isVideoFilePresent(*introduction));
        // Removes the link and not its target. An ordinary file of the same name then counts, so
        // it was the link that was refused.
        QVERIFY(QFile::remove(downloaded(u"DVSA_Introduction_2015_09.mp4"_s)));
        QVERIFY(touch(downloaded(u"DVSA_Introduction_2015_09.mp4"_s)));
        QVERIFY(AppUtils::isVideoFilePresent(*introduction));
    }

    // A relative path would depend on the working directory of the process, so it is treated like
    // a missing one: no folder, no path, no files, and clearing reports failure.
    void noCacheFolderIsNoDownloadFolder_data()
    {
        QTest::addColumn<QString>("cache");
        QTest::newRow("empty") << QString();
        QTest::newRow("relative") << u"cache"_s;
    }
    void noCacheFolderIsNoDownloadFolder()
    {
        QFETCH(QString, cache);
        store->app->setFileLocations(std::make_shared<FileLocations>(
            appFolder.path(), store->privateFolder(), cache, u"uk.example.hazardperception"_s));
        QCOMPARE(AppUtils::getDownloadFolder(), QString());
        QCOMPARE(AppUtils::getDownloadedVideoFilePath(*introduction), QString());
        QVERIFY(AppUtils::getAllDownloadedFiles().isEmpty());
        QVERIFY(!AppUtils::clearDownloadFolder());
    }

    void readLastAttemptDetailsFromSQL_data()
    {
        QTest::addColumn<QString>("clicks");
        QTest::addColumn<int>("score");
        QTest::addColumn<int>("date");
        QTest::addColumn<QStringList>("taps");
        QTest::addColumn<bool>("attempted");
        QTest::addColumn<int>("hasCheated");
        QTest::newRow("taps") << u"19.05,19.548,20"_s << 4 << 1425564429
                              << QStringList{u"19.05"_s, u"19.548"_s, u"20"_s} << true << 0;
        // Splitting an empty text normally gives one empty entry, but here no taps must give an
        // empty list.
        QTest::newRow("no taps") << QString() << 0 << 1425564429 << QStringList() << true << 0;
        // Date 0 is what marks a clip as never attempted. Score and taps are still copied, so they
        // can't be used to tell.
        QTest::newRow("never attempted whatever the score")
            << u"1"_s << 5 << 0 << QStringList{u"1"_s} << false << 0;
        QTest::newRow("voided") << u"1,2,3"_s << 0 << 1425564429 << QStringList{u"1"_s, u"2"_s, u"3"_s}
                                << true << 1;
    }
    void readLastAttemptDetailsFromSQL()
    {
        QFETCH(QString, clicks);
        QFETCH(int, score);
        QFETCH(int, date);
        QFETCH(QStringList, taps);
        QFETCH(bool, attempted);
        QFETCH(int, hasCheated);
        HPTVideoLink &link = *volume->videoLinks.at(0);
        // Starts as the opposite of the expected value, so the check fails if the row's flag is
        // not copied.
        link.testModeVideo->lastHasCheated = !hasCheated;
        link.testModeVideo->lastAttemptDate = QDateTime::fromSecsSinceEpoch(1000000, Qt::UTC);
        // A separate marker date that reading the row must leave alone. It also shows that
        // hasBeenAttempted ignores the learn-mode date: with date 0 the answer is false although
        // this one is set.
        link.learnModeVideo->lastAttemptDate = QDateTime::fromSecsSinceEpoch(77, Qt::UTC);
        QVERIFY(link.hasBeenAttempted());

        // SQLite gives the flag back as the number it stores.
        link.readLastAttemptDetailsFromSQL({{u"lastClicks"_s, clicks},
                                            {u"lastScore"_s, score},
                                            {u"lastHasCheated"_s, hasCheated},
                                            {u"lastAttemptDate"_s, date}});
        QCOMPARE(link.hasBeenAttempted(), attempted);
        QCOMPARE(link.testModeVideo->lastHasCheated, bool(hasCheated));
        QCOMPARE(link.testModeVideo->lastAttemptDate, DateUtils::intToDateTime(date));
        QCOMPARE(link.learnModeVideo->lastAttemptDate, QDateTime::fromSecsSinceEpoch(77, Qt::UTC));
        // Score and taps go to both clips of the link, while the date goes to the test-mode clip
        // only.
        QCOMPARE(link.testModeVideo->lastScore, score);
        QCOMPARE(link.learnModeVideo->lastScore, score);
        QCOMPARE(link.testModeVideo->previousAttemptClicks, taps);
        QCOMPARE(link.learnModeVideo->previousAttemptClicks, taps);
        // The two lists must be independent, so adding a tap on one side can't show up on the
        // other.
        link.learnModeVideo->previousAttemptClicks.append(u"99"_s);
        QCOMPARE(link.testModeVideo->previousAttemptClicks, taps);
    }

    void loadAttemptDataForTheCurrentUser()
    {
        // Asked before a user is set, so this has to be the first step of the test.
        QCOMPARE(AppUtils::loadAttemptDataFromDatabaseForCurrentUser().error(),
                 u"There is no current user"_s);
        // The app's own folder here has no database; use the carried one.
        store->restart();
        // The catalogue is set again after the restart, this time with an empty introduction
        // group.
        store->app->setVideoGroups(makeCatalogue(std::make_shared<HPTVideoGroup>(), volume));
        const User2Ptr user = User2::create(-1, {}, {}, u"local_user"_s, {}, -1, {}, *volume).value();
        store->app->setCurrentUser(user);
        // A clip added after the user was made has no row and keeps its values.
        const HPTVideoGroupPtr later = makeVolume({1}, 500);
        volume->videoLinks.append(later->videoLinks.first());
        // A marker value: it must still be 3 after loading, which shows that a clip without a row
        // is skipped and not reset.
        later->videoLinks.first()->testModeVideo->lastScore = 3;

        QVERIFY(store->dal().insertVideoAttempt(user->id(), practice().id, 4, u"2.5,3"_s, false,
                                                DateUtils::intToDateTime(1425564429)));
        QVERIFY(AppUtils::loadAttemptDataFromDatabaseForCurrentUser());
        QCOMPARE(practice().lastScore, 4);
        QCOMPARE(DateUtils::dateTimeToInt(practice().lastAttemptDate), 1425564429);
        // The stored text "2.5,3" arrives as two taps, and on the learn-mode clip too, although
        // the attempt was stored under the id of the test-mode one.
        QCOMPARE(volume->videoLinks.at(0)->learnModeVideo->previousAttemptClicks,
                 (QStringList{u"2.5"_s, u"3"_s}));
        // This clip was in the volume when the user was created but has no attempt, so it must
        // stay unattempted after loading.
        QVERIFY(!volume->videoLinks.at(1)->hasBeenAttempted());
        QCOMPARE(later->videoLinks.first()->testModeVideo->lastScore, 3);
        QVERIFY(!practice().lastHasCheated);

        // A later attempt that was voided, as one pulled from another device may be.
        QVERIFY(store->dal().insertVideoAttempt(user->id(), practice().id, 0, u"2.5"_s, true,
                                                DateUtils::intToDateTime(1425564500)));
        QVERIFY(AppUtils::loadAttemptDataFromDatabaseForCurrentUser());
        QVERIFY(practice().lastHasCheated);
        QCOMPARE(practice().lastScore, 0);
    }
};

QTEST_GUILESS_MAIN(TestVideoFileStore)
#include "tst_videofilestore.moc"
