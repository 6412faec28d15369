/*
 * Builds its sentences from two sources: hazard texts from the tap times and the best tap that
 * ScoreCalculator finds for each hazard, void texts from the findings of the tap detection. Where
 * no tap scored, nearestTap supplies the miss to report. A stored attempt enters through
 * lastTestTappedHereTexts, which turns its tap texts into times and hands them to tappedHereTexts.
 * Scores name a tap by its index, so scoring and wording must use the same list.
 */
#include "ScoreExplanation.h"

#include "CheatDetection.h"
#include "ScoreCalculator.h"
#include "classes/objects/HPTVideoLink.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <optional>

using namespace Qt::StringLiterals;

const QString ScoreExplanation::TITLE_SCORED = u"How your taps scored"_s;
const QString ScoreExplanation::TITLE_VOIDED = u"The taps that voided this run"_s;

namespace {
// A no-break space keeps the number and its unit on one line where the text wraps.
QString seconds(double value)
{
    return QString::number(value, 'f', 1) + u"\u00A0s"_s;
}

// A gap too short to show with one decimal is said to be so rather than shown as 0.0 s.
QString gap(double value)
{
    // 0.04 would print as 0.0, while 0.05 is the first value to print as 0.1.
    return value < 0.05 ? u"less than 0.1\u00A0s"_s : seconds(value);
}

QString points(int score)
{
    return score == 1 ? u"1 point"_s : u"%1 points"_s.arg(score);
}

// "1", "1 and 3", "1, 2 and 3".
QString numberList(const QList<int> &numbers)
{
    QString text;
    for (qsizetype i = 0; i < numbers.size(); ++i) {
        // The last number is joined by "and", the ones between by a comma; a single number gets no
        // separator.
        if (i > 0)
            text += i + 1 == numbers.size() ? u" and "_s : u", "_s;
        text += QString::number(numbers.at(i));
    }
    return text;
}

// The tap closest to the hazard's whole window when none fell in it: when, how far, and whether
// before it.
struct NearestTap
{
    double tap = 0;
    double distance = 0;
    bool early = false;
};

std::optional<NearestTap> nearestTap(const QList<double> &taps, const HPTScoringHazard &hazard)
{
    std::optional<NearestTap> nearest;
    for (double tap : taps) {
        // Not-a-number would fail the early test and come out of std::max at distance 0, beating
        // every real tap.
        if (!std::isfinite(tap))
            continue;
        const bool early = tap < hazard.start5;
        // For a window from 10 to 15, a tap at 8 is 2 early and one at 17 is 2 late. A tap inside
        // the window would give a negative distance, which is held at 0.
        const double distance = std::max(0.0, early ? hazard.start5 - tap : tap - hazard.endTime);
        // The strict comparison keeps the tap that comes first in the list when two are equally
        // far.
        if (!nearest || distance < nearest->distance)
            nearest = NearestTap{tap, distance, early};
    }
    return nearest;
}

QString tooEarlyOrLate(const NearestTap &nearest)
{
    return gap(nearest.distance) + (nearest.early ? u" too early"_s : u" too late"_s);
}
} // namespace

QStringList ScoreExplanation::hazardLines(const QList<double> &taps, const QList<HPTScoringHazard> &hazards)
{
    // Numbered in the order the hazards begin, whatever the order of the catalogue.
    QList<qsizetype> order(hazards.size());
    std::iota(order.begin(), order.end(), 0);
    // Sorts indexes, not hazards, so the caller's list stays as it is. Starts of 30, 12 and 20
    // give the order 1, 2, 0. Hazards that begin together keep their list order.
    std::stable_sort(order.begin(), order.end(), [&hazards](qsizetype a, qsizetype b) {
        return hazards.at(a).start5 < hazards.at(b).start5;
    });
    // Runs parallel to order, not to hazards: scores.at(n) belongs to the hazard shown as n + 1.
    QList<ScoreCalculator::HazardScore> scores;
    for (qsizetype i : std::as_const(order))
        scores.append(ScoreCalculator::scoreHazard(taps, hazards.at(i)));

    QStringList lines;
    for (qsizetype n = 0; n < order.size(); ++n) {
        const HPTScoringHazard &hazard = hazards.at(order.at(n));
        const ScoreCalculator::HazardScore &score = scores.at(n);
        QString line = u"Hazard %1: %2 — "_s.arg(n + 1).arg(points(score.score));
        if (score.tapIndex >= 0) {
            const double tap = taps.at(score.tapIndex);
            // Measured from the start of the scoring window: a tap at 12.5 on a window that starts
            // at 10 came 2.5 s after.
            const double after = tap - hazard.start5;
            line += u"your tap at "_s + seconds(tap) + u" came "_s +
                    (after < 0.05 ? u"as the hazard began to develop."_s
                                  : seconds(after) + u" after the hazard began to develop."_s);
            // One tap in the windows of two hazards scores for both.
            QList<int> sharing;
            // Compares tap indexes, not times, so two separate taps at the same moment are not
            // called the same tap. An unscored hazard has index -1 and cannot match here.
            for (qsizetype other = 0; other < scores.size(); ++other) {
                if (other != n && scores.at(other).tapIndex == score.tapIndex)
                    sharing.append(int(other + 1));
            }
            if (!sharing.isEmpty())
                line += u" The same tap also scored for hazard"_s + (sharing.size() > 1 ? u"s "_s : u" "_s) +
                        numberList(sharing) + u"."_s;
        } else {
            line += u"no tap between "_s + seconds(hazard.start5) + u" and "_s + seconds(hazard.endTime);
            if (const std::optional<NearestTap> nearest = nearestTap(taps, hazard))
                line += u"; your nearest tap was "_s + tooEarlyOrLate(*nearest);
            line += u"."_s;
        }
        lines.append(line);
    }
    return lines;
}

