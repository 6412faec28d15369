/*
 * Drives the running app through its screens in a fixed order and saves a numbered picture of
 * each. run calls the tour methods; they open a screen by a named action or a pushed view, wait
 * for it with waitForScreen, picture it with shoot and leave with back. Waiting runs nested event
 * loops, so the app goes on working between steps. The steps share the navigation stacks, the
 * current user and the stored results, so their order decides what later pictures show. The tour
 * succeeds only if m_errors is still empty at the end.
 */
#include "ScreenTour.h"

#include "VELKHazardPerceptionVideoPlayerMobile2.h"
#include "classes/AppUtils.h"
#include "classes/CheatDetection.h"
#include "classes/DateUtils.h"
#include "classes/LoginChooseAccountItem.h"
#include "classes/MockTestDraw.h"
#include "classes/MockTestFormat.h"
#include "classes/ScoreCalculator.h"
#include "classes/objects/CurrentlyShowingVideo.h"
#include "classes/objects/GettingStartedOption.h"
#include "components/HPTVideoPlayer.h"
#include "components/StageVideoPlayer.h"
#include "platform/View.h"
#include "platform/ViewNavigator.h"
#include "popups/AlertPopup.h"
#include "views/HelpView.h"
#include "views/private_zone/LZVideoFileManagementView.h"
#include "views/private_zone/LZVideoPlayerView.h"
#include "views/private_zone/LZVideoResultsView.h"
#include "views/public_zone/LoginChooseAccountView.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QImage>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

#include <algorithm>
#include <utility>

using namespace Qt::StringLiterals;

namespace {
// Long enough for a slow software renderer; a screen that takes longer has failed to show.
constexpr int SCREEN_TIMEOUT_MS = 10000;
// The scroll bars' and dialogs' fades have ended by then.
constexpr int SETTLE_MS = 600;
// A video may take longer to start than a screen to show, on a busy machine.
constexpr int PLAYBACK_TIMEOUT_MS = 30000;
// Measured on the clip's own clock, so a slow start does not bring the picture forward.
constexpr double PLAYED_SECONDS = 2.0;

QQuickItem *findItem(QQuickItem *item, const QString &name)
{
    // Depth first, an item before its children, and the first match wins. Hidden items are found
    // too, so a caller that cares has to test visibility.
    if (item->objectName() == name)
        return item;
    const QList<QQuickItem *> children = item->childItems();
    for (QQuickItem *child : children)
        if (QQuickItem *found = findItem(child, name))
            return found;
    return nullptr;
}

void processEventsFor(int milliseconds)
{
    // Blocks the caller but not the app: timers, animations and loading go on, where a plain sleep
    // would freeze them. Objects may be deleted meanwhile, so a pointer held across this call
    // needs care, as with the QPointer in showPlayer.
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}
} // namespace

ScreenTour::ScreenTour(VELKHazardPerceptionVideoPlayerMobile2 &app, QQuickWindow &window,
                       QString outputFolder)
    : m_app(app), m_window(window), m_outputFolder(std::move(outputFolder))
{}

