/*
 * Checks how taps on a clip turn into points. The first table probes a single hazard at its window
 * edges, the second scores lists of taps against lists of hazards, where each hazard takes its
 * best tap and the results are added. A further test checks that scoring under the tracer leaves
 * the call stack balanced. The last one draws random hazards and taps and tests rules that hold
 * for any input, since it has no expected scores to compare with.
 */
#include "TapFixtures.h"
#include "TracerFixture.h"
#include "classes/ScoreCalculator.h"

#include <QRandomGenerator>
#include <QTest>

#include <algorithm>
#include <limits>

using namespace Qt::StringLiterals;

namespace {
// Comparisons with it, even to itself, are false, so it lies in no window, yet it can upset a
// search for the best or nearest value.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();

// Takes the starts from the 5-point window down to the 1-point window, so the times ascend while
// the points fall. The last member of the struct is left at its default.
HPTScoringHazard hazard(double start5, double start4, double start3, double start2, double start1,
                        double endTime)
{
    return HPTScoringHazard{start5, start4, start3, start2, start1, endTime, {}};
}

// Seventeen significant digits are enough to give back the exact double, so a failing random list
// can be copied from the message into a test row.
QString describe(const QList<double> &taps)
{
    QStringList texts;
    for (double t : taps)
        texts.append(QString::number(t, 'g', 17));
    return texts.join(u',');
}
} // namespace

// Window bounds of one hazard, best tap per hazard, and the sum over a clip's hazards.
class TestScoreCalculator : public QObject
{
    Q_OBJECT

private slots:
    // A window includes its start and ends just before the next one: 10.999 still earns 5, while
    // 11.0 earns 4. The last window differs, since endTime itself still scores: 14.96 earns 1 and
    // 14.97 earns 0.
    void scoreForTime_data()
    {
        QTest::addColumn<double>("time");
        QTest::addColumn<int>("score");
        QTest::newRow("just before start5") << 9.99 << 0;
        QTest::newRow("at start5") << 10.0 << 5;
        QTest::newRow("just before start4") << 10.999 << 5;
        QTest::newRow("at start4") << 11.0 << 4;
        QTest::newRow("at start3") << 12.0 << 3;
        QTest::newRow("at start2") << 13.0 << 2;
        QTest::newRow("just before start1") << 13.999 << 2;
        QTest::newRow("at start1") << 14.0 << 1;
        QTest::newRow("at endTime") << 14.96 << 1;
        QTest::newRow("just after endTime") << 14.97 << 0;
        QTest::newRow("not a number") << NaN << 0;
        QTest::newRow("infinity") << Inf << 0;
        QTest::newRow("minus infinity") << -Inf << 0;
    }
    void scoreForTime()
    {
        QFETCH(double, time);
        QFETCH(int, score);
        QCOMPARE(exampleHazard().getScoreForTime(time), score);
    }

    void calculateScore_data()
    {
        QTest::addColumn<QList<double>>("taps");
        QTest::addColumn<QList<HPTScoringHazard>>("hazards");
        QTest::addColumn<int>("score");
        const QList<HPTScoringHazard> one{exampleHazard()};
        const QList<HPTScoringHazard> two{exampleHazard(), hazard(30.0, 31.0, 32.0, 33.0, 34.0, 35.0)};
        // Both hazards cover 12.2. In the first it falls between 12.0 and 13.0 for 3 points, in
        // the second between 12.0 and 12.5 for 5. A tap is not used up by one hazard, so the total
        // is 8.
        const QList<HPTScoringHazard> overlapping{exampleHazard(),
                                                  hazard(12.0, 12.5, 13.0, 13.5, 14.0, 15.0)};
        QTest::newRow("no taps") << QList<double>{} << one << 0;
        QTest::newRow("no hazards") << QList<double>{10.5, 11.5} << QList<HPTScoringHazard>{} << 0;
        QTest::newRow("best tap last") << QList<double>{13.5, 10.5} << one << 5;
        QTest::newRow("best tap first") << QList<double>{10.5, 13.5} << one << 5;
        // The taps are worth 4, 1 and 4. The result is 4, so neither the last tap nor the sum
        // decides.
        QTest::newRow("a worse tap between better ones") << QList<double>{11.5, 14.5, 11.2} << one << 4;
        QTest::newRow("more taps in the windows add nothing")
            << QList<double>{10.5, 10.6, 10.7, 14.0} << one << 5;
        QTest::newRow("taps outside the windows cost nothing") << QList<double>{1.0, 13.5, 20.0} << one << 2;
        QTest::newRow("two hazards, 5 and 3") << QList<double>{10.2, 32.5} << two << 8;
        QTest::newRow("one tap, two overlapping hazards") << QList<double>{12.2} << overlapping << 3 + 5;
        // The first value is not a number on purpose: a search that took it as its starting best
        // would reject each later tap, because the comparisons would be false.
        QTest::newRow("not a number beside a tap") << QList<double>{NaN, 14.5, NaN} << one << 1;
        QTest::newRow("only taps that are not numbers") << QList<double>{NaN, NaN} << two << 0;
    }
    void calculateScore()
    {
        QFETCH(QList<double>, taps);
        QFETCH(QList<HPTScoringHazard>, hazards);
        QFETCH(int, score);
        QCOMPARE(ScoreCalculator::calculateScore(taps, hazards), score);
    }

