/*
 * Turns the current user's stored results into what the Progress tab shows: four clip counts with
 * their sentences and bars, the mock test chart and the last synchronisation time.
 * displayCurrentUser does the whole job; it runs from created and again after a successful
 * synchronisation, if the view still exists. Both the sync button and a synchronisation due at
 * login go through synchronise. Without a current user the counts fall back to 0 and the chart
 * gets no records.
 */
#include "LZHomeView.h"

#include "VELKHazardPerceptionVideoPlayerMobile2.h"
#include "classes/AppUtils.h"
#include "classes/DateUtils.h"
#include "platform/ViewNavigator.h"
#include "views/HelpView.h"

#include <QPointer>

using namespace Qt::StringLiterals;

namespace {
using App = VELKHazardPerceptionVideoPlayerMobile2;
// A last synchronisation date of 1 or less means never.
constexpr int NEVER_SYNCHRONISED = 1;
} // namespace

const QString LZHomeView::TITLE = u"Progress"_s;
const QString LZHomeView::SYNC_FAILED =
    u"Could not synchronise your data with the server.\n\nPlease check your network connection and try again."_s;
const QString LZHomeView::LOGOUT_CAPTION_WEB_ACCOUNT = u"Logout"_s;
const QString LZHomeView::LOGOUT_CAPTION_LOCAL_ACCOUNT = u"Exit"_s;
// The navigator is given this screen by name, so the compiler does not notice if the two stop
// matching.
const QString LZHomeView::MOCK_TEST_RESULT_VIEW = u"LZMockTestResultView"_s;

// Each category's label and colour serve both the big bar and its own key, so the two match. The
// sentence endings start with a space because fill puts them straight after "video" or "videos".
LZHomeView::LZHomeView(QObject *parent)
    : View(parent), m_bcVideos(this),
      m_passed(u"Correct"_s, App::BAR_CHART_COLOR_GREEN, u" passed (scored at least 80%)"_s, this),
      m_nearMiss(u"Near miss"_s, App::BAR_CHART_COLOR_AMBER, u" not passed (scored between 80% and 40%)"_s,
                 this),
      m_failed(u"Failed"_s, App::BAR_CHART_COLOR_RED, u" not passed (scored less than 40%)"_s, this),
      m_notSeen(u"Not seen"_s, App::BAR_CHART_COLOR_NEUTRAL, u" not yet seen"_s, this), m_mockTests(this)
{
    setTitle(TITLE);
}

void LZHomeView::created()
{
    const User2 *user = AppUtils::Application()->currentUser();
    // The caption starts as the local account's and changes only for a user with a remote id above
    // 0.
    if (user && user->remoteId() > 0) {
        m_logoutCaption = LOGOUT_CAPTION_WEB_ACCOUNT;
        emit logoutCaptionChanged();
    }
    displayCurrentUser();
}

void LZHomeView::displayCurrentUser()
{
    App *app = AppUtils::Application();
    User2 *user = app->currentUser();
    // The aggregates are refreshed before the counts are read below. A failure is reported, but
    // the display goes on with the counts the user object then gives.
    if (user) {
        if (DALResult<void> refreshed = user->refreshScoreAggregates(); !refreshed)
            app->alert(refreshed.error());
    }
    const int passed = user ? user->numberOfVideosPassed() : 0;
    const int nearMiss = user ? user->numberOfVideosNotPassedLessThan80Percent() : 0;
    const int failed = user ? user->numberOfVideosNotPassedLessThan40Percent() : 0;
    const int notSeen = user ? user->numberOfVideosNotSeen() : 0;
    const int available = user ? user->numberOfVideosAvailable() : 0;
    // Stays empty without a user or when reading fails, so setRecords then gets an empty list.
    QList<MockTestRecord> mockTests;
    if (user) {
        DALResult<QList<MockTestRecord>> stored = app->dal().getMockTestsForUser(user->id());
        if (stored)
            mockTests = stored.value();
        else
            app->alert(stored.error());
    }
    m_mockTests.setRecords(std::move(mockTests));

    m_bcVideos.barChartElements = {BarChartElement(passed, m_passed.label, m_passed.color),
                                   BarChartElement(nearMiss, m_nearMiss.label, m_nearMiss.color),
                                   BarChartElement(failed, m_failed.label, m_failed.color),
                                   BarChartElement(notSeen, m_notSeen.label, m_notSeen.color)};
    m_bcVideos.refresh();
    fill(m_passed, passed);
    fill(m_nearMiss, nearMiss);
    fill(m_failed, failed);
    fill(m_notSeen, notSeen);

    const qint64 lastSync = user ? user->lastSyncDate() : 0;
    // A stored value of 0 or 1 gives "Last sync: N/A"; from 2 on it is formatted as a date.
    m_dateLastSynced =
        u"Last sync: "_s +
        (lastSync <= NEVER_SYNCHRONISED
             ? u"N/A"_s
             : DateUtils::dateTimeToString_DD_MMM_YYYY_HH_MM_SS(DateUtils::intToDateTime(lastSync)));
    // With 50 clips available the shortcuts show at 50 not seen and go at 49. Without a user both
    // numbers are 0, so they show too.
    m_shortcutsVisible = notSeen == available;
    m_syncVisible = app->syncEnabled();
    emit contentChanged();

    // Cleared first, so that the redisplay after that synchronisation does not start another.
    if (app->syncEnabled() && app->syncOnLogin()) {
        app->setSyncOnLogin(false);
        synchronise();
    }
}

// For m_passed, a count of 1 gives "video passed (scored at least 80%)", while 0 or 3 gives
// "videos passed" and the same ending.
void LZHomeView::fill(Category &category, int count)
{
    category.count = QString::number(count);
    category.text = u"video"_s + (count == 1 ? QString() : u"s"_s) + category.ending;
    // The small bar is a solid key in the category's colour, whatever the count.
    category.key.showBorder = false;
    category.key.barChartElements = {BarChartElement(1, category.label, category.color)};
    category.key.refresh();
}

void LZHomeView::logout()
{
    // Nothing is deleted: the user's records stay for the next time.
    App *app = AppUtils::Application();
    // The user is cleared first, so that screens made for the public tabs find none.
    app->setCurrentUser(nullptr);
    app->showPublicTabs();
}

void LZHomeView::goToVideos()
{
    AppUtils::Application()->showVideosTab();
}

void LZHomeView::goToGettingStarted()
{
    AppUtils::Application()->showGettingStartedTab();
}

void LZHomeView::syncWithServer()
{
    synchronise();
}

void LZHomeView::showHelp()
{
    navigator()->pushView<LZHomeHelpView>();
}

void LZHomeView::openMockTest(int index)
{
    // A negative id opens nothing; any other travels as the new screen's data, where
    // LZMockTestResultView reads it back as an int.
    const int id = m_mockTests.recordIdAt(index);
    if (id >= 0)
        navigator()->pushView(MOCK_TEST_RESULT_VIEW, QVariant(id));
}

void LZHomeView::synchronise()
{
    // The screen may be gone by the time the synchronisation ends.
    QPointer<LZHomeView> self(this);
    // Success redisplays only a view that still exists. The failure alert uses a static text and
    // no view, so it shows even after this screen is gone.
    AppUtils::Application()->startSync(
        [self] {
            if (self)
                self->displayCurrentUser();
        },
        [] { AppUtils::Application()->alert(SYNC_FAILED); });
}