bool ScreenTour::run(bool landscape)
{
    // run gives up early only when the folder or one of the main screens (start, progress, guide)
    // is missing. Other failures are recorded and the tour goes on, so one run yields as many
    // pictures as it can.
    if (!QDir().mkpath(m_outputFolder)) {
        fail(u"Cannot make the folder "_s + m_outputFolder);
        return false;
    }
    if (landscape)
        m_app.device().rotate(Device::Orientation::RotatedLeft);

    const QString startScreen = m_app.isANDROID() ? u"HomeView_Android"_s : u"HomeView_iOS"_s;
    if (!waitForScreen(startScreen))
        return false;
    shoot(u"start"_s);
    showLoginScreens();

    enterStudyTabs();
    if (!waitForScreen(u"LZHomeView"_s))
        return false;
    shoot(u"progress_first_visit"_s);
    // The picture depends on both the action and the screen, so a help page that fails to open is
    // not replaced by a picture of the page beneath it.
    if (invoke("showHelp") && waitForScreen(u"LZHomeHelpView"_s))
        shoot(u"progress_help"_s);
    // Needs no condition: if the help never opened, the progress screen is alone on its stack and
    // back does nothing.
    back();

    // A few results, so that the list and the counts show each colour.
    storeSampleAttempts();
    m_app.showVideosTab();
    if (waitForScreen(u"LZVideosView"_s))
        shoot(u"videos"_s);
    if (invoke("showHelp") && waitForScreen(u"LZVideosHelpView"_s))
        shoot(u"videos_help"_s);
    back();
    // Before file management, which leaves the catalogue's note of a file missing.
    showMockTestStart();

    tourFileManagement();
    showResults();

    // Returns to the progress screen of the first visit, now with the sample attempts stored. The
    // mock tests are added only after this picture, so it shows single attempts alone.
    m_app.tabbedNavigator()->setSelectedIndex(0);
    if (waitForScreen(u"LZHomeView"_s))
        shoot(u"progress_with_results"_s);
    showMockTestResults();
    showSynchronisingUser();

    m_app.showGettingStartedTab();
    if (!waitForScreen(u"LZGettingStartedView"_s))
        return false;
    shoot(u"guide"_s);
    // Used again after each back below, so the guide has to stay alive while a section's screen
    // lies on top of it.
    View *guide = m_app.tabbedNavigator()->activeView();
    const QVariantList sections = guide->property("sections").toList();
    for (int i = 0; i < sections.size(); ++i) {
        const QString target = sections.at(i).value<GettingStartedOption>().targetViewClass;
        // A section whose target is not a registered view has no screen to wait for; waiting would
        // only run into the timeout and record an error.
        if (!m_app.viewRegistry().contains(target))
            continue;
        QMetaObject::invokeMethod(guide, "chooseSection", Q_ARG(int, i));
        if (waitForScreen(target))
            shoot(u"guide_"_s + target);
        back();
    }
    // Last, as the player turns the window to landscape.
    showPlayer();
    return m_errors.isEmpty();
}

void ScreenTour::tourFileManagement()
{
    const QString screen = ViewRegistry::typeName<LZVideoFileManagementView>();
    // Tab 1 holds the videos. waitForScreen looks at the active view, so this tab should already
    // be in front, as run leaves it.
    ViewNavigator *videos = m_app.tabbedNavigator()->tabs().at(1);
    videos->pushView<LZVideoFileManagementView>();
    if (waitForScreen(screen))
        shoot(u"file_management_present"_s);
    back();

    // One file of the volume goes missing for a moment, as on a device that carries none.
    const HPTVideoGroupPtr volume = AppUtils::getVideoGroupForCurrentVolume();
    if (!volume || volume->videoLinks.isEmpty())
        return;
    const HPTVideoPtr video = volume->videoLinks.first()->testModeVideo;
    // Only the name in the loaded catalogue changes; no file on disk is touched. The old name is
    // kept so that it can be put back below.
    const QString name = std::exchange(video->filenameWithExtButNoPath, u"missing.mp4"_s);
    videos->pushView<LZVideoFileManagementView>();
    if (waitForScreen(screen)) {
        shoot(u"file_management_missing"_s);
        // The busy indicator as a download shows it: the fourth file, 60 % through.
        m_app.showBusyIndicator(LZVideoFileManagementView::progressText(4, 21, 250));
        // The first value is the share of the current file, the second that of the whole download:
        // three files done and 0.6 of the fourth make 3.6 of 21, about 17 %.
        m_app.busyIndicatorPopup()->setProgress(0.6, 3.6 / 21);
        shoot(u"file_management_downloading"_s);
        m_app.hideBusyIndicator();
        // Lets the indicator fade out, so that it does not show through in the help picture.
        processEventsFor(SETTLE_MS);
        if (invoke("showHelp") && waitForScreen(ViewRegistry::typeName<LZVideoFileManagementHelpView>()))
            shoot(u"file_management_help"_s);
        back();
    }
    // Put back before the screen closes, so the videos screen beneath comes up again with the real
    // name.
    video->filenameWithExtButNoPath = name;
    back();
}

