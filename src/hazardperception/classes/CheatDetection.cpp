#include "CheatDetection.h"

#include "GlobalTracer.h"
#include "classes/objects/HPTVideo.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {
bool insideAnyHazardWindow(double tap, const QList<HPTScoringHazard> &hazards)
{
    return std::any_of(hazards.cbegin(), hazards.cend(),
                       [tap](const HPTScoringHazard &h) { return h.start5 <= tap && tap <= h.endTime; });
}

// The first rapid burst, grown for as long as each further tap is less than the duration after
// the tap five before it; empty when there is none.
QList<double> rapidRun(const QList<double> &judged)
{
    const qsizetype last = CheatDetection::RAPID_CLICKS_COUNT - 1;
    const auto rapidEndingAt = [&judged, last](qsizetype end) {
        return judged.at(end) - judged.at(end - last) < CheatDetection::RAPID_CLICKS_DURATION;
    };
    for (qsizetype i = 0; i + last < judged.size(); ++i) {
        if (!rapidEndingAt(i + last))
            continue;
        qsizetype end = i + last;
        while (end + 1 < judged.size() && rapidEndingAt(end + 1))
            ++end;
        return judged.mid(i, end - i + 1);
    }
    return {};
}

// Written as a rejection so that an interval that is not a number stays in the band.
bool inBand(double interval, double next)
{
    return !(next < interval * CheatDetection::PATTERN_BAND_LOW ||
             next > interval * CheatDetection::PATTERN_BAND_HIGH);
}

// Whether the interval ending at judged[end] lies in the band of the one before it.
bool continuesRhythm(const QList<double> &judged, qsizetype end)
{
    return inBand(judged.at(end - 1) - judged.at(end - 2), judged.at(end) - judged.at(end - 1));
}

// The first pattern, grown for as long as each further interval stays in the band of the one
// before; empty when there is none.
QList<double> patternRun(const QList<double> &judged)
{
    const qsizetype count = CheatDetection::PATTERN_CLICKS_COUNT;
    for (qsizetype i = 0; i + count <= judged.size(); ++i) {
        bool pattern = true;
        for (qsizetype end = i + 2; pattern && end < i + count; ++end)
            pattern = continuesRhythm(judged, end);
        if (!pattern)
            continue;
        qsizetype end = i + count - 1;
        while (end + 1 < judged.size() && continuesRhythm(judged, end + 1))
            ++end;
        return judged.mid(i, end - i + 1);
    }
    return {};
}
} // namespace

std::shared_ptr<CheatDetectionResults> CheatDetection::checkForCheating(const QList<double> &taps,
                                                                        const HPTVideo *video)
{
    const TracedCall traced(u"CheatDetection.checkForCheating"_s,
                            {{u"video"_s, video ? video->displayName : u"NULL"_s},
                             {u"clicks_DONOTMODIFY_length"_s, QString::number(taps.size())}});
    auto result = std::make_shared<CheatDetectionResults>();

    // Taps while a hazard develops are legitimate however many there are. Filtering into one copy
    // sets each of them aside once, even where hazard windows overlap, and keeps the order.
    QList<double> judged;
    judged.reserve(taps.size());
    for (double tap : taps) {
        if (!video || !insideAnyHazardWindow(tap, video->scoringHazards))
            judged.append(tap);
    }
    if (judged.isEmpty())
        return result;

    using Kind = CheatDetectionResults::Finding::Kind;
    if (judged.size() > MAX_CLICKS_OUTSIDE_HAZARDS)
        result->addFinding({Kind::Excessive, judged});
    if (const QList<double> rapid = rapidRun(judged); !rapid.isEmpty())
        result->addFinding({Kind::Rapid, rapid});
    if (const QList<double> pattern = patternRun(judged); !pattern.isEmpty())
        result->addFinding({Kind::Pattern, pattern});
    return result;
}