    void tracedScoringLeavesTheStackAsItWas()
    {
        TracerFixture traced;
        // Puts one frame on the stack before scoring. Afterwards a frame left behind would give a
        // depth of 2, and one popped too often a depth of 0.
        traced.tracer().newFunctionCalled(u"Caller.outer"_s);
        // The best tap, 10.5, earns 5 from each of the two equal hazards, which makes 10.
        QCOMPARE(ScoreCalculator::calculateScore({9.0, 10.5, 13.5, NaN}, {exampleHazard(), exampleHazard()}),
                 10);
        const Stack &stack = traced.tracer().functionStack();
        QCOMPARE(stack.depth(), 1);
        QCOMPARE(stack.top()->data.FunctionName(), u"Caller.outer"_s);
    }

    void randomTapListsStayInRangeAndIgnoreOrder()
    {
        // A fixed seed gives the same sequence on each run, so a failing round can be reproduced.
        QRandomGenerator random(20150305);
        for (int round = 0; round < 500; ++round) {
            QList<HPTScoringHazard> hazards;
            const int hazardCount = random.bounded(5);
            for (int h = 0; h < hazardCount; ++h) {
                // Ascending times, with empty windows now and then.
                double times[6];
                times[0] = random.bounded(50.0);
                // Each step is 0 about one time in four and otherwise below 2.0, so the times
                // never descend and the end stays below 60. A step of 0 makes a window empty.
                for (int k = 1; k < 6; ++k)
                    times[k] = times[k - 1] + (random.bounded(4) == 0 ? 0.0 : random.bounded(2.0));
                hazards.append(hazard(times[0], times[1], times[2], times[3], times[4], times[5]));
            }
            QList<double> taps;
            // From 0 to 29 taps between -5 and 65, which reaches beyond both ends of the possible
            // hazards, with about one in ten not a number.
            const int tapCount = random.bounded(30);
            for (int t = 0; t < tapCount; ++t)
                taps.append(random.bounded(10) == 0 ? NaN : random.bounded(70.0) - 5.0);

            const int score = ScoreCalculator::calculateScore(taps, hazards);
            const QString context = u"round %1, taps %2"_s.arg(round).arg(describe(taps));
            // Five points per hazard is the ceiling, and with no hazards the score has to be
            // exactly 0.
            QVERIFY2(score >= 0 && score <= 5 * hazardCount, qPrintable(context));

            QList<double> reordered = taps;
            std::reverse(reordered.begin(), reordered.end());
            QVERIFY2(ScoreCalculator::calculateScore(reordered, hazards) == score, qPrintable(context));
            // Reversing swaps first and last, and shuffling also moves the values that are not
            // numbers to arbitrary places. Neither may change the score.
            std::shuffle(reordered.begin(), reordered.end(), random);
            QVERIFY2(ScoreCalculator::calculateScore(reordered, hazards) == score, qPrintable(context));

            // Only the best tap counts, so one more tap can never lower the score.
            reordered.insert(random.bounded(int(reordered.size()) + 1), random.bounded(70.0) - 5.0);
            // The upper limit of bounded() is excluded, so size + 1 lets the new tap land at the
            // end too, and at 0 in an empty list. The score stays equal when that tap misses or is
            // no better than the best one.
            QVERIFY2(ScoreCalculator::calculateScore(reordered, hazards) >= score, qPrintable(context));
        }
    }
};

QTEST_GUILESS_MAIN(TestScoreCalculator)
#include "tst_scorecalculator.moc"
