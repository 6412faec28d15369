/*
 * Checks the chart's geometry and texts by giving it made-up records and reading back what it laid
 * out, with no window or painting involved. Setting the size or the records makes the chart lay
 * itself out again, and the points, pass line and labels are then read from that one layout. A
 * point's x comes from its place in date order and its y from its score's share of the height,
 * measured from the top.
 */
#include "components/MockTestChart.h"

#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {
// 05/03/2015 14:07:09 in London, which keeps Greenwich time in March; a day later each.
constexpr qint64 MARCH_2015 = 1425564429;
// In seconds, as the records' dates are. No clock change falls in the days used, so each step
// keeps the local time at 14:07.
constexpr qint64 DAY = 86400;

// The verdict is worked out from the numbers, and a total equal to the pass mark passes.
MockTestRecord record(int id, qint64 date, int total, int maxScore, int passMark)
{
    MockTestRecord r;
    r.id = id;
    r.testDate = date;
    r.totalScore = total;
    r.maxScore = maxScore;
    r.passMark = passMark;
    r.passed = total >= passMark;
    return r;
}
} // namespace

// The test table stores its column values by meta type, and a list of records is one of those
// columns.
Q_DECLARE_METATYPE(QList<MockTestRecord>)

// The mock test chart: a point per stored test in date order, its height the share of its own
// maximum, the pass line stepping to each test's own pass mark, only the latest that leave room to
// tap each, and the texts around it.
class TestMockTestChart : public QObject
{
    Q_OBJECT

private slots:
    // The last column joins the first and last date with a bar, so a missing date still shows as
    // an empty side.
    void layout_data()
    {
        QTest::addColumn<QList<MockTestRecord>>("records");
        QTest::addColumn<double>("width");
        QTest::addColumn<QList<QPointF>>("centres");
        QTest::addColumn<QList<int>>("ids");
        QTest::addColumn<QList<bool>>("passed");
        QTest::addColumn<QList<QRectF>>("passLine");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("passMark");
        QTest::addColumn<QString>("top");
        QTest::addColumn<QString>("dates");

        // The area is 150 high: a total of 30 out of 75 is 40% up, 90 above its foot.
        QTest::newRow("none") << QList<MockTestRecord>{} << 300.0 << QList<QPointF>{} << QList<int>{}
                              << QList<bool>{} << QList<QRectF>{} << QString() << QString() << QString()
                              << u"|"_s;
        // The pass line lies at 150 * (1 - 44 / 75) = 62. A single point sits at half the width,
        // and its date is given as the first only, leaving the last empty.
        QTest::newRow("one, in the middle")
            << QList<MockTestRecord>{record(7, MARCH_2015, 30, 75, 44)} << 300.0 << QList<QPointF>{{150, 90}}
            << QList<int>{7} << QList<bool>{false} << QList<QRectF>{{0, 62, 300, 0}} << u"Your mock tests"_s
            << u"Pass mark: 44 out of 75"_s << u"75"_s << u"05/03/2015|"_s;
        // Three points share the width in two gaps of 150. Totals of 30, 45 and 75 are 40%, 60%
        // and 100%, so y is 90, 60 and 0.
        QTest::newRow("several, stored out of date order")
            << QList<MockTestRecord>{record(3, MARCH_2015 + 2 * DAY, 75, 75, 44),
                                     record(1, MARCH_2015, 30, 75, 44),
                                     record(2, MARCH_2015 + DAY, 45, 75, 44)}
            << 300.0 << QList<QPointF>{{0, 90}, {150, 60}, {300, 0}} << QList<int>{1, 2, 3}
            << QList<bool>{false, true, true} << QList<QRectF>{{0, 62, 300, 0}} << u"Your mock tests"_s
            << u"Pass mark: 44 out of 75"_s << u"75"_s << u"05/03/2015|07/03/2015"_s;
        // Equal dates are ordered by id, so 4 comes before 9 although 9 is given first.
        QTest::newRow("at the same time, the earlier stored first")
            << QList<MockTestRecord>{record(9, MARCH_2015, 60, 75, 44), record(4, MARCH_2015, 15, 75, 44)}
            << 300.0 << QList<QPointF>{{0, 120}, {300, 30}} << QList<int>{4, 9} << QList<bool>{false, true}
            << QList<QRectF>{{0, 62, 300, 0}} << u"Your mock tests"_s << u"Pass mark: 44 out of 75"_s
            << u"75"_s << u"05/03/2015|05/03/2015"_s;
        // A car test, then a lorry test after the account type changed, then the same lorry
        // format again: each as a share of its own maximum, the line at 44 of 75 under the first
        // and at 67 of 100 under the others.
        QTest::newRow("mixed formats")
            << QList<MockTestRecord>{record(1, MARCH_2015, 45, 75, 44),
                                     record(2, MARCH_2015 + DAY, 60, 100, 67),
                                     record(3, MARCH_2015 + 2 * DAY, 100, 100, 67)}
            << 300.0 << QList<QPointF>{{0, 60}, {150, 60}, {300, 0}} << QList<int>{1, 2, 3}
            << QList<bool>{true, false, true} << QList<QRectF>{{0, 62, 75, 0}, {75, 49.5, 225, 0}}
            << u"Your mock tests"_s
            << u"Pass mark: each test's own; scores as a share of each test's maximum"_s << u"100%"_s
            << u"05/03/2015|07/03/2015"_s;
        // 100 wide with points at least 40 apart: three fit, the latest.
        QList<MockTestRecord> five;
        // Totals run 0, 15, 30, 45, 60 on successive days, so the last three have heights and
        // dates that the dropped ones could not be mistaken for.
        for (int i = 0; i < 5; ++i)
            five.append(record(i + 1, MARCH_2015 + i * DAY, 15 * i, 75, 44));
        // Two whole gaps of 40 fit into 100, which makes three points, and these then spread over
        // the full width at 50 apart. The caption still counts all five.
        QTest::newRow("more than fit, the latest")
            << five << 100.0 << QList<QPointF>{{0, 90}, {50, 60}, {100, 30}} << QList<int>{3, 4, 5}
            << QList<bool>{false, true, true} << QList<QRectF>{{0, 62, 100, 0}}
            << u"Your last 3 of 5 mock tests"_s << u"Pass mark: 44 out of 75"_s << u"75"_s
            << u"07/03/2015|09/03/2015"_s;
    }
    void layout()
    {
        QFETCH(QList<MockTestRecord>, records);
        QFETCH(double, width);
        QFETCH(QList<QPointF>, centres);
        QFETCH(QList<int>, ids);
        QFETCH(QList<bool>, passed);
        QFETCH(QList<QRectF>, passLine);
        QFETCH(QString, caption);
        QFETCH(QString, passMark);
        QFETCH(QString, top);
        QFETCH(QString, dates);

        MockTestChart chart;
        chart.setMinimumSpacing(40);
        chart.setSize(QSizeF(width, 150));
        chart.setRecords(records);
        QCOMPARE(chart.shown(), !records.isEmpty());
        QList<QPointF> gotCentres;
        QList<int> gotIds;
        QList<bool> gotPassed;
        for (qsizetype i = 0; i < chart.pointList().size(); ++i) {
            const MockTestChartPoint &point = chart.pointList().at(i);
            gotCentres.append(point.centre);
            gotIds.append(point.recordId);
            gotPassed.append(point.passed);
            // The index is the point's place on the chart, not in the list given: with records
            // stored as 3, 1, 2, index 0 must answer id 1.
            QCOMPARE(chart.recordIdAt(int(i)), point.recordId);
        }
        QCOMPARE(gotCentres, centres);
        QCOMPARE(gotIds, ids);
        QCOMPARE(gotPassed, passed);
        // Neighbouring tests with the same mark share one stretch of line. Where the mark changes,
        // the step falls halfway between the two points: in the mixed row at 75, between 0 and
        // 150, going from 62 up to 150 * (1 - 0.67) = 49.5.
        QCOMPARE(chart.passLineList(), passLine);
        QCOMPARE(chart.caption(), caption);
        QCOMPARE(chart.passMarkText(), passMark);
        QCOMPARE(chart.topLabel(), top);
        QCOMPARE(chart.firstDate() + u'|' + chart.lastDate(), dates);
        QCOMPARE(chart.recordIdAt(-1), -1);
        // One past the last point is no point either. With no records this asks for index 0, which
        // must also give -1.
        QCOMPARE(chart.recordIdAt(int(ids.size())), -1);
    }

