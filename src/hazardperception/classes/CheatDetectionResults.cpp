/*
 * Collects what the tapping checks found, as phrases for the user and as findings with their taps.
 * addFinding() feeds both lists, while addCheatingPhrase() adds only a phrase; whether cheating
 * was detected is decided by the phrases alone.
 */
#include "CheatDetectionResults.h"

#include "GlobalTracer.h"

using namespace Qt::StringLiterals;

const QString CheatDetectionResults::PHRASE_EXCESSIVE_CLICKING =
    u"you clicked an excessive number of times"_s;
const QString CheatDetectionResults::PHRASE_RAPID_CLICKING =
    u"you clicked rapidly in a short period of time"_s;
const QString CheatDetectionResults::PHRASE_CLICKING_IN_PATTERN = u"you clicked in a pattern"_s;

bool CheatDetectionResults::hasCheatingBeenDetected() const
{
    const TracedCall traced(u"CheatDetectionResults.get_hasCheatingBeenDetected"_s);
    return !m_phrases.isEmpty();
}

void CheatDetectionResults::addCheatingPhrase(const QString &p)
{
    const TracedCall traced(u"CheatDetectionResults.addCheatingPhrase"_s, {{u"p"_s, p}});
    m_phrases.append(p);
}

// The phrase goes through addCheatingPhrase(), so that it is traced like one added directly.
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
    const TracedCall traced(u"CheatDetectionResults.getCheatingPhrases"_s);
    QString joined;
    const qsizetype count = m_phrases.size();
    // Joins all but the last phrase with commas. For a, b and c the loop gives "a, b", then " and
    // " and "c" follow; a single phrase skips both the loop and the " and ".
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
