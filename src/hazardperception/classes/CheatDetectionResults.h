#pragma once

#include <QString>
#include <QStringList>

// The reasons found for judging a test run's tapping abnormal, in the order they were found.
class CheatDetectionResults
{
public:
    // Lower case and without a full stop: the results screen sets them inside its own sentence.
    static const QString PHRASE_EXCESSIVE_CLICKING;
    static const QString PHRASE_RAPID_CLICKING;
    static const QString PHRASE_CLICKING_IN_PATTERN;

    bool hasCheatingBeenDetected() const;
    void addCheatingPhrase(const QString &p);
    // "a", "a and b", "a, b and c"; the empty text when nothing was found.
    QString getCheatingPhrases() const;

private:
    QStringList m_phrases;
};
