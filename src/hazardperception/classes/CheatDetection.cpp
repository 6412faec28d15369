#include "CheatDetection.h"

#include "GlobalTracer.h"
#include "classes/objects/HPTVideo.h"

#include <algorithm>

namespace {
bool insideAnyHazardWindow(double tap, const QList<HPTScoringHazard> &hazards)
{
    return std::any_of(hazards.cbegin(), hazards.cend(),
                       [tap](const HPTScoringHazard &h) { return h.start5 <= tap && tap <= h.endTime; });
}

bool hasRapidRun(const QList<double> &judged)
{
    const qsizetype last = CheatDetection::RAPID_CLICKS_COUNT - 1;
    for (qsizetype i = 0; i + last < judged.size(); ++i) {
        if (judged.at(i + last) - judged.at(i) < CheatDetection::RAPID_CLICKS_DURATION)
            return true;
    }
    return false;
}

bool isPattern(const double *run)
{
    for (qsizetype k = 0; k + 2 < CheatDetection::PATTERN_CLICKS_COUNT; ++k) {
        const double interval = run[k + 1] - run[k];
        const double next = run[k + 2] - run[k + 1];
        // Written as a rejection so that an interval that is not a number stays in the band.
        if (next < interval * CheatDetection::PATTERN_BAND_LOW ||
            next > interval * CheatDetection::PATTERN_BAND_HIGH)
            return false;
    }
    return true;
}

bool hasPatternRun(const QList<double> &judged)
{
    for (qsizetype i = 0; i + CheatDetection::PATTERN_CLICKS_COUNT <= judged.size(); ++i) {
        if (isPattern(judged.constData() + i))
            return true;
    }
    return false;
}
} // namespace

std::shared_ptr<CheatDetectionResults> CheatDetection::checkForCheating(const QList<double> &taps,
                                                                        const HPTVideo *video)
{
    GlobalTracer::enter(QStringLiteral("CheatDetection.checkForCheating"),
                        {{QStringLiteral("video"), video ? video->displayName : QStringLiteral("NULL")},
                         {QStringLiteral("clicks_DONOTMODIFY_length"), QString::number(taps.size())}});
    auto result = std::make_shared<CheatDetectionResults>();

    // Taps while a hazard develops are legitimate however many there are. Filtering into one copy
    // sets each of them aside once, even where hazard windows overlap, and keeps the order.
    QList<double> judged;
    judged.reserve(taps.size());
    for (double tap : taps) {
        if (!video || !insideAnyHazardWindow(tap, video->scoringHazards))
            judged.append(tap);
    }
    if (judged.isEmpty()) {
        GlobalTracer::leave();
        return result;
    }

    if (judged.size() > MAX_CLICKS_OUTSIDE_HAZARDS)
        result->addCheatingPhrase(CheatDetectionResults::PHRASE_EXCESSIVE_CLICKING);
    if (hasRapidRun(judged))
        result->addCheatingPhrase(CheatDetectionResults::PHRASE_RAPID_CLICKING);
    if (hasPatternRun(judged))
        result->addCheatingPhrase(CheatDetectionResults::PHRASE_CLICKING_IN_PATTERN);
    GlobalTracer::leave();
    return result;
}
