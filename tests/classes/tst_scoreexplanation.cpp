/*
 * Compares the sentences shown to a learner with exact expected texts. Taps and hazards go in; out
 * come one line per hazard, one line per reason for voiding a run, or one short text per cue point
 * in the answers. The void lines are built from real results of CheatDetection, so those rows
 * depend on its limits as well as on the wording. Expected texts are typed with plain spaces and
 * pass through noBreak() before the comparison. Many rows sit where rounding to one decimal hides
 * a difference that still decides the points.
 */
#include "TapFixtures.h"
#include "classes/CheatDetection.h"
#include "classes/ScoreExplanation.h"
#include "classes/objects/HPTVideoLink.h"

#include <QRegularExpression>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Builds the expected line for a hit on the first hazard, with the singular for one point. The tap
// is rounded for display: 14.96 reads as 15.0. Each arg() call fills the lowest marker left, so
// the order of the calls matters.
QString scored(int points, double tap, const QString &after)
{
    return u"Hazard 1: %1 — your tap at %2 s came %3."_s
        .arg(points == 1 ? u"1 point"_s : u"%1 points"_s.arg(points))
        .arg(tap, 0, 'f', 1)
        .arg(after);
}

// The texts join a number to its unit " s" with a no-break space; the expectations are written
// with a plain one.
QStringList noBreak(QStringList lines)
{
    // Matches a digit, a space and an s that ends a word, so "2.1 s too" changes while "7 taps"
    // does not. The digit is captured and put back by the replacement.
    static const QRegularExpression unit(u"(\\d) s\\b"_s);
    for (QString &line : lines)
        line.replace(unit, u"\\1\u00A0s"_s);
    return lines;
}

const QString MISSED = u"Hazard 1: 0 points — no tap between 10.0 s and 15.0 s"_s;
} // namespace

