/*
 * Feeds lists of tap times to the cheating check and compares the joined reasons with the expected
 * text. Taps inside a hazard's scoring window are set aside first; the rest are judged by total
 * count, by six taps in a short span and by evenly spaced intervals, and each test that fires adds
 * a phrase. The rows sit on both sides of each limit. The last cases use a tracer and a replaced
 * clock to look at the call stack during the check and after it returns.
 */
#include "TapFixtures.h"
#include "TracerFixture.h"
#include "TracerNames.h"
#include "classes/CheatDetection.h"
#include "classes/DateUtils.h"
#include "classes/objects/HPTVideo.h"
#include "platform/Clock.h"

#include <QTest>

#include <algorithm>
#include <limits>
#include <utility>

using namespace Qt::StringLiterals;

namespace {
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

const QString &EXCESSIVE = CheatDetectionResults::PHRASE_EXCESSIVE_CLICKING;
const QString &RAPID = CheatDetectionResults::PHRASE_RAPID_CLICKING;
const QString &PATTERN = CheatDetectionResults::PHRASE_CLICKING_IN_PATTERN;
// Joins only the last two reasons; earlier ones are separated by a comma.
const QString AND = u" and "_s;

// Intervals alternating 1 s and 3 s: never six taps within 2 s, never a pattern.
QList<double> irregular(int count, double from)
{
    QList<double> taps;
    // From 20 this gives 20, 21, 24, 25, 28, 29, so six taps span 9 s. The 21st tap lands at 60.
    for (int i = 0; i < count; ++i)
        taps.append(from + (i / 2) * 4.0 + (i % 2));
    return taps;
}

// Returns one tap more than there are intervals: from 30 with 2.0 and 1.5 come 30, 32 and 33.5.
QList<double> withIntervals(double from, const QList<double> &intervals)
{
    QList<double> taps{from};
    for (double interval : intervals)
        taps.append(taps.last() + interval);
    return taps;
}

// Each time an entry is stamped, notes the entry then on top: the traced call it is nested in.
class StackWatchingClock final : public Clock
{
public:
    // Mutable because the clock's const method appends to it. Entries are held by value since the
    // stack pops its own when a call returns.
    mutable QList<FunctionCallMetaData> entriesBelow;
    qint64 currentMSecsSinceEpoch() const override
    {
        if (const StackNode *top = GlobalTracer::current()->functionStack().top())
            entriesBelow.append(top->data);
        return 1425564429000;
    }
};
} // namespace