QStringList ScoreExplanation::voidLines(const CheatDetectionResults &results)
{
    using Kind = CheatDetectionResults::Finding::Kind;
    QStringList lines;
    for (const CheatDetectionResults::Finding &finding : results.findings()) {
        const qsizetype count = finding.taps.size();
        // first() and last() below need at least one tap.
        if (count == 0)
            continue;
        // The wording takes these as the start and end of the finding, which holds when its taps
        // are in time order.
        const double first = finding.taps.first();
        const double last = finding.taps.last();
        switch (finding.kind) {
        case Kind::Excessive:
            lines.append(
                u"Too many taps: %1 taps outside the hazards; more than %2 voids a run."_s.arg(count).arg(
                    CheatDetection::MAX_CLICKS_OUTSIDE_HAZARDS));
            break;
        case Kind::Rapid: {
            const QString from = seconds(first);
            const QString to = seconds(last);
            // The shown texts are compared, not the times: 3.01 and 3.04 both read 3.0 s, so the
            // line says "at" instead of giving a range from 3.0 to 3.0.
            lines.append(u"Rapid tapping: %1 taps "_s.arg(count) +
                         (from == to ? u"at "_s + from : u"between "_s + from + u" and "_s + to) + u"."_s);
            break;
        }
        case Kind::Pattern: {
            // The rhythm's mean interval; each interval of the run lies close to the one before.
            const double interval = count > 1 ? (last - first) / double(count - 1) : 0;
            // Five taps from 10 to 12 have four intervals, so the mean is 2 / 4 = 0.5 s. A lone
            // tap has no interval; it gets 0, which avoids dividing by zero.
            lines.append(
                u"Tapping in a pattern: a steady rhythm of %1 taps "_s.arg(count) +
                (interval < 0.05 ? gap(interval) + u" apart."_s : u"every "_s + seconds(interval) + u"."_s));
            break;
        }
        }
    }
    return lines;
}

QStringList ScoreExplanation::tappedHereTexts(const QList<double> &taps,
                                              const QList<HPTScoringHazard> &hazards, bool voided)
{
    QStringList texts;
    for (const HPTScoringHazard &hazard : hazards) {
        if (voided) {
            // Still one text per hazard, so the list keeps matching the hazards by position.
            texts.append(u"Your last test was voided: 0 points"_s);
            continue;
        }
        // The answers show this on the hazard's cue point, so "this" is where the hazard begins.
        const ScoreCalculator::HazardScore score = ScoreCalculator::scoreHazard(taps, hazard);
        if (score.tapIndex >= 0) {
            texts.append(u"Your tap, "_s + gap(taps.at(score.tapIndex) - hazard.start5) + u" after this: "_s +
                         points(score.score));
        } else if (const std::optional<NearestTap> nearest = nearestTap(taps, hazard)) {
            // Both distances run from the start of the hazard, where the text is shown. For a
            // window from 10 to 15, a tap at 17 reads 7.0 s after this, while hazardLines calls it
            // 2.0 s too late.
            texts.append(nearest->early ? u"Your nearest tap, "_s + gap(nearest->distance) +
                                              u" before this: too early, 0 points"_s
                                        : u"Your nearest tap, "_s + gap(nearest->tap - hazard.start5) +
                                              u" after this: too late, 0 points"_s);
        } else {
            texts.append(u"You did not tap here: 0 points"_s);
        }
    }
    return texts;
}

QStringList ScoreExplanation::lastTestTappedHereTexts(const HPTVideoLink &link)
{
    const HPTVideoPtr &test = link.testModeVideo;
    // A clip without a test video is treated like one that was never attempted.
    if (!test || !test->hasBeenAttempted())
        return {};
    // Voided as stored with the attempt, not judged again: an attempt made on another device was
    // judged there, and its stored score is what counts.
    return tappedHereTexts(tapTimes(test->previousAttemptClicks), test->scoringHazards, test->lastHasCheated);
}

QList<double> ScoreExplanation::tapTimes(const QStringList &texts)
{
    QList<double> taps;
    taps.reserve(texts.size());
    for (const QString &text : texts) {
        bool ok = false;
        const double tap = text.toDouble(&ok);
        if (ok)
            taps.append(tap);
    }
    return taps;
}
