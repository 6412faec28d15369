/*
 * Sorts the volume's usable clips into two pools by hazard count, shuffles each, takes clips from
 * the front and shuffles the result so that the two-hazard clip can stand anywhere. One generator
 * serves all three shuffles, so changing their order changes what a seed draws. When the pools
 * cannot fill the format, the result carries an error and no clips.
 */
#include "MockTestDraw.h"

#include "classes/objects/HPTVideoGroup.h"

#include <QRandomGenerator>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {
void shuffle(QList<HPTVideoLinkPtr> &links, QRandomGenerator &random)
{
    // Fisher-Yates with the generator's own bounded draws, so a seed gives the same order everywhere.
    for (qsizetype i = links.size() - 1; i > 0; --i)
        std::swap(links[i], links[qsizetype(random.bounded(quint32(i + 1)))]);
}
} // namespace

MockTestDraw::Result MockTestDraw::drawClips(const HPTVideoGroup &volume, const MockTestFormat &format,
                                             quint32 seed)
{
    QList<HPTVideoLinkPtr> single;
    QList<HPTVideoLinkPtr> twin;
    for (const HPTVideoLinkPtr &link : volume.videoLinks) {
        if (!link || !link->testModeVideo || !link->learnModeVideo)
            continue;
        // A clip with no hazard, or with three or more, joins neither pool.
        const qsizetype hazards = link->testModeVideo->scoringHazards.size();
        if (hazards == 1)
            single.append(link);
        else if (hazards == 2)
            twin.append(link);
    }
    // For 14 clips and 15 hazards this is 13, since 13 x 1 + 1 x 2 = 15.
    const qsizetype singleNeeded = format.clipCount - 1;
    if (format.clipCount < 1 || format.hazardCount != format.clipCount + 1 || twin.isEmpty() ||
        single.size() < singleNeeded)
        return {{},
                u"The volume has too few clips for a mock test of %1 clips with %2 hazards."_s
                    .arg(format.clipCount)
                    .arg(format.hazardCount)};
    QRandomGenerator random(seed);
    shuffle(single, random);
    shuffle(twin, random);
    QList<HPTVideoLinkPtr> clips = single.first(singleNeeded);
    clips.append(twin.first());
    shuffle(clips, random);
    return {clips, {}};
}