void ScreenTour::showMockTestStart()
{
    // Walks as far as the start screen of the first clip and leaves through the dialog, without
    // playing a clip. The conditions run in order, so the first step that fails ends the walk with
    // its error already recorded.
    m_app.showVideosTab();
    if (!waitForScreen(u"LZVideosView"_s) || !invoke("startMockTest") ||
        !waitForScreen(u"LZMockTestIntroView"_s))
        return;
    shoot(u"mock_test_intro"_s);
    scrollToEnd(u"flkMockTestIntro"_s);
    shoot(u"mock_test_intro_end"_s);
    // Well within its countdown, which would start the clip.
    if (!invoke("start") || !waitForScreen(u"LZMockTestClipStartView"_s))
        return;
    shoot(u"mock_test_clip_start"_s);
    if (!invoke("goBack"))
        return;
    // The dialog may open some time after goBack returns, so it is polled for instead of being
    // expected at once.
    const QDeadlineTimer deadline(SCREEN_TIMEOUT_MS);
    while (!deadline.hasExpired() && !m_app.alertPopup())
        processEventsFor(20);
    if (!m_app.alertPopup()) {
        fail(u"Leaving the mock test asked nothing"_s);
        return;
    }
    shoot(u"mock_test_leave"_s);
    // The second choice is the one that leaves, since the videos screen is awaited next.
    m_app.alertPopup()->chooseSecond();
    waitForScreen(u"LZVideosView"_s);
    processEventsFor(SETTLE_MS);
}

void ScreenTour::storeMockTest(qint64 date, quint32 seed, int scoreForOneHazard)
{
    const HPTVideoGroupPtr volume = AppUtils::getVideoGroupForCurrentVolume();
    const User2 *user = m_app.currentUser();
    if (!volume || !user)
        return;
    // The format follows the user's account type, and the same format goes into both the draw and
    // the stored record.
    const MockTestFormat format = MockTestFormat::forAccountType(user->testGroupDescription());
    const MockTestDraw::Result drawn = MockTestDraw::drawClips(*volume, format, seed);
    if (!drawn.ok()) {
        fail(drawn.error);
        return;
    }
    // Each clip stored as its attempt, as the player stores them; the fourth voided.
    QList<MockTestClip> clips;
    for (qsizetype i = 0; i < drawn.clips.size(); ++i) {
        const HPTVideoPtr &test = drawn.clips.at(i)->testModeVideo;
        const bool voided = i == 3;
        // With 5 a hazard, clips of two hazards score 10, 9 and 8 for i = 0, 1 and 2, then 0 for
        // the voided one. The cap keeps each score within what its clip allows.
        const int score = voided ? 0
                                 : std::min(scoreForOneHazard * int(test->scoringHazards.size()) - int(i % 3),
                                            drawn.clips.at(i)->maxScorePossible());
        // Attempts lie a minute apart and end a minute before date: of 15 clips the first is dated
        // 15 minutes earlier, the last one minute.
        DALResult<int> attempt =
            m_app.dal().insertVideoAttempt(user->id(), test->id, score, u"3.5,7.25"_s, voided,
                                           DateUtils::intToDateTime(date - 60 * (drawn.clips.size() - i)));
        // Without its attempt a clip cannot be listed in the mock test, so a failed insert ends
        // the method before the test itself is stored.
        if (!attempt) {
            fail(attempt.error());
            return;
        }
        clips.append({test->id, attempt.value(), score, voided});
    }
    DALResult<int> stored = m_app.dal().insertMockTest(
        MockTestRecord::finished(user->id(), date, user->testGroupDescription(), format, clips));
    if (!stored)
        fail(stored.error());
}

void ScreenTour::showMockTestResults()
{
    storeMockTest(QDateTime(QDate(2024, 3, 6), QTime(18, 20)).toSecsSinceEpoch(), 5, 3);
    storeMockTest(QDateTime(QDate(2024, 3, 9), QTime(10, 45)).toSecsSinceEpoch(), 9, 5);
    // The progress screen was already in front when the tests were stored; going to the videos tab
    // and back makes it come up afresh.
    m_app.showVideosTab();
    waitForScreen(u"LZVideosView"_s);
    m_app.tabbedNavigator()->setSelectedIndex(0);
    if (!waitForScreen(u"LZHomeView"_s))
        return;
    shoot(u"progress_mock_tests"_s);
    scrollToEnd(u"flkProgress"_s);
    shoot(u"progress_mock_tests_end"_s);
    View *progress = m_app.tabbedNavigator()->activeView();
    // Called directly because invoke passes no arguments. The result is false when the view has no
    // such method, which is recorded as an error.
    if (!QMetaObject::invokeMethod(progress, "openMockTest", Q_ARG(int, 1))) {
        fail(u"The progress screen has no action openMockTest"_s);
        return;
    }
    if (waitForScreen(u"LZMockTestResultView"_s)) {
        shoot(u"mock_test_result"_s);
        scrollToEnd(u"flkMockTestResult"_s);
        shoot(u"mock_test_result_end"_s);
    }
    back();
}

