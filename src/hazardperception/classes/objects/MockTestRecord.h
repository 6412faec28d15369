#pragma once

#include <QList>
#include <QString>

struct MockTestFormat;

// One clip of a stored mock test: the clip, the test attempt it was stored as, and what it scored.
struct MockTestClip
{
    int testModeVideoId = 0;
    int attemptId = -1;
    int score = 0;
    bool hasCheated = false;

    friend bool operator==(const MockTestClip &, const MockTestClip &) = default;
};

// A mock test as stored on the device: who took it, when, for which account type, its clips in
// the order played, and the result. Kept locally only: the web service has no place for it.
struct MockTestRecord
{
    int id = -1;
    int userId = -1;
    // Integer date of the end of the test.
    qint64 testDate = 0;
    QString testGroupDescription;
    QList<MockTestClip> clips;
    int totalScore = 0;
    int maxScore = 0;
    int passMark = 0;
    bool passed = false;

    // The record of a finished test: its total, maximum and verdict by the format; a voided clip
    // counts 0 whatever it was given.
    static MockTestRecord finished(int userId, qint64 testDate, const QString &testGroupDescription,
                                   const MockTestFormat &format, QList<MockTestClip> clips);

    friend bool operator==(const MockTestRecord &, const MockTestRecord &) = default;
};
