// Renders the carried sample clips from the video metadata file: every video of the introduction
// category and of the current volume, with its thumbnail and small thumbnail, where the app
// looks for them.
#include "ClipFrames.h"
#include "ClipScene.h"
#include "IntroductionSlides.h"
#include "RenderJob.h"

#include "classes/CarriedVideoFiles.h"
#include "classes/LoadVideoGroupsXML.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMutex>
#include <QThreadPool>

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Returns 1 so that main can leave with return fail(...); the loop over failures at the end
// ignores the value.
int fail(const QString &message)
{
    std::fprintf(stderr, "cliprender: %s\n", qPrintable(message));
    return 1;
}

// The video and its thumbnails go where the app's own rules look for carried files.
std::optional<RenderJob> makeJob(const QString &appFolder, const HPTVideo &video, double thumbnailTime,
                                 RenderJob::FramePainter paint)
{
    const QString file = CarriedVideoFiles::videoRelativePath(video);
    const QString thumbnail = CarriedVideoFiles::thumbnailRelativePath(video);
    const QString small = CarriedVideoFiles::smallThumbnailRelativePath(video);
    // One empty path means no job at all, so no video is rendered without its thumbnails; the
    // caller turns the missing job into an error.
    if (file.isEmpty() || thumbnail.isEmpty() || small.isEmpty())
        return std::nullopt;
    const QDir folder(appFolder);
    return RenderJob(folder.filePath(file), folder.filePath(thumbnail), folder.filePath(small),
                     video.duration, thumbnailTime, std::move(paint));
}

std::vector<pugi::xml_node> children(pugi::xml_node node, const char *name)
{
    // The nodes are handles into the parsed document, which has to outlive them. A null parent
    // gives an empty list.
    std::vector<pugi::xml_node> result;
    for (pugi::xml_node child = node.child(name); child; child = child.next_sibling(name))
        result.push_back(child);
    return result;
}

// The test footage is the learn footage after its offset, so both must mark the same windows.
QString checkSameHazards(const HPTVideo &test, const HPTVideo &learn)
{
    // With an offset of 5 s, a test window starting at 12.0 must start at 17.0 in the learn video,
    // give or take a millisecond.
    const auto differ = [&](double a, double b) { return std::abs(a + learn.learnModeOffset - b) > 0.001; };
    // Sizes are compared first: the loop does not run when they differ, so indexing learn's list
    // stays in range.
    bool same = test.scoringHazards.size() == learn.scoringHazards.size();
    for (qsizetype i = 0; same && i < test.scoringHazards.size(); ++i) {
        const HPTScoringHazard &t = test.scoringHazards[i];
        const HPTScoringHazard &l = learn.scoringHazards[i];
        same = !differ(t.start5, l.start5) && !differ(t.start4, l.start4) && !differ(t.start3, l.start3) &&
               !differ(t.start2, l.start2) && !differ(t.start1, l.start1) && !differ(t.endTime, l.endTime);
    }
    if (same)
        return {};
    return u"%1: the learn video's scoring hazards are not the test video's moved by %2 s"_s
        .arg(test.displayName)
        .arg(learn.learnModeOffset);
}

QString notPlain(const HPTVideo &video)
{
    return u"%1 (video %2): \"%3\" does not end in a plain file name"_s.arg(video.displayName)
        .arg(video.id)
        .arg(video.filePath);
}

} // namespace

