#pragma once

#include <QColor>
#include <QMetaType>
#include <QtQml/qqmlregistration.h>

// A mark on the progress bar's cue point band: a rectangle the band's height, filled with a
// solid colour or with the red that fades across a scoring window, and the start of the cue
// point or window that it marks.
struct CuePointRect
{
    Q_GADGET
    QML_VALUE_TYPE(cuePointRect)
    Q_PROPERTY(double startTime MEMBER startTime CONSTANT)
    Q_PROPERTY(double x MEMBER x CONSTANT)
    Q_PROPERTY(double width MEMBER width CONSTANT)
    Q_PROPERTY(QColor colour MEMBER colour CONSTANT)
    Q_PROPERTY(double alpha MEMBER alpha CONSTANT)
    Q_PROPERTY(bool fading MEMBER fading CONSTANT)
    Q_PROPERTY(double fadedAlpha READ fadedAlpha CONSTANT)

public:
    double startTime = 0;
    // From the band's left edge, in units.
    double x = 0;
    double width = 0;
    QColor colour;
    double alpha = 1;
    // Red from opaque at its left edge to FADED_ALPHA at its right edge, in place of the solid fill.
    bool fading = false;

    static constexpr double FADED_ALPHA = 0.05;

    double fadedAlpha() const { return FADED_ALPHA; }
};

Q_DECLARE_METATYPE(CuePointRect)