    // No size is set here, and both points with their names are expected all the same. The second
    // total is one short of its own mark of 67, so it fails although it would pass the first
    // test's 44.
    void pointsSayDateTotalAndVerdict()
    {
        MockTestChart chart;
        chart.setRecords({record(1, MARCH_2015, 52, 75, 44), record(2, MARCH_2015 + DAY, 66, 100, 67)});
        QCOMPARE(chart.pointList().at(0).name, u"Mock test of 05/03/2015 at 14:07: 52 out of 75, passed"_s);
        QCOMPARE(chart.pointList().at(1).name, u"Mock test of 06/03/2015 at 14:07: 66 out of 100, failed"_s);
        // As QML reads them.
        const QVariantList points = chart.property("points").toList();
        QCOMPARE(points.size(), 2);
        // The list handed to QML must hold the same point values as the C++ one, in the same
        // order.
        QCOMPARE(points.at(1).value<MockTestChartPoint>(), chart.pointList().at(1));
        QCOMPARE(chart.property("passLine").toList().at(0).toRectF(), chart.passLineList().at(0));
    }

    void laysOutAgainWhenResizedOrGivenRecords()
    {
        MockTestChart chart;
        QSignalSpy refreshed(&chart, &MockTestChart::refreshed);
        chart.setRecords({record(1, MARCH_2015, 30, 75, 44), record(2, MARCH_2015 + DAY, 45, 75, 44)});
        QCOMPARE(refreshed.count(), 1);
        chart.setSize(QSizeF(200, 150));
        QCOMPARE(refreshed.count(), 2);
        // The second of two points sits at the right edge, so x follows the new width while y
        // stays at 60 for 45 out of 75.
        QCOMPARE(chart.pointList().at(1).centre, QPointF(200, 60));
        // Setting the size it already has must not lay the chart out again, so the count stays at
        // 2.
        chart.setSize(QSizeF(200, 150));
        QCOMPARE(refreshed.count(), 2);
        // Empty records must clear the earlier points and line as well as hide the chart.
        chart.setRecords({});
        QVERIFY(!chart.shown());
        QVERIFY(chart.pointList().isEmpty());
        QVERIFY(chart.passLineList().isEmpty());
    }
};

// No GUI application is started: the layout is worked out and read without one.
QTEST_GUILESS_MAIN(TestMockTestChart)
#include "tst_mocktestchart.moc"
