/*
 * Shows the score, advice and breakdown after a test, or tips after the answers. created() starts
 * from the values the player left in the clip, and a stored attempt, when asked for, overrides
 * them from its database row. From these it picks the texts, fills in their placeholders and
 * builds the breakdown before one signal announces the lot. The buttons reuse the shared run
 * object for the next run, so its mode and ids are reset before it is passed on.
 */
#include "LZVideoResultsView.h"

#include "VELKHazardPerceptionVideoPlayerMobile2.h"
#include "classes/AppUtils.h"
#include "classes/CheatDetection.h"
#include "classes/ScoreExplanation.h"
#include "platform/ViewNavigator.h"

using namespace Qt::StringLiterals;

const QString LZVideoResultsView::READY_TO_PLAY_VIEW = u"LZVideoReadyToPlayView"_s;
const QString LZVideoResultsView::TEXT_SCORE = u"You scored <<SCORE>> out of <<TOTALSCORE>>."_s;
const QString LZVideoResultsView::TEXT_SCORE_VOIDED = u"You scored 0 out of <<TOTALSCORE>>."_s;
const QString LZVideoResultsView::TEXT_ATTEMPT_NOT_FOUND =
    u"The results of this attempt are no longer stored."_s;
const QString LZVideoResultsView::TEXT_CONGRATULATIONS =
    u"Congratulations, if you can consistently score like this you have a good chance of passing your real test!"_s;
const QString LZVideoResultsView::TEXT_VOIDED_START =
    u"The software has detected abnormal tap activity during this video because "_s;
const QString LZVideoResultsView::TEXT_VOIDED_REAL_TEST =
    u"If you click rapidly, in a pattern or just too many times in the real test, you may also score 0."_s;
const QString LZVideoResultsView::TEXT_VOIDED_NOT_THE_SAME =
    u"Our abnormal click detection software is not exactly the same as that used in the real tests as the DVSA do not publish these details. The DVSA test may be more strict!"_s;
const QString LZVideoResultsView::TEXT_TEST_TIPS =
    u"Ideally you should be able to score at least 4 out of 5 points in each video.\n\n"
    u"REMEMBER: a developing hazard is one which will eventually cause you, the driver, to change course or speed, or even to stop.\n\n"
    u"We strongly RECOMMEND that you DO NOT look at the answers for this video until you can score at least 4 out of 5 on it.\n\n"
    u"If you have tried this video several times and are completely stuck, watch the answer video and then retest until you score 4 or 5 consistently."_s;
const QString LZVideoResultsView::TEXT_ANSWERS_TIPS =
    u"Whenever you see anything that could develop and make the driver change direction, slow down or stop, click the mouse, wait a second or so, and click again.\n\n"
    u"Don't respond only once for each potential developing hazard: a single early response may score zero. Respond 2 or 3 times each time something happens, but not wildly, because in the real DVSA test that scores zero too. You have been warned!"_s;

namespace {
// A text without the placeholder stays as it is. "<<SCORE>>" does not occur inside
// "<<TOTALSCORE>>", so the order of the replacements does not matter.
void replaceFirst(QString &text, QStringView placeholder, const QString &value)
{
    if (const qsizetype at = text.indexOf(placeholder); at >= 0)
        text.replace(at, placeholder.size(), value);
}
} // namespace

LZVideoResultsView::LZVideoResultsView(QObject *parent) : View(parent)
{
    setTitle(u"Results"_s);
    setTabBarVisible(false);
}