// The words for each hazard's points at every window edge, for the taps that voided a run, and
// for the answers' cue points.
class TestScoreExplanation : public QObject
{
    Q_OBJECT

private slots:
    void hazardLines_data()
    {
        QTest::addColumn<QList<double>>("taps");
        QTest::addColumn<QList<HPTScoringHazard>>("hazards");
        QTest::addColumn<QStringList>("lines");
        const QList<HPTScoringHazard> one{exampleHazard()};
        // arg() returns a new string, so this template can be filled again in each row.
        const QString after = u"%1 s after the hazard began to develop"_s;

        QTest::newRow("no taps") << QList<double>{} << one << QStringList{MISSED + u"."_s};
        // The distance runs to the start of the first window: 10.0 less 7.9 is 2.1 s.
        QTest::newRow("before the first window")
            << QList<double>{7.9} << one
            << QStringList{MISSED + u"; your nearest tap was 2.1 s too early."_s};
        // The gap of 0.01 s would round to 0.0, so the text says less than 0.1 s and avoids
        // claiming a miss by nothing.
        QTest::newRow("just before start5")
            << QList<double>{9.99} << one
            << QStringList{MISSED + u"; your nearest tap was less than 0.1 s too early."_s};
        // A delay of zero gets words of its own instead of "0.0 s after".
        QTest::newRow("at start5") << QList<double>{10.0} << one
                                   << QStringList{scored(5, 10.0, u"as the hazard began to develop"_s)};
        // Shown to one decimal, a tap just before an edge reads as the edge itself.
        QTest::newRow("just before start4")
            << QList<double>{10.99} << one << QStringList{scored(5, 10.99, after.arg(u"1.0"))};
        QTest::newRow("at start4") << QList<double>{11.0} << one
                                   << QStringList{scored(4, 11.0, after.arg(u"1.0"))};
        QTest::newRow("just before start3")
            << QList<double>{11.9} << one << QStringList{scored(4, 11.9, after.arg(u"1.9"))};
        QTest::newRow("at start3") << QList<double>{12.0} << one
                                   << QStringList{scored(3, 12.0, after.arg(u"2.0"))};
        // 2.99 s after the start reads as 3.0, the same as the next row, yet it earns 3 points and
        // not 2. Points come from the exact time and just the text is rounded.
        QTest::newRow("just before start2")
            << QList<double>{12.99} << one << QStringList{scored(3, 12.99, after.arg(u"3.0"))};
        QTest::newRow("at start2") << QList<double>{13.0} << one
                                   << QStringList{scored(2, 13.0, after.arg(u"3.0"))};
        QTest::newRow("just before start1")
            << QList<double>{13.9} << one << QStringList{scored(2, 13.9, after.arg(u"3.9"))};
        QTest::newRow("at start1") << QList<double>{14.0} << one
                                   << QStringList{scored(1, 14.0, after.arg(u"4.0"))};
        QTest::newRow("at endTime") << QList<double>{14.96} << one
                                    << QStringList{scored(1, 14.96, after.arg(u"5.0"))};
        // For a late tap the distance runs from the end of the last window, not from the start of
        // the hazard.
        QTest::newRow("just after endTime")
            << QList<double>{14.97} << one
            << QStringList{MISSED + u"; your nearest tap was less than 0.1 s too late."_s};
        QTest::newRow("after the end") << QList<double>{16.26} << one
                                       << QStringList{MISSED + u"; your nearest tap was 1.3 s too late."_s};
        // 13.5 is worth 2 points, 2.0 nothing and 12.3 is worth 3, so the line names the last tap
        // in the list.
        QTest::newRow("the best tap is named, not the first")
            << QList<double>{13.5, 2.0, 12.3} << one << QStringList{scored(3, 12.3, after.arg(u"2.3"))};
        // The taps miss by 8.0 s, about 1.0 s and 0.5 s. Nearness counts in both directions, so
        // 9.5 wins over the late tap.
        QTest::newRow("the nearest of the taps outside")
            << QList<double>{2.0, 16.0, 9.5} << one
            << QStringList{MISSED + u"; your nearest tap was 0.5 s too early."_s};

        // 12.3 lies in the 3-point window of the first hazard and the 5-point window of the
        // second. Both lines name it, and each points to the other so the learner sees why one tap
        // counts twice.
        QTest::newRow("two hazards sharing one tap")
            << QList<double>{12.3}
            << QList<HPTScoringHazard>{exampleHazard(), {12.0, 12.5, 13.0, 13.5, 14.0, 15.0, {}}}
            << QStringList{
                   u"Hazard 1: 3 points — your tap at 12.3 s came 2.3 s after the hazard began to develop. The same tap also scored for hazard 2."_s,
                   u"Hazard 2: 5 points — your tap at 12.3 s came 0.3 s after the hazard began to develop. The same tap also scored for hazard 1."_s};
        // The later hazard is first in the list but becomes hazard 2. Its nearest tap is 28.9,
        // which is 2.1 s before 31.0. The taps are out of order as well.
        QTest::newRow("numbered in time order, not list order")
            << QList<double>{28.9, 12.3}
            << QList<HPTScoringHazard>{{31.0, 32.0, 33.0, 34.0, 35.0, 36.0, {}}, exampleHazard()}
            << QStringList{
                   u"Hazard 1: 3 points — your tap at 12.3 s came 2.3 s after the hazard began to develop."_s,
                   u"Hazard 2: 0 points — no tap between 31.0 s and 36.0 s; your nearest tap was 2.1 s too early."_s};
        QTest::newRow("no hazards") << QList<double>{12.3} << QList<HPTScoringHazard>{} << QStringList{};
    }
    void hazardLines()
    {
        QFETCH(QList<double>, taps);
        QFETCH(QList<HPTScoringHazard>, hazards);
        QFETCH(QStringList, lines);
        QCOMPARE(ScoreExplanation::hazardLines(taps, hazards), noBreak(lines));
    }

