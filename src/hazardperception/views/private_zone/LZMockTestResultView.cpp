/*
 * Shows one stored mock test, found by the record id in the view's data. created loads the record,
 * builds the score, verdict and date texts, then matches each stored clip to a video link of the
 * current volume to fill m_rows and m_links, which share their indexes. openClip uses those
 * indexes to open the results of a clip's attempt. When no record is found, an alert is shown and
 * the texts and rows stay empty.
 */
#include "LZMockTestResultView.h"

#include "VELKHazardPerceptionVideoPlayerMobile2.h"
#include "classes/AppUtils.h"
#include "classes/DateUtils.h"
#include "classes/objects/CurrentlyShowingVideo.h"
#include "platform/ViewNavigator.h"

using namespace Qt::StringLiterals;

const QString LZMockTestResultView::RESULTS_VIEW = u"LZVideoResultsView"_s;
const QString LZMockTestResultView::TEXT_NOT_FOUND = u"This mock test is no longer stored."_s;

LZMockTestResultView::LZMockTestResultView(QObject *parent) : View(parent)
{
    setTitle(u"Mock test result"_s);
    setTabBarVisible(false);
}

void LZMockTestResultView::created()
{
    VELKHazardPerceptionVideoPlayerMobile2 *app = AppUtils::Application();
    bool known = false;
    // Data that does not convert to an int counts as not found, without a database read.
    const int id = data().toInt(&known);
    const DALResult<std::optional<MockTestRecord>> found =
        known ? app->dal().getMockTest(id) : DALResult<std::optional<MockTestRecord>>(std::nullopt);
    // Two cases end here: a failed read, which shows its own error, and a read that found no
    // record, which shows TEXT_NOT_FOUND.
    if (!found || !found.value()) {
        app->alert(found ? TEXT_NOT_FOUND : found.error());
        return;
    }
    m_record = found.value();
    m_score = u"You scored %1 out of %2."_s.arg(m_record->totalScore).arg(m_record->maxScore);
    m_verdict = (m_record->passed ? u"You passed: the pass mark is %1."_s
                                  : u"You did not pass this time: the pass mark is %1."_s)
                    .arg(m_record->passMark);
    const QDateTime date = DateUtils::intToDateTime(m_record->testDate);
    m_when = u"Taken on %1 at %2"_s.arg(DateUtils::getDateFromDate(date), DateUtils::getTimeFromDate(date));

    const HPTVideoGroupPtr volume = AppUtils::getVideoGroupForCurrentVolume();
    for (qsizetype i = 0; i < m_record->clips.size(); ++i) {
        const MockTestClip &clip = m_record->clips.at(i);
        // Stays null when there is no volume or none of its links has this test mode video. It is
        // appended all the same, to keep m_links in step with m_rows.
        HPTVideoLinkPtr link;
        for (const HPTVideoLinkPtr &candidate : volume ? volume->videoLinks : QList<HPTVideoLinkPtr>()) {
            if (candidate->testModeVideo && candidate->testModeVideo->id == clip.testModeVideoId)
                link = candidate;
        }
        m_links.append(link);
        MockTestResultRow row;
        const QString name = link ? link->displayName() : u"A clip no longer carried"_s;
        // The name goes in last, so a % in it is not taken for a place marker.
        row.caption = u"Clip %1: %2"_s.arg(i + 1).arg(name);
        const QString outOf = link ? u" out of %1"_s.arg(link->maxScorePossible()) : QString();
        // A voided clip shows 0 whatever score is stored, such as "0 out of 5, voided for abnormal
        // tapping". Otherwise a score of 3 reads "3 out of 5", or just "3" without a link.
        row.scoreText = clip.hasCheated ? u"0%1, voided for abnormal tapping"_s.arg(outOf)
                                        : QString::number(clip.score) + outOf;
        row.voided = clip.hasCheated;
        row.opens = link && clip.attemptId >= 0;
        m_rows.append(row);
    }
    emit textsChanged();
}

void LZMockTestResultView::activated()
{
    AppUtils::Application()->allowAnyOrientation();
}

QVariantList LZMockTestResultView::rowsForQml() const
{
    QVariantList list;
    list.reserve(m_rows.size());
    for (const MockTestResultRow &row : m_rows)
        list.append(QVariant::fromValue(row));
    return list;
}

void LZMockTestResultView::openClip(int index)
{
    // The opens flag guarantees a link and an attempt id of 0 or more for the code below.
    if (!m_record || index < 0 || index >= m_rows.size() || !m_rows.at(index).opens)
        return;
    auto selection = std::make_shared<CurrentlyShowingVideo>();
    selection->videoLink = m_links.at(index);
    selection->isTestMode = true;
    selection->attemptId = m_record->clips.at(index).attemptId;
    selection->mockTestId = m_record->id;
    navigator()->pushView(RESULTS_VIEW, QVariant::fromValue(selection));
}

void LZMockTestResultView::done()
{
    navigator()->popToFirstView();
}
