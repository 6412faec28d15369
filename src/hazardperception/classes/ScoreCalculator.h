#pragma once

#include "classes/objects/HPTScoringHazard.h"

#include <QList>

// Scores a finished test run: each scoring hazard adds the best score that any tap earned for it.
class ScoreCalculator
{
public:
    ScoreCalculator() = delete;

    // 0 to 5 x the number of hazards, whatever the order of the taps.
    static int calculateScore(const QList<double> &taps, const QList<HPTScoringHazard> &scoringHazards);
};
