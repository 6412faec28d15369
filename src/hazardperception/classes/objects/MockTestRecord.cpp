/*
 * Turns a finished mock test into a storable record, summing the clip scores and taking the
 * maximum, pass mark and verdict from the format.
 */
#include "MockTestRecord.h"

#include "classes/MockTestFormat.h"

MockTestRecord MockTestRecord::finished(int userId, qint64 testDate, const QString &testGroupDescription,
                                        const MockTestFormat &format, QList<MockTestClip> clips)
{
    MockTestRecord record;
    record.userId = userId;
    record.testDate = testDate;
    record.testGroupDescription = testGroupDescription;
    for (MockTestClip &clip : clips) {
        // Zeroing the clip itself keeps the stored clips in step with totalScore: 4, 5 (voided)
        // and 3 total 7.
        if (clip.hasCheated)
            clip.score = 0;
        record.totalScore += clip.score;
    }
    record.clips = std::move(clips);
    record.maxScore = format.maxScore();
    record.passMark = format.passMark;
    record.passed = format.passes(record.totalScore);
    return record;
}
