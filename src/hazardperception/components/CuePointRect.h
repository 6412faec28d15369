#pragma once

#include <QColor>

// A mark on the progress bar's cue point band: a rectangle the band's height, filled with a
// solid colour or with the red that fades across a scoring window, and the start of the cue
// point or window that it marks.
struct CuePointRect
{
    double startTime = 0;
    // From the band's left edge, in units.
    double x = 0;
    double width = 0;
    QColor colour;
    double alpha = 1;
    // Red from opaque at its left edge to FADED_ALPHA at its right edge, in place of the solid fill.
    bool fading = false;

    static constexpr double FADED_ALPHA = 0.05;
};
