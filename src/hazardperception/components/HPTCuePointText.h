#pragma once

#include <QObject>
#include <QRectF>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The box of text over the lower part of the video in learn mode while a cue point is active:
// the cue point's explanation and, while a scoring window is active, the score a tap would earn
// now beside what the user's last test earned at that hazard. Its type and paddings are
// fractions of its height.
class HPTCuePointText : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The player makes its cue point text.")
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(int score READ score WRITE setScore NOTIFY scoreChanged)
    Q_PROPERTY(bool onlyShowScore READ onlyShowScore WRITE setOnlyShowScore NOTIFY onlyShowScoreChanged)
    Q_PROPERTY(QRectF area READ area NOTIFY areaChanged)
    // What the two labels show, and whether each takes room in the layout.
    Q_PROPERTY(QString displayedText READ displayedText NOTIFY textChanged)
    Q_PROPERTY(bool textShown READ textShown NOTIFY onlyShowScoreChanged)
    Q_PROPERTY(QString scoreText READ scoreText NOTIFY scoreChanged)
    Q_PROPERTY(bool scoreShown READ scoreShown NOTIFY scoreChanged)
    // What the last test earned at the active hazard; shown beside the score.
    Q_PROPERTY(QString tapResult READ tapResult NOTIFY tapResultChanged)
    Q_PROPERTY(bool tapResultShown READ tapResultShown NOTIFY tapResultChanged)
    // The labels' styles, in units, as the last resize (or score) set them.
    Q_PROPERTY(double textFontSize READ textFontSize NOTIFY styleChanged)
    Q_PROPERTY(double textTopPadding READ textTopPadding CONSTANT)
    Q_PROPERTY(double textSidePadding READ textSidePadding NOTIFY styleChanged)
    Q_PROPERTY(double textBottomPadding READ textBottomPadding NOTIFY styleChanged)
    Q_PROPERTY(double textWidth READ textWidth NOTIFY styleChanged)
    Q_PROPERTY(double scoreFontSize READ scoreFontSize NOTIFY styleChanged)
    Q_PROPERTY(double scorePadding READ scorePadding NOTIFY styleChanged)

public:
    static constexpr double SIZE_FACTOR = 0.13;
    static constexpr double TEXT_TOP_PADDING = 10;

    explicit HPTCuePointText(QObject *parent = nullptr);

    const QString &text() const { return m_text; }
    void setText(const QString &text);
    int score() const { return m_score; }
    void setScore(int score);
    bool onlyShowScore() const { return m_onlyShowScore; }
    void setOnlyShowScore(bool only);
    // Where the box lies on the player, in units.
    QRectF area() const { return m_area; }
    void setArea(const QRectF &area);

    void updateDisplay(const QString &text, int score);
    const QString &tapResult() const { return m_tapResult; }
    void setTapResult(const QString &tapResult);
    bool tapResultShown() const { return scoreShown() && !m_tapResult.isEmpty(); }
    // Recomputes type and paddings from the box's current size.
    void resize();

    // 0.13 of the box's height, doubled in score-only mode.
    double sizeFactor() const { return m_onlyShowScore ? 2 * SIZE_FACTOR : SIZE_FACTOR; }
    const QString &displayedText() const { return m_displayedText; }
    bool textShown() const { return !m_onlyShowScore; }
    QString scoreText() const;
    bool scoreShown() const { return m_score > 0; }
    double textFontSize() const { return m_textFontSize; }
    double textTopPadding() const { return TEXT_TOP_PADDING; }
    double textSidePadding() const { return m_textSidePadding; }
    double textBottomPadding() const { return m_textBottomPadding; }
    double textWidth() const { return m_textWidth; }
    double scoreFontSize() const { return m_scoreFontSize; }
    double scorePadding() const { return m_scorePadding; }

signals:
    void textChanged();
    void scoreChanged();
    void tapResultChanged();
    void onlyShowScoreChanged();
    void areaChanged();
    void styleChanged();

private:
    void setTextBottomPadding();

    QString m_text;
    QString m_displayedText;
    int m_score = 0;
    QString m_tapResult;
    bool m_onlyShowScore = false;
    QRectF m_area;
    double m_textFontSize = 0;
    double m_textSidePadding = 0;
    double m_textBottomPadding = 0;
    double m_textWidth = 0;
    double m_scoreFontSize = 0;
    double m_scorePadding = 0;
};