void ScreenTour::showPlayer()
{
    const HPTVideoGroupPtr volume = AppUtils::getVideoGroupForCurrentVolume();
    if (!volume || volume->videoLinks.isEmpty())
        return;
    auto selection = std::make_shared<CurrentlyShowingVideo>();
    selection->videoLink = volume->videoLinks.first();
    selection->isTestMode = true;
    m_app.showVideosTab();
    if (!waitForScreen(u"LZVideosView"_s))
        return;
    m_app.tabbedNavigator()->tabs().at(1)->pushView<LZVideoPlayerView>(QVariant::fromValue(selection));
    if (!waitForScreen(ViewRegistry::typeName<LZVideoPlayerView>()))
        return;
    // Gone if the clip failed and the screen closed.
    const QPointer<LZVideoPlayerView> screen =
        qobject_cast<LZVideoPlayerView *>(m_app.tabbedNavigator()->activeView());
    // Each link is checked because the player and its surface may not exist yet, and screen turns
    // null if the view is deleted while events run.
    const auto played = [screen] {
        const StageVideoPlayer *surface = screen && screen->player() ? screen->player()->surface() : nullptr;
        return surface && surface->time() >= PLAYED_SECONDS;
    };
    const QDeadlineTimer deadline(PLAYBACK_TIMEOUT_MS);
    while (!deadline.hasExpired() && !played())
        processEventsFor(20);
    if (!played()) {
        fail(u"The player did not play the clip"_s);
        return;
    }
    shoot(u"player_test"_s);
    back();
}

void ScreenTour::showResults()
{
    const HPTVideoGroupPtr volume = AppUtils::getVideoGroupForCurrentVolume();
    if (!volume || volume->videoLinks.isEmpty())
        return;
    // A scored run on the first clip with two hazards: the first caught late, the second missed.
    const auto twoHazards =
        std::find_if(volume->videoLinks.cbegin(), volume->videoLinks.cend(), [](const HPTVideoLinkPtr &link) {
            // This test is what makes hazards.at(0) and hazards.at(1) valid below. With no such
            // clip the scored picture is left out.
            return link->testModeVideo && link->testModeVideo->scoringHazards.size() > 1;
        });
    if (twoHazards != volume->videoLinks.cend()) {
        const QList<HPTScoringHazard> &hazards = (*twoHazards)->testModeVideo->scoringHazards;
        // If the windows open at 10.0 and 20.0, the taps fall at 11.3, inside the first, and at
        // 17.9, before the second has opened.
        shootResults(*twoHazards, {hazards.at(0).start5 + 1.3, hazards.at(1).start5 - 2.1},
                     u"results_scored"_s);
    }
    // A voided run on the first clip: a steady rhythm, then a burst, then too many taps in all.
    QList<double> taps;
    // Seven taps 0.8 s apart, from 1.0 to 5.8. The list after them adds 15, making 22 in all, in
    // ascending order.
    for (int i = 0; i < 7; ++i)
        taps.append(1.0 + i * 0.8);
    taps += {8.0, 8.2, 8.5, 8.9, 9.1, 9.4, 10.5, 12.0, 14.5, 16.0, 25.0, 27.5, 29.0, 31.5, 33.0};
    shootResults(volume->videoLinks.first(), taps, u"results_voided"_s);
}

void ScreenTour::shootResults(const HPTVideoLinkPtr &link, const QList<double> &taps, const QString &name)
{
    if (!link->testModeVideo)
        return;
    // The clip's last attempt as the player screen leaves it, put back afterwards.
    HPTVideo &test = *link->testModeVideo;
    // A copy of the whole object, so the restore below covers every field. The made-up attempt
    // lives only in the loaded catalogue and is not written to the database.
    const HPTVideo stored = test;
    auto selection = std::make_shared<CurrentlyShowingVideo>();
    selection->videoLink = link;
    selection->isTestMode = true;
    selection->lastCheatDetectionResult = CheatDetection::checkForCheating(taps, &test);
    const bool voided = selection->lastCheatDetectionResult->hasCheatingBeenDetected();
    // A voided run scores 0 whatever its taps would have earned.
    test.lastScore = voided ? 0 : ScoreCalculator::calculateScore(taps, test.scoringHazards);
    test.lastAttemptDate = QDateTime(QDate(2024, 3, 8), QTime(9, 30));
    test.previousAttemptClicks = LZVideoPlayerView::clicksText(taps).split(u',');
    // The link caches whether it has been attempted, which the changes above may have made stale.
    // The restore at the end needs the same call for the same reason.
    link->clearHasBeenAttemptedCache();

    ViewNavigator *videos = m_app.tabbedNavigator()->tabs().at(1);
    videos->pushView<LZVideoResultsView>(QVariant::fromValue(selection));
    if (waitForScreen(ViewRegistry::typeName<LZVideoResultsView>())) {
        shoot(name);
        scrollToEnd(u"flkResults"_s);
        shoot(name + u"_end"_s);
    }
    back();
    // Comes after back, so the results screen does not see the old values while it is still open.
    test = stored;
    link->clearHasBeenAttemptedCache();
}

