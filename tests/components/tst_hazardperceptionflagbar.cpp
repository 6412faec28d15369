/*
 * Taps a HazardPerceptionFlagBar and checks the flags it keeps, their measures and the tap count
 * it reports. The area's width and the flag size decide how many flags fit, while the count runs
 * on independently of how many are shown. The application object is a member, so it exists before
 * a bar is made and its tracer can be examined after the taps.
 */
#include "VELKHazardPerceptionVideoPlayerMobile2.h"
#include "components/HazardPerceptionFlagBar.h"

#include <QTest>

using namespace Qt::StringLiterals;

// The test mode's flags: one per tap, and a full row starts again from one; the spoken count
// goes on counting.
class TestHazardPerceptionFlagBar : public QObject
{
    Q_OBJECT

    VELKHazardPerceptionVideoPlayerMobile2 m_app;

private slots:
    void fillsTheRowThenStartsAgain_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<bool>("large");
        QTest::addColumn<int>("taps");
        QTest::addColumn<int>("shown");
        QTest::addColumn<QString>("spoken");
        QTest::newRow("one tap") << 568.0 << false << 1 << 1 << u"1 tap"_s;
        // A small flag takes 26 units, and 568 / 26 is 21.8, so 21 whole flags fit. Tap 22 clears
        // the row and leaves its own flag; tap 43 does so again after two full rows of 21.
        QTest::newRow("568 units hold 21") << 568.0 << false << 21 << 21 << u"21 taps"_s;
        QTest::newRow("the 22nd tap leaves one") << 568.0 << false << 22 << 1 << u"22 taps"_s;
        QTest::newRow("the 43rd tap leaves one again") << 568.0 << false << 43 << 1 << u"43 taps"_s;
        // The width equals the room of one flag exactly, and that flag still fits.
        QTest::newRow("room for one: every tap shows one") << 26.0 << false << 3 << 1 << u"3 taps"_s;
        QTest::newRow("large flags take 45 units each") << 90.0 << true << 2 << 2 << u"2 taps"_s;
        QTest::newRow("large, third of two") << 90.0 << true << 3 << 1 << u"3 taps"_s;
    }
    void fillsTheRowThenStartsAgain()
    {
        QFETCH(double, width);
        QFETCH(bool, large);
        QFETCH(int, taps);
        QFETCH(int, shown);
        QFETCH(QString, spoken);
        HazardPerceptionFlagBar bar;
        bar.setArea(QRectF(0, 360, width, 30));
        bar.setUseLargeFlags(large);
        for (int i = 0; i < taps; ++i)
            bar.AddClickMarker();
        QCOMPARE(bar.ClickFlags().size(), shown);
        // first() needs a list that is not empty; every row expects at least one flag. The size is
        // the flag itself, the room the width it takes up in the row.
        QCOMPARE(bar.ClickFlags().first().size, large ? 40.0 : 20.0);
        QCOMPARE(bar.ClickFlags().first().room, large ? 45.0 : 26.0);
        QCOMPARE(bar.tapCount(), taps);
        QCOMPARE(bar.tapCountText(), spoken);
        // The tapping must leave no entry behind on the tracer's function stack.
        QVERIFY(m_app.globalTracer().functionStack().isEmpty());
    }

    void createsFlagsAsSingleTapsWouldAndRemovesThemAll()
    {
        HazardPerceptionFlagBar bar;
        bar.setArea(QRectF(0, 360, 568, 30));
        bar.createFlags(0);
        QVERIFY(bar.ClickFlags().isEmpty());
        QCOMPARE(bar.tapCountText(), u"No taps"_s);
        // 25 taps fill the row of 21 once and leave 25 - 21 = 4 flags, while the text keeps the
        // full number.
        bar.createFlags(25);
        QCOMPARE(bar.ClickFlags().size(), 4);
        QCOMPARE(bar.tapCountText(), u"25 taps"_s);
        bar.RemoveUserClicks();
        QVERIFY(bar.ClickFlags().isEmpty());
        QCOMPARE(bar.tapCountText(), u"No taps"_s);
        // The property is read by name, as a QML view would, and must agree with ClickFlags().
        QCOMPARE(bar.property("flags").toList().size(), 0);
    }
};

QTEST_GUILESS_MAIN(TestHazardPerceptionFlagBar)
#include "tst_hazardperceptionflagbar.moc"
