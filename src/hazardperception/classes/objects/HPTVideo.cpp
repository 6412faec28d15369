/*
 * Builds a video from its catalogue element and derives the figures shown for it: maximum score,
 * attempt state, colour and pass. GetFromXML checks the id, the file and then the cue points; the
 * first failure is recorded in the context and ends in null, so a caller never receives a
 * half-read video. The results build on one another: lastScoreWasAPass asks indicatorColor, which
 * asks hasBeenAttempted before it divides by maxScorePossible.
 */
#include "HPTVideo.h"

#include "classes/GlobalTracer.h"
#include "classes/MetadataXmlContext.h"
#include "classes/Utils.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>

using namespace Qt::StringLiterals;

// Left as an empty string, so neutral is recognised by the colour being empty.
const QString HPTVideo::INDICATOR_COLOR_NEUTRAL;
const QString HPTVideo::INDICATOR_COLOR_RED = u"RED"_s;
const QString HPTVideo::INDICATOR_COLOR_AMBER = u"AMBER"_s;
const QString HPTVideo::INDICATOR_COLOR_GREEN = u"GREEN"_s;

double HPTVideo::endOfLastCuePoint() const
{
    // Starting from 0 gives a video without cue points the result 0, and keeps negative end times
    // from lowering it.
    double end = 0;
    for (const HPTScoringHazard &hazard : scoringHazards)
        end = std::max(end, hazard.endTime);
    // Unlike the scoring windows, these end times are not held to the duration when they are read,
    // so the result can lie beyond it.
    for (const QList<HPTVideoCuePoint> *cuePoints : {&nonScoringHazards, &textPopUps}) {
        for (const HPTVideoCuePoint &cuePoint : *cuePoints)
            end = std::max(end, cuePoint.endTime);
    }
    return end;
}

int HPTVideo::maxScorePossible() const
{
    const TracedCall traced(u"HPTVideo.get_maxScorePossible"_s);
    // Five is the most that HPTScoringHazard::getScoreForTime gives for one hazard: three hazards
    // make 15, none makes 0.
    return 5 * int(scoringHazards.size());
}

bool HPTVideo::hasBeenAttempted() const
{
    const TracedCall traced(u"HPTVideo.get_hasBeenAttempted"_s);
    // An attempt must lie after the Unix epoch, so a date of 0 milliseconds counts as no attempt
    // although it is valid.
    return lastAttemptDate.isValid() && lastAttemptDate.toMSecsSinceEpoch() > 0;
}

QString HPTVideo::indicatorColor() const
{
    const TracedCall traced(u"HPTVideo.get_indicatorColor"_s);
    if (!hasBeenAttempted())
        return INDICATOR_COLOR_NEUTRAL;
    // Real division: 0 of 0 is not a number, which falls through to red.
    const double ratio = double(lastScore) / double(maxScorePossible());
    // With three hazards the maximum is 15: a score of 12 gives 0.8 and green, 6 gives 0.4 and
    // amber, 5 gives 0.33 and stays red.
    QString result = INDICATOR_COLOR_RED;
    if (ratio >= 0.8)
        result = INDICATOR_COLOR_GREEN;
    else if (ratio >= 0.4)
        result = INDICATOR_COLOR_AMBER;
    return result;
}

bool HPTVideo::lastScoreWasAPass() const
{
    const TracedCall traced(u"HPTVideo.get_lastScoreWasAPass"_s);
    // A pass therefore means at least 80 percent; a video not yet attempted is neutral and so does
    // not pass.
    return indicatorColor() == INDICATOR_COLOR_GREEN;
}

QString HPTVideo::getFilenameFromURL(const QString &path)
{
    // "clips/a.mp4" gives "a.mp4"; a path without a slash comes back whole, and one ending in a
    // slash gives an empty string.
    const qsizetype slash = path.lastIndexOf(u'/');
    return slash < 0 ? path : path.mid(slash + 1);
}

namespace {
// The file name part, straight from the document's bytes.
QString fileNameOf(std::string_view path)
{
    // Searching bytes is enough, because UTF-8 never uses the byte of '/' inside a longer
    // character.
    const size_t slash = path.rfind('/');
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    return QString::fromUtf8(name.data(), qsizetype(name.size()));
}

void replaceFirst(std::string &text, std::string_view what, std::string_view with)
{
    // Matches anywhere in the text, not just at its end, and is case-sensitive; without a match
    // the text stays as it is.
    if (const size_t at = text.find(what); at != std::string::npos)
        text.replace(at, what.size(), with);
}
} // namespace