void ScreenTour::scrollToEnd(const QString &flickable)
{
    QQuickItem *item = findItem(m_window.contentItem(), flickable);
    if (!item) {
        fail(u"No "_s + flickable + u" to scroll"_s);
        return;
    }
    // Content 1500 high in an item 600 high scrolls to 900. Content shorter than the item gives a
    // negative end, which becomes 0.
    const double end = item->property("contentHeight").toDouble() - item->height();
    item->setProperty("contentY", std::max(0.0, end));
}

bool ScreenTour::waitForScreen(const QString &type)
{
    // Waits until the active view has the wanted class and the loader holds an item; the view
    // alone may be there before its screen is loaded. The class name is compared in full. A
    // timeout is recorded here, so callers need not report it.
    const QDeadlineTimer deadline(SCREEN_TIMEOUT_MS);
    while (!deadline.hasExpired()) {
        const View *view = m_app.tabbedNavigator()->activeView();
        const QQuickItem *loader = findItem(m_window.contentItem(), u"screenLoader"_s);
        if (view && QString::fromLatin1(view->metaObject()->className()) == type && loader &&
            loader->property("item").value<QQuickItem *>())
            return true;
        processEventsFor(20);
    }
    fail(u"The screen "_s + type + u" did not show"_s);
    return false;
}

bool ScreenTour::allImagesLoaded(QQuickItem *item) const
{
    // Image.Loading is 2.
    if (item->inherits("QQuickImageBase") && item->property("status").toInt() == 2)
        return false;
    // Only an image still loading holds up the tour. One that failed or has no source counts as
    // done, as it would otherwise keep settle waiting to its deadline.
    const QList<QQuickItem *> children = item->childItems();
    return std::all_of(children.cbegin(), children.cend(),
                       [this](QQuickItem *child) { return allImagesLoaded(child); });
}

void ScreenTour::settle()
{
    // At the deadline the picture is taken anyway and no error is recorded. The fixed wait follows
    // the images, so that fades also end.
    const QDeadlineTimer deadline(SCREEN_TIMEOUT_MS);
    while (!deadline.hasExpired() && !allImagesLoaded(m_window.contentItem()))
        processEventsFor(20);
    processEventsFor(SETTLE_MS);
}

void ScreenTour::shoot(const QString &name)
{
    settle();
    // Two digits keep the files in tour order when sorted by name: shot 7 named videos becomes
    // 07_videos.png. The number moves on even if saving fails.
    const QString file =
        QDir(m_outputFolder).filePath(u"%1_%2.png"_s.arg(++m_shot, 2, 10, QLatin1Char('0')).arg(name));
    if (!m_window.grabWindow().save(file)) {
        fail(u"Cannot save "_s + file);
        return;
    }
    m_saved.append(file);
    // A title has room enough on every screen, phone or tablet, either way up.
    const QQuickItem *title = findItem(m_window.contentItem(), u"actionBarTitle"_s);
    // The picture is already saved by now; a cut title adds an error but does not remove it.
    if (title && title->isVisible() && title->property("truncated").toBool())
        fail(u"The title \"%1\" is cut short in %2"_s.arg(title->property("text").toString(), file));
}

void ScreenTour::back()
{
    View *view = m_app.tabbedNavigator()->activeView();
    if (!view || view->navigator()->length() < 2)
        return;
    // Read before the pop, while the stack still holds both views: with three views it is the one
    // at index 1. The root view is never popped, because of the length check above.
    const QString below = view->navigator()->viewTypes().at(view->navigator()->length() - 2);
    view->navigator()->popView();
    waitForScreen(below);
}