// Builds every job and folder before the first render starts, so metadata that fails a check ends
// the run with nothing drawn. The exit code is 0 only when each job succeeded.
int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(
        u"Renders the sample clips and thumbnails named by the video metadata."_s);
    parser.addHelpOption();
    const QCommandLineOption metadataOption(u"metadata"_s, u"The video metadata file."_s, u"file"_s);
    const QCommandLineOption appFolderOption(
        u"app-folder"_s, u"The app's own folder; the files go under its assets/videos."_s, u"folder"_s);
    const QCommandLineOption ffmpegOption(u"ffmpeg"_s, u"The ffmpeg program."_s, u"program"_s, u"ffmpeg"_s);
    parser.addOptions({metadataOption, appFolderOption, ffmpegOption});
    // Ends the program itself on --help or an unknown option.
    parser.process(app);
    if (!parser.isSet(metadataOption) || !parser.isSet(appFolderOption))
        return fail(u"--metadata and --app-folder are required"_s);
    const QString metadata = parser.value(metadataOption);
    const QString appFolder = QDir(parser.value(appFolderOption)).absolutePath();
    const QString ffmpeg = parser.value(ffmpegOption);

    const LoadVideoGroupsXML::Result catalogue = LoadVideoGroupsXML::loadFromFile(metadata);
    if (!catalogue.ok())
        return fail(catalogue.error);
    // The scenes are described by attributes that the catalogue does not keep.
    pugi::xml_document document;
    if (!document.load_file(QFile::encodeName(metadata).constData()))
        return fail(u"cannot parse %1"_s.arg(metadata));
    // Indexed below by the same number as catalogue.groups, so both must list the categories in
    // the same order.
    const std::vector<pugi::xml_node> categories = children(document.child("categories"), "category");

    std::vector<RenderJob> jobs;
    const auto addJob = [&](const HPTVideo &video, double thumbnailTime, RenderJob::FramePainter paint) {
        std::optional<RenderJob> job = makeJob(appFolder, video, thumbnailTime, std::move(paint));
        if (job)
            jobs.push_back(std::move(*job));
        return job.has_value();
    };
    for (const HPTVideoPtr &video : catalogue.groups.first()->videos) {
        // The painter below copies slides, because it runs on a pool thread after this pass of the
        // loop has ended.
        const IntroductionSlides slides(video->duration, RenderJob::FRAME_SIZE);
        if (!addJob(*video, slides.representativeTime(),
                    [slides](QPainter &painter, QSize frame, double t) { slides.paint(painter, frame, t); }))
            return fail(notPlain(*video));
    }

    const int volume = CarriedVideoFiles::VOLUME_NUMBER;
    // The introduction is group 0, so the volume number serves directly as the index.
    const HPTVideoGroupPtr &group = catalogue.groups.at(volume);
    const std::vector<pugi::xml_node> elements = children(categories.at(size_t(volume)), "video");
    const auto elementOf = [&](const HPTVideoPtr &video) {
        // Pairs by position, so the group has to hold the videos in document order with none left
        // out. An index outside the list, also the -1 of an unknown video, makes at throw instead
        // of returning a wrong element.
        return elements.at(size_t(group->videos.indexOf(video)));
    };
    for (const HPTVideoLinkPtr &link : group->videoLinks) {
        if (!link->testModeVideo || !link->learnModeVideo)
            return fail(u"%1: a practice clip needs a test and a learn video"_s.arg(link->name));
        const HPTVideo &learn = *link->learnModeVideo;
        if (const QString mismatch = checkSameHazards(*link->testModeVideo, learn); !mismatch.isEmpty())
            return fail(mismatch);
        QString error;
        std::optional<ClipScene> scene =
            ClipScene::fromLearnVideo(learn, elementOf(link->learnModeVideo), RenderJob::FRAME_SIZE, &error);
        if (!scene)
            return fail(error);
        // The test and learn jobs draw from one scene. It is const because they may run on two
        // threads at once, and held by a shared pointer because the painters outlive this pass of
        // the loop.
        const auto shared = std::make_shared<const ClipScene>(std::move(*scene));
        for (HPTVideo *video : {link->testModeVideo.get(), link->learnModeVideo.get()}) {
            // learn refers to the object the link holds, so comparing addresses tells the two
            // videos apart.
            const bool learning = video == &learn;
            const ClipFrames frames(shared, link->name, learning ? learn.learnModeOffset : 0, learning);
            if (!addJob(
                    *video, frames.representativeTime(),
                    [frames](QPainter &painter, QSize frame, double t) { frames.paint(painter, frame, t); }))
                return fail(notPlain(*video));
        }
    }

    for (const RenderJob &job : jobs) {
        const QString folder = QFileInfo(job.videoPath()).absolutePath();
        // mkpath also succeeds for a folder that exists, so jobs may share one.
        if (!QDir().mkpath(folder))
            return fail(u"cannot make %1"_s.arg(folder));
    }
    // Longest first, so that no long video starts last.
    std::stable_sort(jobs.begin(), jobs.end(),
                     [](const RenderJob &a, const RenderJob &b) { return a.frameCount() > b.frameCount(); });
    QMutex lock;
    QStringList failures;
    // Declared after lock and failures so that it is destroyed first; its destructor waits for
    // tasks that still use them.
    QThreadPool pool;
    for (const RenderJob &job : jobs) {
        // job refers to an element of jobs, so the vector must not change until waitForDone
        // returns. Rendering runs outside the lock, which covers only the shared list and the
        // printed lines.
        pool.start([&job, &ffmpeg, &lock, &failures] {
            const QString error = job.run(ffmpeg);
            const QMutexLocker locked(&lock);
            if (error.isEmpty())
                std::printf("cliprender: %s (%d frames)\n", qPrintable(job.videoPath()), job.frameCount());
            else
                failures.append(error);
            std::fflush(stdout);
        });
    }
    // After this no task touches failures, so it is read without the lock.
    pool.waitForDone();
    for (const QString &failure : std::as_const(failures))
        fail(failure);
    return failures.isEmpty() ? 0 : 1;
}
