#include "ScoreCalculator.h"

ScoreCalculator::HazardScore ScoreCalculator::scoreHazard(const QList<double> &taps,
                                                          const HPTScoringHazard &hazard)
{
    // Only the best tap counts, so further taps in the windows neither add nor subtract.
    HazardScore best;
    for (qsizetype i = 0; i < taps.size(); ++i) {
        const int score = hazard.getScoreForTime(taps.at(i));
        if (score > best.score)
            best = {score, i};
    }
    return best;
}

int ScoreCalculator::calculateScore(const QList<double> &taps, const QList<HPTScoringHazard> &scoringHazards)
{
    int total = 0;
    for (const HPTScoringHazard &hazard : scoringHazards)
        total += scoreHazard(taps, hazard).score;
    return total;
}