    void voidLines_data()
    {
        QTest::addColumn<QList<double>>("taps");
        QTest::addColumn<QStringList>("lines");
        const QString rapid = u"Rapid tapping: %1 taps between %2 s and %3 s."_s;
        const QString pattern = u"Tapping in a pattern: a steady rhythm of %1 taps every %2 s."_s;

        // Thirty taps from 10.0 to 12.9 are many, rapid and steady, yet give no line, because taps
        // inside a hazard are left out of the judgement.
        QTest::newRow("taps inside the hazard only") << evenly(30, 10.0, 0.1) << QStringList{};
        // Alternately 1 s and 3 s apart: never rapid, never a pattern.
        QList<double> irregular;
        // Integer division moves the base by 4 s for every second tap, which gives 20, 21, 24, 25,
        // 28 and so on. The 23 taps exceed the limit of 20 without setting off either of the other
        // findings.
        for (int i = 0; i < 23; ++i)
            irregular.append(20.0 + (i / 2) * 4.0 + (i % 2));
        QTest::newRow("too many")
            << irregular
            << QStringList{u"Too many taps: 23 taps outside the hazards; more than 20 voids a run."_s};
        // The gaps alternate between 0.1 and 0.8 s, so the burst is reported without a rhythm.
        QTest::newRow("one rapid burst") << QList<double>{30.0, 30.1, 30.9, 31.0, 31.8, 31.9}
                                         << QStringList{rapid.arg(6).arg(u"30.0", u"31.9")};
        // The burst runs from 40.0 to 42.4 and holds 8 taps. The lone tap at 2.0 and the one at
        // 44.5, 2.1 s after the burst, must be neither counted nor shown in its times.
        QTest::newRow("a burst for as long as it stays rapid")
            << QList<double>{2.0, 40.0, 40.3, 40.5, 40.9, 41.2, 41.6, 41.7, 42.4, 44.5}
            << QStringList{rapid.arg(8).arg(u"40.0", u"42.4")};
        QTest::newRow("a rhythm") << evenly(7, 20.0, 0.8) << QStringList{pattern.arg(7).arg(u"0.8")};
        // The gaps are 5, then five of 3, then 9. Just the six taps from 25.0 to 40.0 belong to
        // the rhythm, so the count is 6 and not 8.
        QTest::newRow("a rhythm for as long as it holds")
            << QList<double>{20.0, 25.0, 28.0, 31.0, 34.0, 37.0, 40.0, 49.0}
            << QStringList{pattern.arg(6).arg(u"3.0")};
        // Twenty-four gaps of 0.3 s make 7.2 s, hence the end at 27.2. The lines must come in this
        // order: number, speed, rhythm.
        QTest::newRow("all three")
            << evenly(25, 20.0, 0.3)
            << QStringList{u"Too many taps: 25 taps outside the hazards; more than 20 voids a run."_s,
                           rapid.arg(25).arg(u"20.0", u"27.2"), pattern.arg(25).arg(u"0.3")};
        // Six taps span 0.04 s, so first and last both read 20.0 and the text gives one time
        // instead of a range. The gap of 0.008 s would round to 0.0 and is worded as less than 0.1
        // s.
        QTest::newRow("too fast to show apart")
            << evenly(6, 20.0, 0.008)
            << QStringList{u"Rapid tapping: 6 taps at 20.0 s."_s,
                           u"Tapping in a pattern: a steady rhythm of 6 taps less than 0.1 s apart."_s};
    }
    void voidLines()
    {
        QFETCH(QList<double>, taps);
        QFETCH(QStringList, lines);
        HPTVideo video;
        video.scoringHazards = {exampleHazard()};
        // The taps are judged for real here, so a changed limit in the detection shows up as a
        // failing row.
        const std::shared_ptr<CheatDetectionResults> results = CheatDetection::checkForCheating(taps, &video);
        QCOMPARE(ScoreExplanation::voidLines(*results), noBreak(lines));
        // One line for each reason the results screen's sentence gives.
        QCOMPARE(results->findings().size(), lines.size());
    }

