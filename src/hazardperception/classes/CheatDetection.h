#pragma once

#include "CheatDetectionResults.h"

#include <QList>

#include <memory>

struct HPTVideo;

// Judges the taps of a test run that fell outside every hazard window for excessive, rapid or
// rhythmic tapping, any of which voids the attempt.
class CheatDetection
{
public:
    CheatDetection() = delete;

    // Most judged taps that are still not excessive.
    static constexpr qsizetype MAX_CLICKS_OUTSIDE_HAZARDS = 20;
    // A rapid burst: this many consecutive judged taps with the last less than the duration after the first.
    static constexpr qsizetype RAPID_CLICKS_COUNT = 6;
    static constexpr double RAPID_CLICKS_DURATION = 2.0;
    // A pattern: this many consecutive judged taps whose every interval lies in the band of the one before.
    static constexpr qsizetype PATTERN_CLICKS_COUNT = 6;
    static constexpr double PATTERN_TOLERANCE = 0.25;
    static constexpr double PATTERN_BAND_LOW = 1 - PATTERN_TOLERANCE;
    // The band reaches further above the previous interval than below it.
    static constexpr double PATTERN_BAND_HIGH = 1 + PATTERN_TOLERANCE * 1.5;

    // Reads the video's scoring hazards; without a video every tap is judged. Changes neither input.
    static std::shared_ptr<CheatDetectionResults> checkForCheating(const QList<double> &taps,
                                                                   const HPTVideo *video);
};
