#include "HPTVideo.h"

#include "classes/GlobalTracer.h"
#include "classes/MetadataXmlContext.h"
#include "classes/Utils.h"

#include <pugixml.hpp>

#include <cstring>

const QString HPTVideo::INDICATOR_COLOR_NEUTRAL;
const QString HPTVideo::INDICATOR_COLOR_RED = QStringLiteral("RED");
const QString HPTVideo::INDICATOR_COLOR_AMBER = QStringLiteral("AMBER");
const QString HPTVideo::INDICATOR_COLOR_GREEN = QStringLiteral("GREEN");

int HPTVideo::maxScorePossible() const
{
    GlobalTracer::enter(QStringLiteral("HPTVideo.get_maxScorePossible"));
    const int result = 5 * int(scoringHazards.size());
    GlobalTracer::leave();
    return result;
}

bool HPTVideo::hasBeenAttempted() const
{
    GlobalTracer::enter(QStringLiteral("HPTVideo.get_hasBeenAttempted"));
    const bool result = lastAttemptDate.isValid() && lastAttemptDate.toMSecsSinceEpoch() > 0;
    GlobalTracer::leave();
    return result;
}

QString HPTVideo::indicatorColor() const
{
    GlobalTracer::enter(QStringLiteral("HPTVideo.get_indicatorColor"));
    if (!hasBeenAttempted()) {
        GlobalTracer::leave();
        return INDICATOR_COLOR_NEUTRAL;
    }
    // Real division: 0 of 0 is not a number, which falls through to red.
    const double ratio = double(lastScore) / double(maxScorePossible());
    QString result = INDICATOR_COLOR_RED;
    if (ratio >= 0.8)
        result = INDICATOR_COLOR_GREEN;
    else if (ratio >= 0.4)
        result = INDICATOR_COLOR_AMBER;
    GlobalTracer::leave();
    return result;
}

bool HPTVideo::lastScoreWasAPass() const
{
    GlobalTracer::enter(QStringLiteral("HPTVideo.get_lastScoreWasAPass"));
    const bool result = indicatorColor() == INDICATOR_COLOR_GREEN;
    GlobalTracer::leave();
    return result;
}

QString HPTVideo::getFilenameFromURL(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    return slash < 0 ? path : path.mid(slash + 1);
}

namespace {
QString replaceFirst(QString text, QStringView what, QStringView with)
{
    const qsizetype at = text.indexOf(what);
    if (at >= 0)
        text.replace(at, what.size(), with.toString());
    return text;
}
} // namespace

HPTVideoPtr HPTVideo::GetFromXML(pugi::xml_node videoXML, int groupID, MetadataXmlContext &context)
{
    GlobalTracer::enter(
        QStringLiteral("HPTVideo.GetFromXML"),
        QVariantMap{
            {QStringLiteral("videoXML"), GlobalTracer::marker(bool(videoXML), QStringLiteral("videoXML not NULL"))},
            {QStringLiteral("groupID"), groupID}});

    const pugi::xml_node file = videoXML.child("file");
    if (!file || file.next_sibling("file")) {
        context.fail(videoXML, QStringLiteral("a video needs exactly one <file>"));
        return nullptr;
    }
    const pugi::xml_attribute lastClicks = videoXML.attribute("lastClicks");
    if (!lastClicks) {
        context.fail(videoXML, QStringLiteral("the video has no lastClicks attribute"));
        return nullptr;
    }

    auto video = std::make_shared<HPTVideo>();
    video->id = MetadataXmlContext::integer(videoXML, "id");
    video->displayName = MetadataXmlContext::text(videoXML, "displayName");
    video->name = video->displayName;
    video->isTestClip = MetadataXmlContext::real(videoXML, "isTestClip") == 1.0;
    video->lastScore = MetadataXmlContext::integer(videoXML, "lastScore");

    video->lastAttemptDate = Utils::parseDateTimeString(MetadataXmlContext::text(videoXML, "lastAttemptDate"));
    if (video->lastAttemptDate.isValid() && video->lastAttemptDate.date().year() == 1900)
        video->lastAttemptDate = QDateTime();

    video->filePath = MetadataXmlContext::text(file, "url");
    video->filenameWithExtButNoPath = getFilenameFromURL(video->filePath);
    video->thumbnailImageUrl =
        replaceFirst(replaceFirst(replaceFirst(video->filePath, u".f4v", u".gif"), u".flv", u".gif"), u".mp4", u".png");
    video->thumbnailImageFilenameWithExtButNoPath = getFilenameFromURL(video->thumbnailImageUrl);
    video->duration = MetadataXmlContext::real(file, "duration");
    video->learnModeOffset = MetadataXmlContext::real(file, "learnModeOffset");
    video->previousAttemptClicks = MetadataXmlContext::commaSeparated(lastClicks.value());
    video->groupID = groupID;

    for (pugi::xml_node cue = file.child("cuePoint"); cue; cue = cue.next_sibling("cuePoint")) {
        // Types are compared as text: "01" or " 1" are not recognised.
        const char *type = cue.attribute("type").value();
        if (std::strcmp(type, "1") == 0) {
            std::optional<HPTScoringHazard> hazard = HPTScoringHazard::getFromXML(cue, context);
            if (!hazard)
                return nullptr;
            video->scoringHazards.append(std::move(*hazard));
        } else if (std::strcmp(type, "2") == 0 || std::strcmp(type, "3") == 0 || std::strcmp(type, "5") == 0) {
            std::optional<HPTVideoCuePoint> cuePoint = HPTVideoCuePoint::getFromXML(cue, context);
            if (!cuePoint)
                return nullptr;
            (type[0] == '5' ? video->textPopUps : video->nonScoringHazards).append(std::move(*cuePoint));
        }
    }
    video->videoFileId = MetadataXmlContext::integer(file, "id");
    GlobalTracer::leave();
    return video;
}
