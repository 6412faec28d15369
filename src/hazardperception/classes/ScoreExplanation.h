#pragma once

#include "CheatDetectionResults.h"
#include "classes/objects/HPTScoringHazard.h"

#include <QList>
#include <QString>
#include <QStringList>

struct HPTVideoLink;

// Puts into plain words how the taps of a test run scored at each hazard, and which taps voided a
// run, for the results screen and the answers. Times show in seconds with one decimal, held to
// their unit by a no-break space.
class ScoreExplanation
{
public:
    ScoreExplanation() = delete;

    static const QString TITLE_SCORED;
    static const QString TITLE_VOIDED;

    // One line per scoring hazard, in the order the hazards begin, numbered in that order.
    static QStringList hazardLines(const QList<double> &taps, const QList<HPTScoringHazard> &hazards);
    // One line per finding of the abnormal tap detection, in the order found.
    static QStringList voidLines(const CheatDetectionResults &results);
    // What the taps earned at each hazard, in the hazards' list order, as the answers show it on
    // the hazard's cue point; a voided run earned nothing anywhere.
    static QStringList tappedHereTexts(const QList<double> &taps, const QList<HPTScoringHazard> &hazards,
                                       bool voided);
    // tappedHereTexts for the clip's last test, voided as stored with it; empty before a first test.
    static QStringList lastTestTappedHereTexts(const HPTVideoLink &link);
    // Tap times from their stored texts; a text that is not a number is left out.
    static QList<double> tapTimes(const QStringList &texts);
};
