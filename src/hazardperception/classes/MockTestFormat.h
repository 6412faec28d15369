#pragma once

#include <QString>

// The shape of a mock test for the learner's type of account, as the real test has it: how many
// clips, how many developing hazards among them (one clip has two), and the pass mark.
struct MockTestFormat
{
    // Each hazard scores at most this, as in a single test.
    static constexpr int POINTS_PER_HAZARD = 5;

    // Which real test the format follows, for the learner to read.
    QString testName;
    int clipCount = 0;
    int hazardCount = 0;
    int passMark = 0;

    int maxScore() const { return hazardCount * POINTS_PER_HAZARD; }
    bool passes(int totalScore) const { return totalScore >= passMark; }

    // Car, Bike, the local account and any type the app does not know take the car test's format;
    // ADI keeps it with a higher pass mark; LGV and PCV take the longer lorry and bus test.
    static MockTestFormat forAccountType(const QString &testGroupDescription);
    // One sentence saying which format the mock test uses, and why.
    static QString reasonFor(const QString &testGroupDescription);
};
