#pragma once

#include "classes/objects/HPTScoringHazard.h"

#include <QList>

// The scoring hazard the rules' tests share: 5 from 10.0, 4 from 11.0, 3 from 12.0, 2 from 13.0,
// 1 from 14.0 up to 14.96.
inline HPTScoringHazard exampleHazard()
{
    return HPTScoringHazard{10.0, 11.0, 12.0, 13.0, 14.0, 14.96, {}};
}

// count taps, step seconds apart, the first at from.
inline QList<double> evenly(int count, double from, double step)
{
    QList<double> taps;
    for (int i = 0; i < count; ++i)
        taps.append(from + i * step);
    return taps;
}
