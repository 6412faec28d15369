#pragma once

#include "MockTestFormat.h"
#include "classes/objects/HPTVideoLink.h"

#include <QList>
#include <QString>

struct HPTVideoGroup;

// Draws the clips of one mock test from the volume: as many as the format asks, none twice, with
// exactly one clip of two scoring hazards and the rest of one, so the hazards add up as in the
// real test. The same seed draws the same clips in the same order.
class MockTestDraw
{
public:
    struct Result
    {
        QList<HPTVideoLinkPtr> clips;
        // Empty when the draw succeeded.
        QString error;
        bool ok() const { return error.isEmpty(); }
    };

    static Result drawClips(const HPTVideoGroup &volume, const MockTestFormat &format, quint32 seed);
};
