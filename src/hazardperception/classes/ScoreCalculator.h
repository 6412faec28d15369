#pragma once

#include "classes/objects/HPTScoringHazard.h"

#include <QList>

// Scores a finished test run: each scoring hazard adds the best score that any tap earned for it.
class ScoreCalculator
{
public:
    ScoreCalculator() = delete;

    // What one hazard got from a tap list: its best score and the first tap, in list order, that
    // earned it (-1 when no tap scored).
    struct HazardScore
    {
        int score = 0;
        qsizetype tapIndex = -1;
    };

    static HazardScore scoreHazard(const QList<double> &taps, const HPTScoringHazard &hazard);
    // 0 to 5 x the number of hazards, whatever the order of the taps.
    static int calculateScore(const QList<double> &taps, const QList<HPTScoringHazard> &scoringHazards);
};
