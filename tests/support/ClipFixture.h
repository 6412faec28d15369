#pragma once

#include "VELKHazardPerceptionVideoPlayerMobile2.h"
#include "classes/AppUtils.h"
#include "classes/objects/CurrentlyShowingVideo.h"
#include "platform/FileLocations.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

// An application object whose own folder is a temporary one carrying one practice clip, and
// that clip: a test video and a learn video, without cue points until the test adds them. Both
// files are copies of the given video, or empty files when none is given.
class ClipFixture
{
public:
    explicit ClipFixture(const QString &videoFile = QString())
    {
        using namespace Qt::StringLiterals;

        app = std::make_unique<VELKHazardPerceptionVideoPlayerMobile2>();
        app->setFileLocations(
            std::make_shared<FileLocations>(root.filePath(u"app"_s), root.filePath(u"private"_s),
                                            root.filePath(u"cache"_s), u"uk.example.hazardperception"_s));
        link = std::make_shared<HPTVideoLink>();
        link->name = u"Clip 1"_s;
        link->testModeVideo = makeVideo(1, u"clip1.mp4"_s, 28, videoFile);
        link->learnModeVideo = makeVideo(2, u"clip1_learn.mp4"_s, 30, videoFile);
        link->learnModeVideo->learnModeOffset = 2;
    }

    CurrentlyShowingVideo selection(bool testMode) const
    {
        CurrentlyShowingVideo video;
        video.videoLink = link;
        video.isTestMode = testMode;
        return video;
    }

    QTemporaryDir root;
    std::unique_ptr<VELKHazardPerceptionVideoPlayerMobile2> app;
    HPTVideoLinkPtr link;

private:
    HPTVideoPtr makeVideo(int id, const QString &fileName, double duration, const QString &videoFile) const
    {
        auto video = std::make_shared<HPTVideo>();
        video->id = id;
        video->displayName = link->name;
        video->name = link->name;
        video->filenameWithExtButNoPath = fileName;
        video->duration = duration;
        const QString path = AppUtils::getEmbeddedVideoFilePath(*video);
        QDir().mkpath(QFileInfo(path).path());
        if (videoFile.isEmpty()) {
            QFile file(path);
            file.open(QIODevice::WriteOnly);
        } else {
            QFile::copy(videoFile, path);
        }
        return video;
    }
};