HPTVideoPtr HPTVideo::GetFromXML(pugi::xml_node videoXML, int groupID, MetadataXmlContext &context)
{
    TracedCall traced(u"HPTVideo.GetFromXML"_s,
                      {{u"videoXML"_s, GlobalTracer::marker(bool(videoXML), u"videoXML not NULL"_s)},
                       {u"groupID"_s, groupID}});

    // pugixml returns an empty string, not null, for a missing attribute, so the first character
    // can be tested directly.
    const char *idText = videoXML.attribute("id").value();
    const std::optional<int> id = MetadataXmlContext::parseInteger(idText);
    if (!*idText) {
        context.fail(videoXML, u"the video has no id"_s);
        traced.keepEntry();
        return nullptr;
    }
    // The empty id was handled above to give it its own message. What remains is text that is no
    // integer, or one below 1.
    if (!id || *id <= 0) {
        context.fail(videoXML, u"the video's id must be a positive whole number, got \"%1\""_s.arg(
                                   QString::fromUtf8(idText)));
        traced.keepEntry();
        return nullptr;
    }
    // An empty node means the id was free; otherwise it is the element that already holds it, used
    // to name the line in the message.
    if (const pugi::xml_node holder = context.claimVideoId(*id, videoXML)) {
        const int line = context.lineOf(holder);
        context.fail(videoXML, line > 0 ? u"the id is already used by the video on line %1"_s.arg(line)
                                        : u"the id is already used by an earlier video"_s);
        traced.keepEntry();
        return nullptr;
    }

    const pugi::xml_node file = videoXML.child("file");
    // A second file is refused rather than ignored, since everything below reads from this one
    // element.
    if (!file || file.next_sibling("file")) {
        context.fail(videoXML, u"a video needs exactly one <file>"_s);
        traced.keepEntry();
        return nullptr;
    }
    const pugi::xml_attribute lastClicks = videoXML.attribute("lastClicks");
    // Tests that the attribute exists, not that it has content: lastClicks="" is accepted.
    if (!lastClicks) {
        context.fail(videoXML, u"the video has no lastClicks attribute"_s);
        traced.keepEntry();
        return nullptr;
    }

    // The view points into the parsed document and copies nothing, so it is valid as long as the
    // document keeps that text.
    const std::string_view url = file.attribute("url").value();
    if (url.empty()) {
        context.fail(file, u"the file has no url"_s);
        traced.keepEntry();
        return nullptr;
    }
    // Such a url would leave both file names below empty.
    if (url.ends_with('/')) {
        context.fail(file, u"the file's url \"%1\" names no file"_s.arg(
                               QString::fromUtf8(url.data(), qsizetype(url.size()))));
        traced.keepEntry();
        return nullptr;
    }
    const char *durationText = file.attribute("duration").value();
    const double duration = MetadataXmlContext::real(file, "duration");
    if (!*durationText) {
        context.fail(file, u"the file has no duration"_s);
        traced.keepEntry();
        return nullptr;
    }
    // The scoring windows are compared with this value further down; a NaN would make that
    // comparison false and let any window pass.
    if (!(std::isfinite(duration) && duration > 0)) {
        context.fail(file, u"the file's duration must be a positive number of seconds, got \"%1\""_s.arg(
                               QString::fromUtf8(durationText)));
        traced.keepEntry();
        return nullptr;
    }
    const double learnModeOffset = MetadataXmlContext::real(file, "learnModeOffset");
    if (!std::isfinite(learnModeOffset)) {
        context.fail(file, u"the file's learnModeOffset must be a finite number of seconds, got \"%1\""_s.arg(
                               QString::fromUtf8(file.attribute("learnModeOffset").value())));
        traced.keepEntry();
        return nullptr;
    }

    // Cue points can still fail after this; the partly filled video is then released with its
    // pointer.
    auto video = std::make_shared<HPTVideo>();
    video->id = *id;
    video->displayName = MetadataXmlContext::text(videoXML, "displayName");
    // HPTVideoGroup pairs test and learn videos by this name, so the two need exactly the same
    // displayName to form one clip.
    video->name = video->displayName;
    video->isTestClip = MetadataXmlContext::real(videoXML, "isTestClip") == 1.0;
    video->lastScore = MetadataXmlContext::integer(videoXML, "lastScore");

    // Year 1900 means never. Most videos carry it, and a local date costs a time zone lookup, so
    // it is recognised before one is made.
    const std::string_view attemptDate = videoXML.attribute("lastAttemptDate").value();
    // A text such as "1900-01-01T00:00:00" skips parsing and leaves the date invalid. The year is
    // tested again afterwards for texts that miss this shortcut but still parse to 1900.
    if (!(attemptDate.starts_with("1900-") && attemptDate.find('T') != std::string_view::npos)) {
        video->lastAttemptDate = Utils::parseDateTimeString(attemptDate, context.localZone());
        if (video->lastAttemptDate.isValid() && video->lastAttemptDate.date().year() == 1900)
            video->lastAttemptDate = QDateTime();
    }

    video->filePath = QString::fromUtf8(url.data(), qsizetype(url.size()));
    video->filenameWithExtButNoPath = fileNameOf(url);
    // A copy is needed because the replacements edit the text. "clips/a.flv" becomes "clips/a.gif"
    // and "clips/a.mp4" becomes "clips/a.png"; a url with none of the three extensions stays the
    // same.
    std::string thumbnail(url);
    replaceFirst(thumbnail, ".f4v", ".gif");
    replaceFirst(thumbnail, ".flv", ".gif");
    replaceFirst(thumbnail, ".mp4", ".png");
    video->thumbnailImageUrl = QString::fromStdString(thumbnail);
    video->thumbnailImageFilenameWithExtButNoPath = fileNameOf(thumbnail);
    video->duration = duration;
    video->learnModeOffset = learnModeOffset;
    video->previousAttemptClicks = MetadataXmlContext::commaSeparated(lastClicks.value());
    video->groupID = groupID;

    // A cue point of a type other than 1, 2, 3 or 5 is passed over without failing the video.
    for (pugi::xml_node cue = file.child("cuePoint"); cue; cue = cue.next_sibling("cuePoint")) {
        // Types are compared as text: "01" or " 1" are not recognised.
        const char *type = cue.attribute("type").value();
        if (std::strcmp(type, "1") == 0) {
            // The six times come back in order, so testing start5 against 0 and endTime against
            // the duration covers all the windows between them.
            std::optional<HPTScoringHazard> hazard = HPTScoringHazard::getFromXML(cue, context);
            if (!hazard) {
                traced.keepEntry();
                return nullptr;
            }
            // Taps count only while the video plays, so a window outside it can never be hit.
            if (hazard->start5 < 0) {
                context.fail(cue, u"the scoring windows start at %1 s, before the video begins"_s.arg(
                                      MetadataXmlContext::seconds(hazard->start5)));
                traced.keepEntry();
                return nullptr;
            }
            // Ending exactly with the video is allowed: with a duration of 60, an endTime of 60
            // passes and 60.5 fails.
            if (hazard->endTime > duration) {
                context.fail(
                    cue,
                    u"the scoring windows end at %1 s, after the video's duration of %2 s"_s.arg(
                        MetadataXmlContext::seconds(hazard->endTime), MetadataXmlContext::seconds(duration)));
                traced.keepEntry();
                return nullptr;
            }
            video->scoringHazards.append(std::move(*hazard));
        } else if (std::strcmp(type, "2") == 0 || std::strcmp(type, "3") == 0 ||
                   std::strcmp(type, "5") == 0) {
            // These are not scored, so their times are not compared with the video's bounds. Type
            // 5 goes to the text pop-ups, types 2 and 3 to the non-scoring hazards.
            std::optional<HPTVideoCuePoint> cuePoint = HPTVideoCuePoint::getFromXML(cue, context);
            if (!cuePoint) {
                traced.keepEntry();
                return nullptr;
            }
            (type[0] == '5' ? video->textPopUps : video->nonScoringHazards).append(std::move(*cuePoint));
        }
    }
    // The id of the file element, separate from the video's own id, and not checked for being
    // positive or unique.
    video->videoFileId = MetadataXmlContext::integer(file, "id");
    return video;
}