    void tappedHereTexts_data()
    {
        QTest::addColumn<QList<double>>("taps");
        QTest::addColumn<bool>("voided");
        QTest::addColumn<QStringList>("texts");
        // Which tap, and how long after the hazard began (or, too early, before it).
        QTest::newRow("4 points and too early")
            << QList<double>{11.5, 28.9} << false
            << QStringList{u"Your tap, 1.5 s after this: 4 points"_s,
                           u"Your nearest tap, 2.1 s before this: too early, 0 points"_s};
        // Times count from the start of the hazard, even for a late tap: 35.5 is 25.5 s after
        // 10.0. The same tap is 4.5 s after 31.0 and scores there, while 36.4 falls beyond the
        // second hazard's end at 36.0.
        QTest::newRow("too late and 1 point")
            << QList<double>{35.5, 36.4} << false
            << QStringList{u"Your nearest tap, 25.5 s after this: too late, 0 points"_s,
                           u"Your tap, 4.5 s after this: 1 point"_s};
        QTest::newRow("1 point and too late")
            << QList<double>{14.5, 37.0} << false
            << QStringList{u"Your tap, 4.5 s after this: 1 point"_s,
                           u"Your nearest tap, 6.0 s after this: too late, 0 points"_s};
        // For the first hazard 10.02 earns 5 and beats 13.5 with 2. Its delay of 0.02 s is shown
        // as less than 0.1 s.
        QTest::newRow("the best of several taps, as the hazard began")
            << QList<double>{13.5, 10.02, 31.4} << false
            << QStringList{u"Your tap, less than 0.1 s after this: 5 points"_s,
                           u"Your tap, 0.4 s after this: 5 points"_s};
        QTest::newRow("no taps") << QList<double>{} << false
                                 << QStringList{u"You did not tap here: 0 points"_s,
                                                u"You did not tap here: 0 points"_s};
        // Both taps would earn 5 points, so the row proves that the voided flag overrides them for
        // each hazard.
        QTest::newRow("voided") << QList<double>{10.5, 31.5} << true
                                << QStringList{u"Your last test was voided: 0 points"_s,
                                               u"Your last test was voided: 0 points"_s};
    }
    void tappedHereTexts()
    {
        QFETCH(QList<double>, taps);
        QFETCH(bool, voided);
        QFETCH(QStringList, texts);
        // The result holds one text per hazard in this order, the first beginning at 10.0 and the
        // second at 31.0.
        const QList<HPTScoringHazard> two{exampleHazard(), {31.0, 32.0, 33.0, 34.0, 35.0, 36.0, {}}};
        QCOMPARE(ScoreExplanation::tappedHereTexts(taps, two, voided), noBreak(texts));
    }

    // Whether the last test was voided is what was stored with it, not judged again from its taps:
    // a test made on another device was judged there.
    void lastTestIsVoidedAsStored_data()
    {
        QTest::addColumn<QStringList>("clicks");
        QTest::addColumn<bool>("attempted");
        QTest::addColumn<bool>("storedVoided");
        QTest::addColumn<QStringList>("texts");
        // Without an attempt the list is empty. The next row has the same lack of taps but was
        // attempted, so it must say that nobody tapped.
        QTest::newRow("never tested") << QStringList{} << false << false << QStringList{};
        QTest::newRow("tested without taps")
            << QStringList{} << true << false << QStringList{u"You did not tap here: 0 points"_s};
        // Clicks are stored as text. The unreadable one is skipped without spoiling the rest, and
        // 12.5 earns 3 points at 2.5 s after the start.
        QTest::newRow("a text that is not a number is left out")
            << QStringList{u"x"_s, u"12.5"_s} << true << false
            << QStringList{u"Your tap, 2.5 s after this: 3 points"_s};
        // Six taps 3 s apart, from 20 to 35: the same count and spacing that voidLines_data()
        // expects to be reported as a pattern. Judging them again would void the run, which is
        // what the last row uses to show that the stored flag decides.
        QStringList rhythm;
        for (int i = 0; i < 6; ++i)
            rhythm.append(QString::number(20 + 3 * i));
        QTest::newRow("voided") << rhythm + QStringList{u"10.5"_s} << true << true
                                << QStringList{u"Your last test was voided: 0 points"_s};
        QTest::newRow("voided elsewhere, by taps that look fine here")
            << QStringList{u"10.5"_s} << true << true
            << QStringList{u"Your last test was voided: 0 points"_s};
        QTest::newRow("a rhythm that was not voided where it was made")
            << rhythm + QStringList{u"10.5"_s} << true << false
            << QStringList{u"Your tap, 0.5 s after this: 5 points"_s};
    }
    void lastTestIsVoidedAsStored()
    {
        QFETCH(QStringList, clicks);
        QFETCH(bool, attempted);
        QFETCH(bool, storedVoided);
        QFETCH(QStringList, texts);
        HPTVideoLink link;
        link.testModeVideo = std::make_shared<HPTVideo>();
        link.testModeVideo->scoringHazards = {exampleHazard()};
        link.testModeVideo->previousAttemptClicks = clicks;
        link.testModeVideo->lastHasCheated = storedVoided;
        // Rows that were not attempted keep the date unset, which is what marks a clip as never
        // tested. The tests depend on a date being there, not on which one it is.
        if (attempted)
            link.testModeVideo->lastAttemptDate = QDateTime::fromSecsSinceEpoch(1425564429, Qt::UTC);
        QCOMPARE(ScoreExplanation::lastTestTappedHereTexts(link), noBreak(texts));
    }
};

QTEST_GUILESS_MAIN(TestScoreExplanation)
#include "tst_scoreexplanation.moc"