// Which taps are judged, the three tests and their limits, and how the reasons are joined.
class TestCheatDetection : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this after each data row too, so no row inherits a clock set by an earlier one.
    void cleanup() { DateUtils::setClock(nullptr); }

    void checkForCheating_data()
    {
        QTest::addColumn<QList<double>>("taps");
        QTest::addColumn<QList<HPTScoringHazard>>("hazards");
        QTest::addColumn<QString>("reasons");
        const QList<HPTScoringHazard> one{exampleHazard()};
        // The second window runs from 12.0 to 16.96 and overlaps the first, which ends at 14.96,
        // so a tap at 13.0 lies in both.
        const QList<HPTScoringHazard> overlapping{exampleHazard(), {12.0, 12.5, 13.0, 13.5, 14.0, 16.96, {}}};
        const QString none;

        QTest::newRow("no taps") << QList<double>{} << one << none;
        // These taps run from 10.0 to 12.9 and would trip the count, rapid and pattern tests if
        // judged; setting aside must come before all three.
        QTest::newRow("30 taps all inside the windows") << evenly(30, 10.0, 0.1) << one << none;
        QTest::newRow("20 irregular taps outside") << irregular(20, 20.0) << one << none;
        // Twenty judged taps are still allowed; the 21st is the first too many.
        QTest::newRow("21 irregular taps outside") << irregular(21, 20.0) << one << EXCESSIVE;

        // The sixth tap comes 1.9 s after the first, under the 2 s limit, which itself does not
        // count as rapid. Intervals switching between 0.1 and 0.8 keep the pattern test quiet.
        QTest::newRow("six taps from 30.0 to 31.9")
            << QList<double>{30.0, 30.1, 30.9, 31.0, 31.8, 31.9} << one << RAPID;
        QTest::newRow("six taps exactly 2.0 s from first to sixth")
            << QList<double>{30.0, 30.1, 30.9, 31.0, 31.8, 32.0} << one << none;
        QTest::newRow("five taps within one second")
            << QList<double>{30.0, 30.2, 30.5, 30.6, 30.9} << one << none;
        // The first six taps span 11.8 s; only the six starting at the second tap are rapid, so
        // every start has to be tried.
        QTest::newRow("burst after a slow start")
            << QList<double>{20.0, 30.0, 30.1, 30.9, 31.0, 31.8, 31.9} << one << RAPID;

        QTest::newRow("six taps 3 s apart") << evenly(6, 20.0, 3.0) << one << PATTERN;
        // Six taps give five intervals, and all five must fit one band. Here 1.5 and 2.0625 are
        // the extremes and still fit; the next three rows push one end just outside.
        QTest::newRow("intervals at both band ends")
            << withIntervals(30.0, {2.0, 1.5, 2.0625, 1.6, 2.0}) << one << PATTERN;
        QTest::newRow("1.49 after 2.0 first")
            << withIntervals(30.0, {2.0, 1.49, 1.49, 1.49, 1.49}) << one << none;
        QTest::newRow("1.49 after 2.0 last")
            << withIntervals(30.0, {2.0, 2.0, 2.0, 2.0, 1.49}) << one << none;
        QTest::newRow("just above the upper band end")
            << withIntervals(30.0, {1.5, 2.0703125, 2.0703125, 2.0703125, 2.0703125}) << one << none;
        // The run starting with the 5 s interval fails, but the five 3 s intervals after it form a
        // pattern, so one rejected start must not end the search.
        QTest::newRow("pattern after a rejected start")
            << withIntervals(20.0, {5.0, 3.0, 3.0, 3.0, 3.0, 3.0}) << one << PATTERN;

        // All three tests fire: 25 taps exceed 20, six taps span 1.5 s and the intervals are
        // equal. The reasons keep a fixed order: count, rapid, pattern.
        QTest::newRow("25 taps 0.3 s apart")
            << evenly(25, 20.0, 0.3) << one
            << u"you clicked an excessive number of times, you clicked rapidly in a short period of time and you clicked in a pattern"_s;

        // 20 judged taps plus one at the edge of the window: set aside, or the 21st judged.
        QTest::newRow("at start5 set aside") << QList<double>{10.0} + irregular(20, 20.0) << one << none;
        QTest::newRow("at endTime set aside") << QList<double>{14.96} + irregular(20, 20.0) << one << none;
        QTest::newRow("just before start5 judged")
            << QList<double>{9.99} + irregular(20, 20.0) << one << EXCESSIVE;
        QTest::newRow("just after endTime judged")
            << QList<double>{14.97} + irregular(20, 20.0) << one << EXCESSIVE;
        // 22 taps less one leave 21, just over the limit. Counting the tap at 13.0 once per window
        // would leave 20 and no reason.
        QTest::newRow("in two overlapping windows set aside once")
            << QList<double>{13.0} + irregular(21, 20.0) << overlapping << EXCESSIVE;
        // Without 10.5, 14.0 and 11.0 the taps run from 20 to 35 in steps of 3 s. Intervals are
        // therefore measured between neighbouring judged taps, not neighbours in the input.
        QTest::newRow("set-aside taps between judged ones")
            << QList<double>{20.0, 10.5, 23.0, 14.0, 26.0, 29.0, 11.0, 32.0, 35.0} << one << PATTERN;
        // Six taps from 10.0 to 11.5 would all be set aside by the example hazard; with no hazard
        // they are rapid and evenly spaced.
        QTest::newRow("clip without hazards judges every tap")
            << evenly(6, 10.0, 0.3) << QList<HPTScoringHazard>{} << RAPID + AND + PATTERN;

        QTest::newRow("a tap that is not a number is judged")
            << QList<double>{NaN} + irregular(20, 20.0) << one << EXCESSIVE;
        // No comparison holds for them: never rapid, never outside a band.
        QTest::newRow("six taps that are not numbers") << QList<double>(6, NaN) << one << PATTERN;
        // Reversed, the list starts 60, 57, 56, 53, 52, 49, so sixth minus first is -11, which
        // passes as under 2 s. Sorting the taps before judging would change this result.
        QList<double> backwards = irregular(21, 20.0);
        std::reverse(backwards.begin(), backwards.end());
        // In registered order the sixth tap comes before the first, less than 2 s after it.
        QTest::newRow("taps registered backwards") << backwards << one << EXCESSIVE + AND + RAPID;
    }
    void checkForCheating()
    {
        QFETCH(QList<double>, taps);
        QFETCH(QList<HPTScoringHazard>, hazards);
        QFETCH(QString, reasons);
        HPTVideo video;
        video.displayName = u"CGI Video 1"_s;
        video.scoringHazards = hazards;

        const std::shared_ptr<CheatDetectionResults> results = CheatDetection::checkForCheating(taps, &video);
        QVERIFY(results);
        QCOMPARE(results->getCheatingPhrases(), reasons);
        QCOMPARE(results->hasCheatingBeenDetected(), !reasons.isEmpty());
    }

    void withoutVideoEveryTapIsJudged()
    {
        // The taps run from 10 to 25. With the example hazard, 10 and 13 would be set aside and
        // four taps would be too few for a pattern.
        const std::shared_ptr<CheatDetectionResults> results =
            CheatDetection::checkForCheating(evenly(6, 10.0, 3.0), nullptr);
        QCOMPARE(results->getCheatingPhrases(), PATTERN);
    }

    void joinedPhrases_data()
    {
        QTest::addColumn<QStringList>("phrases");
        QTest::addColumn<QString>("joined");
        QTest::newRow("none") << QStringList{} << QString();
        QTest::newRow("one") << QStringList{RAPID} << RAPID;
        QTest::newRow("two")
            << QStringList{RAPID, PATTERN}
            << u"you clicked rapidly in a short period of time and you clicked in a pattern"_s;
        QTest::newRow("three")
            << QStringList{EXCESSIVE, RAPID, PATTERN}
            << u"you clicked an excessive number of times, you clicked rapidly in a short period of time and you clicked in a pattern"_s;
        QTest::newRow("four") << QStringList{u"a"_s, u"b"_s, u"c"_s, u"d"_s} << u"a, b, c and d"_s;
    }
    void joinedPhrases()
    {
        QFETCH(QStringList, phrases);
        QFETCH(QString, joined);
        CheatDetectionResults results;
        for (const QString &p : phrases)
            results.addCheatingPhrase(p);
        QCOMPARE(results.getCheatingPhrases(), joined);
        QCOMPARE(results.hasCheatingBeenDetected(), !phrases.isEmpty());
    }

    void tracerEntryNamesVideoAndTapCount_data()
    {
        QTest::addColumn<bool>("withVideo");
        QTest::addColumn<QList<double>>("taps");
        QTest::addColumn<QString>("videoText");
        QTest::addColumn<QString>("countText");
        // Both rows must give at least one reason, because the clock sees the entry only while a
        // phrase is being added.
        QTest::newRow("named video, 21 taps") << true << irregular(21, 20.0) << u"CGI Video 1"_s << u"21"_s;
        QTest::newRow("no video, 25 taps") << false << evenly(25, 20.0, 0.3) << u"NULL"_s << u"25"_s;
    }
    void tracerEntryNamesVideoAndTapCount()
    {
        QFETCH(bool, withVideo);
        QFETCH(QList<double>, taps);
        QFETCH(QString, videoText);
        QFETCH(QString, countText);
        TracerFixture traced;
        HPTVideo video;
        video.displayName = u"CGI Video 1"_s;
        video.scoringHazards = {exampleHazard()};

        // The entry is popped on return; it shows while the phrases are added inside the call.
        StackWatchingClock clock;
        DateUtils::setClock(&clock);
        const std::shared_ptr<CheatDetectionResults> results =
            CheatDetection::checkForCheating(taps, withVideo ? &video : nullptr);
        DateUtils::setClock(nullptr);

        QVERIFY(results->hasCheatingBeenDetected());
        // Without this check an empty list would skip the loop below and the test would pass
        // having compared nothing.
        QVERIFY(!clock.entriesBelow.isEmpty());
        for (const FunctionCallMetaData &entry : std::as_const(clock.entriesBelow)) {
            QCOMPARE(entry.FunctionName(), u"CheatDetection.checkForCheating"_s);
            const QVariantMap params = entry.Params().toMap();
            // A QVariantMap returns its keys sorted, so the expected list is in alphabetical
            // order, not the order of recording.
            QCOMPARE(params.keys(), (QStringList{u"clicks_DONOTMODIFY_length"_s, u"video"_s}));
            QCOMPARE(params.value(u"video"_s).toString(), videoText);
            // Recorded as text, not as a number.
            QCOMPARE(params.value(u"clicks_DONOTMODIFY_length"_s).typeId(), QMetaType::QString);
            QCOMPARE(params.value(u"clicks_DONOTMODIFY_length"_s).toString(), countText);
        }
        QVERIFY(traced.tracer().functionStack().isEmpty());
    }

    void normalReturnsLeaveTheStackAsItWas()
    {
        TracerFixture traced;
        GlobalTracer &tracer = traced.tracer();
        HPTVideo video;
        video.displayName = u"CGI Video 1"_s;
        video.scoringHazards = {exampleHazard()};
        tracer.newFunctionCalled(u"Caller.outer"_s);

        // Covers returns with no reason, with no taps at all and with all three reasons; of the
        // first list, 12.0 is set aside and two taps are judged.
        for (const QList<double> &taps :
             {QList<double>{3.0, 12.0, 40.0}, QList<double>{}, evenly(25, 20.0, 0.3)}) {
            const std::shared_ptr<CheatDetectionResults> results =
                CheatDetection::checkForCheating(taps, &video);
            QCOMPARE(results->hasCheatingBeenDetected(), !results->getCheatingPhrases().isEmpty());
            // Checked after each call: an entry left behind would show above the caller's, and one
            // popped too many would remove the caller's own.
            QCOMPARE(namesOnStack(tracer.functionStack()), QStringList{u"Caller.outer"_s});
        }
    }
};

QTEST_GUILESS_MAIN(TestCheatDetection)
#include "tst_cheatdetection.moc"
