#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The reasons found for judging a test run's tapping abnormal, in the order they were found, with
// the taps that showed each, so that the results can name them.
class CheatDetectionResults
{
public:
    // What one check found: the judged taps that showed it, in the order registered.
    struct Finding
    {
        enum class Kind
        {
            Excessive,
            Rapid,
            Pattern,
        };
        Kind kind = Kind::Excessive;
        QList<double> taps;
    };

    // Lower case and without a full stop: the results screen sets them inside its own sentence.
    static const QString PHRASE_EXCESSIVE_CLICKING;
    static const QString PHRASE_RAPID_CLICKING;
    static const QString PHRASE_CLICKING_IN_PATTERN;

    bool hasCheatingBeenDetected() const;
    void addCheatingPhrase(const QString &p);
    // "a", "a and b", "a, b and c"; the empty text when nothing was found.
    QString getCheatingPhrases() const;

    // Appends the phrase of the finding's kind and keeps the finding.
    void addFinding(const Finding &finding);
    const QList<Finding> &findings() const { return m_findings; }

private:
    QStringList m_phrases;
    QList<Finding> m_findings;
};
