/*
 * Holds the text and score of a cue point and works out the label sizes from the box's height.
 * After setArea the owner must call resize, because setArea itself recomputes no sizes.
 */
#include "HPTCuePointText.h"

using namespace Qt::StringLiterals;

HPTCuePointText::HPTCuePointText(QObject *parent) : QObject(parent) {}

void HPTCuePointText::setText(const QString &text)
{
    m_text = text;
    // The metadata file writes line breaks as the two characters backslash and n.
    QString shown = text;
    shown.replace(u"\\n"_s, u"\n"_s);
    m_displayedText = shown;
    emit textChanged();
}

// Whether the tap result shows, and how much bottom padding the text gets, both depend on the
// score being above 0, so their signals go out along with the score's.
void HPTCuePointText::setScore(int score)
{
    m_score = score;
    setTextBottomPadding();
    emit scoreChanged();
    emit tapResultChanged();
    emit styleChanged();
}

void HPTCuePointText::setTapResult(const QString &tapResult)
{
    if (m_tapResult == tapResult)
        return;
    m_tapResult = tapResult;
    emit tapResultChanged();
}

void HPTCuePointText::setOnlyShowScore(bool only)
{
    if (m_onlyShowScore == only)
        return;
    m_onlyShowScore = only;
    emit onlyShowScoreChanged();
}

void HPTCuePointText::setArea(const QRectF &area)
{
    if (m_area == area)
        return;
    m_area = area;
    emit areaChanged();
}

void HPTCuePointText::updateDisplay(const QString &text, int score)
{
    setText(text);
    setScore(score);
}

QString HPTCuePointText::scoreText() const
{
    return scoreShown() ? u"Score "_s + QString::number(m_score) : QString();
}

// Keeps room for the score line only while it shows: a box 200 high gives 200 * 0.13 = 26, or 52
// in score-only mode.
void HPTCuePointText::setTextBottomPadding()
{
    m_textBottomPadding = scoreShown() ? m_area.height() * sizeFactor() : 0;
}

void HPTCuePointText::resize()
{
    const double unit = m_area.height() * sizeFactor();
    m_textFontSize = unit * 0.8;
    m_textSidePadding = unit * 0.5;
    m_textWidth = m_area.width();
    m_scoreFontSize = unit;
    m_scorePadding = unit * 0.5;
    setTextBottomPadding();
    emit styleChanged();
}
