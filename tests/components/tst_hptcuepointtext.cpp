/*
 * Sets an area, a text and a score on an HPTCuePointText and checks the fonts, paddings and labels
 * that follow from them. Sizes derive from the height of the area, the display mode and whether a
 * score is shown. The tests call resize and updateDisplay in either order, and the results have to
 * agree both ways.
 */
#include "components/HPTCuePointText.h"

#include <QTest>

using namespace Qt::StringLiterals;

// The learn mode's cue point text: its labels and their sizes, which follow the box's height.
class TestHPTCuePointText : public QObject
{
    Q_OBJECT

private slots:
    void sizesFollowTheBoxHeight_data()
    {
        QTest::addColumn<bool>("onlyShowScore");
        QTest::addColumn<int>("score");
        QTest::addColumn<double>("textFont");
        QTest::addColumn<double>("sidePadding");
        QTest::addColumn<double>("bottomPadding");
        QTest::addColumn<double>("scoreFont");
        // The height of 120 gives a score font of 120 * 0.13 = 15.6. The text font is 0.8 of that,
        // 12.48, and the side padding half of it, 7.8.
        QTest::newRow("explanation alone") << false << 0 << 12.48 << 7.8 << 0.0 << 15.6;
        // A score above zero adds a bottom padding of one score font, 15.6, which keeps the text
        // clear of the score label.
        QTest::newRow("with a score") << false << 3 << 12.48 << 7.8 << 15.6 << 15.6;
        // Showing the score alone doubles each of these sizes: 31.2 for the score font and 24.96
        // for the text font, even though the text is hidden.
        QTest::newRow("score only") << true << 5 << 24.96 << 15.6 << 31.2 << 31.2;
    }
    void sizesFollowTheBoxHeight()
    {
        QFETCH(bool, onlyShowScore);
        QFETCH(int, score);
        QFETCH(double, textFont);
        QFETCH(double, sidePadding);
        QFETCH(double, bottomPadding);
        QFETCH(double, scoreFont);
        HPTCuePointText box;
        box.setOnlyShowScore(onlyShowScore);
        box.setArea(QRectF(5, 100, 500, 120));
        box.updateDisplay(u"Watch the junction"_s, score);
        box.resize();
        QCOMPARE(box.textShown(), !onlyShowScore);
        QCOMPARE(box.textFontSize(), textFont);
        QCOMPARE(box.textSidePadding(), sidePadding);
        // The top padding stays at 10 in every row, whatever the mode.
        QCOMPARE(box.textTopPadding(), 10.0);
        QCOMPARE(box.textBottomPadding(), bottomPadding);
        QCOMPARE(box.textWidth(), 500.0);
        QCOMPARE(box.scoreFontSize(), scoreFont);
        QCOMPARE(box.scorePadding(), scoreFont / 2);
    }

    void theScoreLabelShowsOnlyAboveZero()
    {
        HPTCuePointText box;
        box.setArea(QRectF(0, 0, 500, 120));
        box.resize();
        box.updateDisplay(u"Watch the junction"_s, 5);
        QVERIFY(box.scoreShown());
        QCOMPARE(box.scoreText(), u"Score 5"_s);
        QCOMPARE(box.textBottomPadding(), 15.6);
        // Setting the score alone is enough: the label and the bottom padding go without another
        // resize.
        box.setScore(0);
        QVERIFY(!box.scoreShown());
        QCOMPARE(box.scoreText(), QString());
        QCOMPARE(box.textBottomPadding(), 0.0);
        box.updateDisplay(QString(), 0);
        QCOMPARE(box.displayedText(), QString());
    }

    void backslashNBecomesALineBreak_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        // In the source, \\n is two characters, a backslash and an n; these are what becomes a
        // line break.
        QTest::newRow("backslash-n") << u"Look ahead.\\nCheck your mirrors."_s
                                     << u"Look ahead.\nCheck your mirrors."_s;
        QTest::newRow("two of them") << u"a\\nb\\nc"_s << u"a\nb\nc"_s;
        QTest::newRow("a real line break stays") << u"a\nb"_s << u"a\nb"_s;
        QTest::newRow("a lone backslash stays") << u"a\\b"_s << u"a\\b"_s;
    }
    void backslashNBecomesALineBreak()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        HPTCuePointText box;
        box.updateDisplay(text, 0);
        // text() keeps what was passed in; only displayedText() has the line breaks put in.
        QCOMPARE(box.text(), text);
        QCOMPARE(box.displayedText(), shown);
    }
};

QTEST_GUILESS_MAIN(TestHPTCuePointText)
#include "tst_hptcuepointtext.moc"
