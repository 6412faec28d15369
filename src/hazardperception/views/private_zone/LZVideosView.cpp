/*
 * Builds the rows of the clip list and sends the learner on from it to a clip's mode choice, the
 * mock test or the help. The volume's group is fetched on creation; activation then loads the
 * current user's attempts and makes one row per clip from it. Rows stand in the order of the
 * group's links, so a row's index is also its clip's index.
 */
#include "LZVideosView.h"

#include "LZVideoFileManagementView.h"
#include "LZVideosViewRow.h"
#include "VELKHazardPerceptionVideoPlayerMobile2.h"
#include "classes/AppUtils.h"
#include "classes/DateUtils.h"
#include "platform/FileLocations.h"
#include "platform/ViewNavigator.h"
#include "views/HelpView.h"

using namespace Qt::StringLiterals;

const QString LZVideosView::NO_ATTEMPT_DATE_TEXT = u"None"_s;
const QString LZVideosView::MODE_SELECTOR_VIEW = u"LZVideoModeSelectorView"_s;
const QString LZVideosView::MOCK_TEST_INTRO_VIEW = u"LZMockTestIntroView"_s;

LZVideosView::LZVideosView(QObject *parent) : View(parent)
{
    setTitle(u"Videos"_s);
}

// The rows are children of this screen and would be deleted with it, so each is first detached and
// then left to the event loop to delete.
LZVideosView::~LZVideosView()
{
    // The shell lets go of the list drawing the rows in a later turn than the navigator lets go
    // of this screen, so the rows outlive it until then.
    for (QObject *row : std::as_const(m_rows)) {
        row->setParent(nullptr);
        row->deleteLater();
    }
}

void LZVideosView::created()
{
    m_videoGroup = AppUtils::getVideoGroupForCurrentVolume();
}

void LZVideosView::activated()
{
    auto *app = AppUtils::Application();
    // Attempts are loaded before the rows are made, because a row copies its clip's score and date
    // in its constructor. A failed load is told of, and the list is still shown.
    const DALResult<void> loaded = AppUtils::loadAttemptDataFromDatabaseForCurrentUser();
    if (!loaded)
        app->alert(loaded.error());
    app->allowAnyOrientation();
    bindPortrait();
}

void LZVideosView::bindPortrait()
{
    if (m_bindPortraitDone)
        return;
    // Later calls stop at this flag, so the row objects already handed out stay the same ones.
    m_bindPortraitDone = true;
    if (!m_videoGroup)
        return;
    const QString appFolder = AppUtils::Application()->fileLocations().appFolder();
    m_rows.reserve(m_videoGroup->videoLinks.size());
    for (const HPTVideoLinkPtr &link : std::as_const(m_videoGroup->videoLinks))
        m_rows.append(new LZVideosViewRow(link, appFolder, this));
    emit rowsChanged();
}

void LZVideosView::chooseVideo(int index)
{
    // This check also covers a missing volume: without a group there are no rows, so no index gets
    // as far as the group below.
    if (index < 0 || index >= m_rows.size())
        return;
    navigator()->pushView(MODE_SELECTOR_VIEW, QVariant::fromValue(m_videoGroup->videoLinks.at(index)));
}

void LZVideosView::startMockTest()
{
    // With a video file missing, the file management screen opens in place of the mock test's
    // introduction.
    if (!AppUtils::areAllFilesPresent()) {
        navigator()->pushView<LZVideoFileManagementView>();
        return;
    }
    navigator()->pushView(MOCK_TEST_INTRO_VIEW);
}

void LZVideosView::showHelp()
{
    navigator()->pushView<LZVideosHelpView>();
}

// The clip's colour serves as its status here: it is compared with the four indicator colours, and
// the match picks both the label and the chart's own colour for it.
QList<BarChartElement> LZVideosView::getBarChartElements(const HPTVideoLink &link)
{
    using App = VELKHazardPerceptionVideoPlayerMobile2;
    const QString color = link.indicatorColor();
    if (color == HPTVideo::INDICATOR_COLOR_NEUTRAL)
        return {BarChartElement(1, u"Not yet seen"_s, App::BAR_CHART_COLOR_NEUTRAL)};
    if (color == HPTVideo::INDICATOR_COLOR_GREEN)
        return {BarChartElement(1, u"Passed"_s, App::BAR_CHART_COLOR_GREEN)};
    if (color == HPTVideo::INDICATOR_COLOR_AMBER)
        return {BarChartElement(1, u"Near miss"_s, App::BAR_CHART_COLOR_AMBER)};
    if (color == HPTVideo::INDICATOR_COLOR_RED)
        return {BarChartElement(1, u"Failed"_s, App::BAR_CHART_COLOR_RED)};
    return {};
}

QString LZVideosView::getLastAttemptDateText(const HPTVideoLink &link)
{
    const QDateTime date = link.lastAttemptDate();
    const QString day = DateUtils::getDateFromDate(date);
    // The date counts only when both its day and its time give text, though the day alone is
    // returned.
    if (day.isEmpty() || DateUtils::getTimeFromDate(date).isEmpty())
        return NO_ATTEMPT_DATE_TEXT;
    return day;
}
