#pragma once

#include "HPTScoringHazard.h"
#include "HPTVideoCuePoint.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

namespace pugi {
class xml_node;
}
class MetadataXmlContext;

// One playable video file of the catalogue with its cue points and the last attempt made on it.
struct HPTVideo
{
    static const QString INDICATOR_COLOR_NEUTRAL;
    static const QString INDICATOR_COLOR_RED;
    static const QString INDICATOR_COLOR_AMBER;
    static const QString INDICATOR_COLOR_GREEN;

    int id = 0;
    QString name;
    QString displayName;
    bool isTestClip = false;
    QString filePath;
    QString filenameWithExtButNoPath;
    bool isFilePresent = false;
    double duration = 0;
    int groupSortOrder = 0;
    int groupID = 0;
    int sortOrder = 0;
    QList<HPTScoringHazard> scoringHazards;
    QList<HPTVideoCuePoint> nonScoringHazards;
    QList<HPTVideoCuePoint> textPopUps;
    // Tap times as read from text; entries that are not numbers are possible and read as none.
    QStringList previousAttemptClicks;
    double learnModeOffset = 0;
    QString thumbnailImageUrl;
    QString thumbnailImageFilenameWithExtButNoPath;
    QString thumbnailImageRelativeFilePath;
    int videoFileId = 0;
    int lastScore = 0;
    QDateTime lastAttemptDate; // invalid: never attempted
    // Whether abnormal tapping voided the last attempt, as stored with it.
    bool lastHasCheated = false;

    int maxScorePossible() const;
    bool hasBeenAttempted() const;
    QString indicatorColor() const;
    bool lastScoreWasAPass() const;
    // Where the last scoring window or cue point ends; 0 for a video without any.
    double endOfLastCuePoint() const;

    static QString getFilenameFromURL(const QString &path);
    // Reads a video element; none (with the failure in the context) when it breaks the file's rules
    // or could not be scored: no id or one taken by an earlier video, no url, no positive duration,
    // or a scoring hazard whose windows lie outside the video.
    static std::shared_ptr<HPTVideo> GetFromXML(pugi::xml_node videoXML, int groupID,
                                                MetadataXmlContext &context);
};

using HPTVideoPtr = std::shared_ptr<HPTVideo>;