void LZVideoResultsView::created()
{
    m_loadedVideo = data().value<std::shared_ptr<CurrentlyShowingVideo>>();
    // Without a clip the texts stay empty and the constructor's title remains.
    if (!m_loadedVideo || !m_loadedVideo->videoLink)
        return;
    const HPTVideoLink &link = *m_loadedVideo->videoLink;
    const bool test = m_loadedVideo->isTestMode;
    setTitle(link.displayName() + u" - "_s + (test ? u"Results"_s : u"Tips"_s));
    // The run that just ended, as the player left it in the clip, unless a stored attempt is asked for.
    std::shared_ptr<CheatDetectionResults> cheating = m_loadedVideo->lastCheatDetectionResult;
    bool voided = cheating && cheating->hasCheatingBeenDetected();
    int scored = link.lastScore();
    bool passed = link.lastScoreWasAPass();
    QStringList clicks = link.testModeVideo ? link.testModeVideo->previousAttemptClicks : QStringList();
    // An attemptId of 0 or more asks for that stored attempt; -1 means the run that has just
    // ended.
    if (test && m_loadedVideo->attemptId >= 0 && link.testModeVideo) {
        VELKHazardPerceptionVideoPlayerMobile2 *app = AppUtils::Application();
        const DALResult<std::optional<DAL::Row>> attempt =
            app->dal().getVideoAttempt(m_loadedVideo->attemptId);
        // Either the query failed or it found no row. Both only raise an alert, and the values
        // taken from the clip above stay in use.
        if (!attempt || !attempt.value()) {
            app->alert(attempt ? TEXT_ATTEMPT_NOT_FOUND : attempt.error());
        } else {
            const DAL::Row &row = *attempt.value();
            // Works on a copy, so that looking at an old attempt does not overwrite the clip's
            // latest score and date; the copy also lets the clip's own pass rule judge the stored
            // score.
            HPTVideo asScored = *link.testModeVideo;
            asScored.lastScore = row.value(u"score"_s).toInt();
            asScored.lastAttemptDate =
                QDateTime::fromSecsSinceEpoch(row.value(u"attemptDate"_s).toLongLong());
            scored = asScored.lastScore;
            passed = asScored.lastScoreWasAPass();
            // Reverses the player's comma-joined text: "1.5,12.25" gives two taps, and skipping
            // empty parts makes an empty text give none instead of one blank entry.
            clicks = row.value(u"clicks"_s).toString().split(u',', Qt::SkipEmptyParts);
            voided = row.value(u"hasCheated"_s).toBool();
            // The reasons are not stored; the same taps give them again.
            cheating = voided
                           ? CheatDetection::checkForCheating(ScoreExplanation::tapTimes(clicks), &asScored)
                           : nullptr;
        }
    }

    m_scoreVisible = test;
    // The order matters: an answers run shows tips even if the clip's last test was voided, and a
    // voided test never gets the congratulations.
    if (!test) {
        m_score.clear();
        m_message = TEXT_ANSWERS_TIPS;
    } else if (voided) {
        m_score = TEXT_SCORE_VOIDED;
        m_message = TEXT_VOIDED_START + cheating->getCheatingPhrases() + u".\n\n"_s + TEXT_VOIDED_REAL_TEST +
                    u"\n\n"_s + TEXT_VOIDED_NOT_THE_SAME;
    } else {
        m_score = TEXT_SCORE;
        m_message = passed ? TEXT_CONGRATULATIONS : TEXT_TEST_TIPS;
    }
    const QString score = QString::number(scored);
    const QString total = QString::number(link.maxScorePossible());
    // With a score of 4 out of 5, TEXT_SCORE becomes "You scored 4 out of 5." The voided text has
    // its 0 written in and takes only the total.
    for (QString *text : {&m_score, &m_message}) {
        replaceFirst(*text, u"<<SCORE>>", score);
        replaceFirst(*text, u"<<TOTALSCORE>>", total);
    }
    // The cheating results are passed on only for a voided attempt, because fillBreakdown() takes
    // a non-null pointer to mean that the reasons replace the hazards.
    if (test)
        fillBreakdown(link, clicks, voided ? cheating.get() : nullptr);
    emit textsChanged();
}

void LZVideoResultsView::fillBreakdown(const HPTVideoLink &link, const QStringList &clicks,
                                       const CheatDetectionResults *cheating)
{
    if (cheating) {
        m_breakdown = ScoreExplanation::voidLines(*cheating);
        m_breakdownTitle = ScoreExplanation::TITLE_VOIDED;
    } else if (const QList<HPTScoringHazard> *hazards = link.scoringHazards();
               hazards && link.testModeVideo) {
        // The attempt's taps, on the test video's timeline.
        m_breakdown = ScoreExplanation::hazardLines(ScoreExplanation::tapTimes(clicks), *hazards);
        m_breakdownTitle = ScoreExplanation::TITLE_SCORED;
    }
    // Covers both a list that came out empty and a clip without hazards or test video, so that no
    // title stands over nothing.
    if (m_breakdown.isEmpty())
        m_breakdownTitle.clear();
}

void LZVideoResultsView::activated()
{
    AppUtils::Application()->allowAnyOrientation();
}

void LZVideoResultsView::retakeTest()
{
    openReadyToPlay(true);
}

void LZVideoResultsView::showAnswers()
{
    openReadyToPlay(false);
}

void LZVideoResultsView::openReadyToPlay(bool testMode)
{
    // A single run of the clip, whatever these results were of.
    if (m_loadedVideo) {
        // data() holds a pointer to this same object, so the changes reach the next screen.
        // Clearing attemptId makes the next results show the new run instead of the old attempt,
        // and clearing mockTestId makes watchAnotherVideo() go to the first screen afterwards.
        m_loadedVideo->isTestMode = testMode;
        m_loadedVideo->attemptId = -1;
        m_loadedVideo->mockTestId = -1;
    }
    // Replacing keeps repeated retakes from piling up results screens on the stack.
    navigator()->replaceView(READY_TO_PLAY_VIEW, data());
}

void LZVideoResultsView::watchAnotherVideo()
{
    // Opened from a mock test's result, which lies beneath: back to it.
    if (m_loadedVideo && m_loadedVideo->mockTestId >= 0)
        navigator()->popView();
    else
        navigator()->popToFirstView();
}
