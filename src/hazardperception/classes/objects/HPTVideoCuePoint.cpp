/*
 * Reads a cue point that has a start and an end, and supplies a standard text when the file gives
 * none. Times that are too few or not finite are reported to the context and yield nothing. The
 * type is stored as read; HPTVideo::GetFromXML decides which types come here and which list the
 * result joins.
 */
#include "HPTVideoCuePoint.h"

#include "HPTScoringHazard.h"
#include "classes/GlobalTracer.h"
#include "classes/MetadataXmlContext.h"

#include <cmath>

using namespace Qt::StringLiterals;

QString HPTVideoCuePoint::defaultTextForType(int typeId)
{
    // A text pop-up has no standard text and takes the default branch, so one without text in the
    // file keeps an empty text.
    switch (typeId) {
    case TYPE_SCORING_HAZARD:
        return HPTScoringHazard::DEFAULT_TEXT;
    case TYPE_YELLOW_CIRCLE:
        return u"Yellow circle - this shows something you need to keep a close eye on, as it could turn into a developing hazard."_s;
    case TYPE_BLUE_SQUARE:
        return u"Blue square - this shows something you need to be aware of, as it could be or describe something that may be a hazard."_s;
    default:
        return {};
    }
}

std::optional<HPTVideoCuePoint> HPTVideoCuePoint::getFromXML(pugi::xml_node cuePointXML,
                                                             MetadataXmlContext &context)
{
    TracedCall traced(
        u"HPTVideoCuePoint.getFromXML"_s,
        {{u"cuePointXML"_s, GlobalTracer::marker(bool(cuePointXML), u"cuePointXML not NULL"_s)}});
    const char *timesText = cuePointXML.attribute("times").value();
    double times[2];
    if (MetadataXmlContext::reals(timesText, times, 2) != 2) {
        context.fail(cuePointXML, u"a cue point needs two times (start, end), got \"%1\""_s.arg(
                                      QString::fromUtf8(timesText)));
        traced.keepEntry();
        return std::nullopt;
    }
    // An infinite end would otherwise become the result of HPTVideo::endOfLastCuePoint, which
    // takes the largest end time.
    if (!std::isfinite(times[0]) || !std::isfinite(times[1])) {
        context.fail(cuePointXML, u"a cue point's times must be finite numbers, got \"%1\""_s.arg(
                                      QString::fromUtf8(timesText)));
        traced.keepEntry();
        return std::nullopt;
    }
    HPTVideoCuePoint cuePoint;
    cuePoint.startTime = times[0];
    cuePoint.endTime = times[1];
    // The type has to be read before the fallback below, which picks the text by it: a type 2 cue
    // point without text gets the yellow circle sentence.
    cuePoint.typeId = MetadataXmlContext::integer(cuePointXML, "type");
    cuePoint.text = MetadataXmlContext::text(cuePointXML, "text");
    if (cuePoint.text.isEmpty())
        cuePoint.text = defaultTextForType(cuePoint.typeId);
    return cuePoint;
}
