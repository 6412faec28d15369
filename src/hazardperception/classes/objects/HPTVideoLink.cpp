/*
 * Presents a test video and a learn video as one clip, either of which may be absent. Score, pass,
 * attempt date and colour come from the test video alone, with neutral values when there is none;
 * name, hazards and thumbnail prefer the test video and fall back on the learn video.
 * readLastAttemptDetailsFromSQL writes a stored attempt into the videos and then drops the cached
 * attempt flag.
 */
#include "HPTVideoLink.h"

#include "classes/DateUtils.h"

using namespace Qt::StringLiterals;

QString HPTVideoLink::displayName() const
{
    if (testModeVideo)
        return testModeVideo->displayName;
    return learnModeVideo ? learnModeVideo->displayName : QString();
}

const QList<HPTScoringHazard> *HPTVideoLink::scoringHazards() const
{
    // The pointer leads into the video's own list, so it must not outlive that video. Null means
    // the clip has no video at all; a video without hazards gives an empty list instead.
    if (testModeVideo)
        return &testModeVideo->scoringHazards;
    return learnModeVideo ? &learnModeVideo->scoringHazards : nullptr;
}

int HPTVideoLink::lastScore() const
{
    return testModeVideo ? testModeVideo->lastScore : 0;
}

int HPTVideoLink::maxScorePossible() const
{
    return testModeVideo ? testModeVideo->maxScorePossible() : 0;
}

bool HPTVideoLink::lastScoreWasAPass() const
{
    return testModeVideo && testModeVideo->lastScoreWasAPass();
}

bool HPTVideoLink::hasBeenAttempted() const
{
    // Worked out on the first call and then kept. Code that replaces the test video or changes its
    // lastAttemptDate must call clearHasBeenAttemptedCache, or the old answer stays.
    if (!m_hasBeenAttempted)
        m_hasBeenAttempted = testModeVideo && testModeVideo->hasBeenAttempted();
    return *m_hasBeenAttempted;
}

QDateTime HPTVideoLink::lastAttemptDate() const
{
    return testModeVideo ? testModeVideo->lastAttemptDate : QDateTime();
}

QString HPTVideoLink::indicatorColor() const
{
    // Asks the video directly, so the colour does not depend on the cached flag.
    return testModeVideo ? testModeVideo->indicatorColor() : HPTVideo::INDICATOR_COLOR_NEUTRAL;
}

QString HPTVideoLink::thumbnailImageUrl() const
{
    if (testModeVideo)
        return testModeVideo->thumbnailImageUrl;
    return learnModeVideo ? learnModeVideo->thumbnailImageUrl : QString();
}

bool HPTVideoLink::isAllFilesPresent() const
{
    // A clip with one half missing is never complete. isFilePresent starts as false, so a clip
    // also counts as incomplete until both flags are set.
    return testModeVideo && learnModeVideo && testModeVideo->isFilePresent && learnModeVideo->isFilePresent;
}

void HPTVideoLink::readLastAttemptDetailsFromSQL(const QVariantMap &row)
{
    const QString clicks = row.value(u"lastClicks"_s).toString();
    // Splitting an empty string would give a list with one empty entry, which would look like a
    // tap; "12.5,30" gives two entries.
    const QStringList pieces = clicks.isEmpty() ? QStringList() : clicks.split(u',');
    const int score = row.value(u"lastScore"_s).toInt();
    // The learn video takes over taps and score, but not the date or the cheating flag, so its own
    // hasBeenAttempted is unaffected.
    if (learnModeVideo) {
        learnModeVideo->previousAttemptClicks = pieces;
        learnModeVideo->lastScore = score;
    }
    if (testModeVideo) {
        testModeVideo->lastScore = score;
        testModeVideo->lastAttemptDate =
            DateUtils::intToDateTime(row.value(u"lastAttemptDate"_s).toLongLong());
        testModeVideo->previousAttemptClicks = pieces;
        testModeVideo->lastHasCheated = row.value(u"lastHasCheated"_s).toBool();
    }
    // Without this, a clip asked before its first attempt was loaded would go on answering that it
    // had not been attempted.
    clearHasBeenAttemptedCache();
}
