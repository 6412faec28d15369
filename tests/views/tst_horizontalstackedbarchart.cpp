/*
 * Checks the geometry a stacked bar chart works out from its list of values. The table-driven test
 * gives a chart its values and a size, then compares the position and width of each segment with
 * rows worked out by hand. The last test covers timing: plain field changes stay unseen until
 * refresh(), while a real change of size works the segments out again by itself. Nothing is
 * painted; the checks read the computed rectangles.
 */
#include "components/HorizontalStackedBarChart.h"

#include <QSignalSpy>
#include <QTest>

namespace {
// The shared colour and the empty label leave the value as the only thing that differs between
// elements.
QList<BarChartElement> elementsOf(const QList<int> &values)
{
    QList<BarChartElement> elements;
    for (int value : values)
        elements.append(BarChartElement(value, QString(), 0x123456));
    return elements;
}
} // namespace

// The stacked bar: each segment as wide as its share, rounded on its own, laid end to end; the
// border; and the redraw when the area changes size.
class TestHorizontalStackedBarChart : public QObject
{
    Q_OBJECT

private slots:
    void elementDefaults()
    {
        const BarChartElement element;
        QCOMPARE(element.value, 0);
        QCOMPARE(element.label, QString());
        // 13421772 is 0xCCCCCC, a light grey.
        QCOMPARE(element.color, 13421772u);
    }

    void segments_data()
    {
        QTest::addColumn<QList<int>>("values");
        QTest::addColumn<double>("width");
        QTest::addColumn<QList<int>>("xs");
        QTest::addColumn<QList<int>>("widths");
        // The sum is 14, so 3 gives 3 * 300 / 14 = 64.29, rounded to 64; 1 gives 21 and 10 gives
        // 214. Together that is 299, one short of 300.
        QTest::newRow("falls short of the width")
            << QList<int>{3, 1, 0, 10} << 300.0 << QList<int>{0, 64, 85, 85} << QList<int>{64, 21, 0, 214};
        // Each share is 1.5 and rounds to 2, so the bar ends at 4 though the chart is 3 wide.
        QTest::newRow("halves round up, past the width")
            << QList<int>{1, 1} << 3.0 << QList<int>{0, 2} << QList<int>{2, 2};
        QTest::newRow("one element fills it") << QList<int>{1} << 16.0 << QList<int>{0} << QList<int>{16};
        // The sum is zero here, so the shares must not come from a plain division by it.
        QTest::newRow("all zero") << QList<int>{0, 0, 0} << 300.0 << QList<int>{0, 0, 0}
                                  << QList<int>{0, 0, 0};
        QTest::newRow("no elements") << QList<int>{} << 300.0 << QList<int>{} << QList<int>{};
    }
    void segments()
    {
        QFETCH(QList<int>, values);
        QFETCH(double, width);
        QFETCH(QList<int>, xs);
        QFETCH(QList<int>, widths);
        HorizontalStackedBarChart chart;
        // The list is set before the size, because it is the resize that works the segments out.
        chart.barChartElements = elementsOf(values);
        chart.setSize(QSizeF(width, 20));
        QList<int> gotXs;
        QList<int> gotWidths;
        for (const BarChartSegment &segment : chart.segmentList()) {
            gotXs.append(segment.rect.x());
            gotWidths.append(segment.rect.width());
            QCOMPARE(segment.rect.y(), 0);
            // Segments are one less than the chart's height of 20.
            QCOMPARE(segment.rect.height(), 19);
            QCOMPARE(segment.color, QColor(0x123456));
        }
        QCOMPARE(gotXs, xs);
        QCOMPARE(gotWidths, widths);
        QVERIFY(chart.borderShown());
        QCOMPARE(chart.borderRect(), QRectF(0, -1, width, 20));
    }

    void redrawsWhenAskedOrResized()
    {
        HorizontalStackedBarChart chart;
        QSignalSpy refreshed(&chart, &HorizontalStackedBarChart::refreshed);
        chart.setSize(QSizeF(100, 10));
        QCOMPARE(refreshed.count(), 1);
        chart.setSize(QSizeF(100, 10));
        QCOMPARE(refreshed.count(), 1);

        // A change of the list shows after refresh(), and so does the border turned off.
        chart.barChartElements = elementsOf({1, 3});
        chart.showBorder = false;
        QVERIFY(chart.segmentList().isEmpty());
        QVERIFY(chart.borderShown());
        chart.refresh();
        QCOMPARE(chart.segmentList().size(), 2);
        // 1 of 4 takes 25 of the 100, so the second segment starts at 25 and takes 75.
        QCOMPARE(chart.segmentList().at(1).rect, QRect(25, 0, 75, 9));
        QVERIFY(!chart.borderShown());

        chart.setSize(QSizeF(200, 10));
        QCOMPARE(chart.segmentList().at(1).rect, QRect(50, 0, 150, 9));
        const BarChartSegment drawn = chart.property("segments").toList().at(1).value<BarChartSegment>();
        QCOMPARE(drawn.rect.x(), 50);
        QCOMPARE(drawn.rect.width(), 150);
        QCOMPARE(drawn.color, QColor(0x123456));
    }
};

QTEST_GUILESS_MAIN(TestHorizontalStackedBarChart)
#include "tst_horizontalstackedbarchart.moc"
