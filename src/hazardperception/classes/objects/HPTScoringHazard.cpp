/*
 * Reads a scored hazard from its cue point element and turns a tap time into points. The six times
 * are checked for count, finiteness and order before a hazard is built, so getScoreForTime can
 * walk the windows without checking them again. A bad cue point is reported to the context and
 * yields no hazard.
 */
#include "HPTScoringHazard.h"

#include "classes/GlobalTracer.h"
#include "classes/MetadataXmlContext.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>

using namespace Qt::StringLiterals;

const QString HPTScoringHazard::DEFAULT_TEXT =
    u"Red circle - this shows a developing hazard and you must click as soon as you see it.  The sooner you click, the higher your score."_s;

int HPTScoringHazard::getScoreForTime(double time) const
{
    // With times 10, 11, 12, 13, 14, 15 a tap at 10.5 scores 5, one at exactly 11 scores 4, one at
    // 15 still scores 1, and one at 9.9 or 15.1 scores 0.
    const TracedCall traced(u"HPTScoringHazard.getScoreForTime"_s, {{u"time"_s, time}});
    // Each window holds its lower end only, except the last, which holds endTime too.
    int score = 0;
    if (start5 <= time && time < start4)
        score = 5;
    else if (start4 <= time && time < start3)
        score = 4;
    else if (start3 <= time && time < start2)
        score = 3;
    else if (start2 <= time && time < start1)
        score = 2;
    else if (start1 <= time && time <= endTime)
        score = 1;
    return score;
}

std::optional<HPTScoringHazard> HPTScoringHazard::getFromXML(pugi::xml_node hazXML,
                                                             MetadataXmlContext &context)
{
    TracedCall traced(u"HPTScoringHazard.getFromXML"_s,
                      {{u"hazXML"_s, GlobalTracer::marker(bool(hazXML), u"hazXML not NULL"_s)}});
    const char *timesText = hazXML.attribute("times").value();
    double times[6];
    if (MetadataXmlContext::reals(timesText, times, 6) != 6) {
        context.fail(hazXML,
                     u"a scoring hazard needs six times, got \"%1\""_s.arg(QString::fromUtf8(timesText)));
        traced.keepEntry();
        return std::nullopt;
    }
    // Has to come before the order check: a NaN compares false with everything, so that check
    // would let it through.
    if (!std::all_of(std::begin(times), std::end(times), [](double t) { return std::isfinite(t); })) {
        context.fail(hazXML, u"a scoring hazard's times must be finite numbers, got \"%1\""_s.arg(
                                 QString::fromUtf8(timesText)));
        traced.keepEntry();
        return std::nullopt;
    }
    // Equal neighbours are allowed: they leave a window that no tap can fall into.
    if (std::adjacent_find(std::begin(times), std::end(times), std::greater<>()) != std::end(times)) {
        context.fail(
            hazXML,
            u"the scoring windows are out of order: none of the six times may be earlier than the one before, got \"%1\""_s
                .arg(QString::fromUtf8(timesText)));
        traced.keepEntry();
        return std::nullopt;
    }
    HPTScoringHazard hazard;
    // The text lists the times from the best window to the end, so the first is where 5 points
    // begin and the last is where scoring stops.
    hazard.start5 = times[0];
    hazard.start4 = times[1];
    hazard.start3 = times[2];
    hazard.start2 = times[3];
    hazard.start1 = times[4];
    hazard.endTime = times[5];
    hazard.text = MetadataXmlContext::text(hazXML, "text");
    if (hazard.text.isEmpty())
        hazard.text = DEFAULT_TEXT;
    return hazard;
}
