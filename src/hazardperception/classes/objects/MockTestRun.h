#pragma once

#include "HPTVideoLink.h"
#include "MockTestRecord.h"
#include "classes/MockTestFormat.h"

#include <QList>
#include <QString>

// A mock test under way: its format, the clips drawn for it in the order they play, and the clips
// finished so far. The screens of the run hand it from one to the next.
struct MockTestRun
{
    QString testGroupDescription;
    MockTestFormat format;
    QList<HPTVideoLinkPtr> clips;
    QList<MockTestClip> finished;

    // 1-based number of the clip that plays next.
    int nextNumber() const { return int(finished.size()) + 1; }
    bool isComplete() const { return finished.size() >= clips.size(); }
    HPTVideoLinkPtr nextClip() const { return isComplete() ? nullptr : clips.at(finished.size()); }
};