bool ScreenTour::invoke(const char *method)
{
    View *view = m_app.tabbedNavigator()->activeView();
    // True means only that the method was found and called, not that a screen opened, so callers
    // go on to waitForScreen. The method must be invokable and take no arguments.
    if (view && QMetaObject::invokeMethod(view, method))
        return true;
    fail(u"The screen in front has no action "_s + QString::fromLatin1(method));
    return false;
}

void ScreenTour::showLoginScreens()
{
    if (!invoke("loginWithVelkAccount") || !waitForScreen(u"LoginView"_s))
        return;
    shoot(u"login"_s);
    if (invoke("showHelp") && waitForScreen(u"LoginHelpView"_s))
        shoot(u"login_help"_s);
    back();

    // The chooser as a user with three types of account sees it.
    const LoginAccounts accounts{AccountRecord{101, u"Sam"_s, u"Learner"_s, u"Bike"_s},
                                 AccountRecord{102, u"Sam"_s, u"Learner"_s, u"Car"_s},
                                 AccountRecord{103, u"Sam"_s, u"Learner"_s, u"LGV"_s}};
    // Pushed directly with made-up accounts, so the chooser can be shown without logging in.
    m_app.tabbedNavigator()->activeView()->navigator()->pushView<LoginChooseAccountView>(
        QVariant::fromValue(accounts));
    if (waitForScreen(u"LoginChooseAccountView"_s))
        shoot(u"login_choose_account"_s);
    back();
    // The first back closes the chooser and this one the login screen, which leaves the start
    // screen in front for enterStudyTabs.
    back();
}

void ScreenTour::showSynchronisingUser()
{
    // The same results as a web-service user sees them, with the sync control and its last time.
    User2 *user = m_app.currentUser();
    if (!user)
        return;
    // Nothing here is undone, so the guide and player that follow also run with this remote id and
    // with sync on.
    user->setRemoteId(101);
    user->setLastSyncDate(1766494800);
    m_app.setSyncEnabled(true);
    m_app.showVideosTab();
    waitForScreen(u"LZVideosView"_s);
    m_app.tabbedNavigator()->setSelectedIndex(0);
    if (waitForScreen(u"LZHomeView"_s))
        shoot(u"progress_web_account"_s);
}

void ScreenTour::enterStudyTabs()
{
    // The Android start screen offers only the web-service login; its user is signed in directly.
    if (m_app.isIOS()) {
        // The result is not needed: invoke records a missing action, and run then waits for the
        // progress screen.
        invoke("loginWithLocalAccount");
        return;
    }
    const HPTVideoGroupPtr volume = AppUtils::getVideoGroupForCurrentVolume();
    if (!volume) {
        fail(u"The catalogue holds no volume"_s);
        return;
    }
    DALResult<User2Ptr> user =
        User2::create(-1, u"Sam"_s, u"Learner"_s, u"sam"_s, u"secret"_s, -1, {}, *volume);
    if (!user) {
        fail(user.error());
        return;
    }
    // Sync is off before the user is set, so setCurrentUser and the study tabs already run without
    // it.
    m_app.setSyncEnabled(false);
    m_app.setCurrentUser(user.value());
    m_app.showPrivateTabs();
}

void ScreenTour::storeSampleAttempts()
{
    const HPTVideoGroupPtr volume = AppUtils::getVideoGroupForCurrentVolume();
    const User2 *user = m_app.currentUser();
    if (!volume || !user)
        return;
    // A pass, a near miss and a voided attempt, on the first three clips.
    const QList<std::pair<int, bool>> results{{5, false}, {2, false}, {0, true}};
    const QDateTime when = QDateTime(QDate(2024, 3, 5), QTime(14, 3, 9));
    // Stops at the shorter of the two lists, so a volume with fewer than three clips gets fewer
    // attempts. They are dated a day apart, 5 to 7 March.
    for (qsizetype i = 0; i < results.size() && i < volume->videoLinks.size(); ++i) {
        const HPTVideoLinkPtr &link = volume->videoLinks.at(i);
        // Keeps a sample score from passing what the clip allows.
        const int score = qMin(results.at(i).first, link->maxScorePossible());
        DALResult<int> stored = m_app.dal().insertVideoAttempt(
            user->id(), link->testModeVideo->id, score, u"3.5,7.25"_s, results.at(i).second, when.addDays(i));
        if (!stored)
            fail(stored.error());
    }
}
