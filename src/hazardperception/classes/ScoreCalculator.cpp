#include "ScoreCalculator.h"

int ScoreCalculator::calculateScore(const QList<double> &taps, const QList<HPTScoringHazard> &scoringHazards)
{
    int total = 0;
    for (const HPTScoringHazard &hazard : scoringHazards) {
        // Only the best tap counts, so further taps in the windows neither add nor subtract.
        int best = 0;
        for (double tap : taps) {
            const int score = hazard.getScoreForTime(tap);
            if (score > best)
                best = score;
        }
        total += best;
    }
    return total;
}
