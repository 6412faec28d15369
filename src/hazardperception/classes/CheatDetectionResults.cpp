#include "CheatDetectionResults.h"

#include "GlobalTracer.h"

const QString CheatDetectionResults::PHRASE_EXCESSIVE_CLICKING =
    QStringLiteral("you clicked an excessive number of times");
const QString CheatDetectionResults::PHRASE_RAPID_CLICKING =
    QStringLiteral("you clicked rapidly in a short period of time");
const QString CheatDetectionResults::PHRASE_CLICKING_IN_PATTERN = QStringLiteral("you clicked in a pattern");

bool CheatDetectionResults::hasCheatingBeenDetected() const
{
    const TracedCall traced(QStringLiteral("CheatDetectionResults.get_hasCheatingBeenDetected"));
    return !m_phrases.isEmpty();
}

void CheatDetectionResults::addCheatingPhrase(const QString &p)
{
    const TracedCall traced(QStringLiteral("CheatDetectionResults.addCheatingPhrase"),
                            {{QStringLiteral("p"), p}});
    m_phrases.append(p);
}

void CheatDetectionResults::addFinding(const Finding &finding)
{
    switch (finding.kind) {
    case Finding::Kind::Excessive:
        addCheatingPhrase(PHRASE_EXCESSIVE_CLICKING);
        break;
    case Finding::Kind::Rapid:
        addCheatingPhrase(PHRASE_RAPID_CLICKING);
        break;
    case Finding::Kind::Pattern:
        addCheatingPhrase(PHRASE_CLICKING_IN_PATTERN);
        break;
    }
    m_findings.append(finding);
}

QString CheatDetectionResults::getCheatingPhrases() const
{
    const TracedCall traced(QStringLiteral("CheatDetectionResults.getCheatingPhrases"));
    QString joined;
    const qsizetype count = m_phrases.size();
    for (qsizetype i = 0; i + 1 < count; ++i) {
        if (i > 0)
            joined += u", ";
        joined += m_phrases.at(i);
    }
    if (count > 1)
        joined += u" and ";
    if (count > 0)
        joined += m_phrases.last();
    return joined;
}
