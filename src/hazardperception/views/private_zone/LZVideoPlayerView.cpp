/*
 * Plays one video behind a black curtain and decides what follows it. Activation builds a player
 * whose signals drive the rest: ready lifts the curtain, taps collect in m_clicks, and the end or
 * a failure moves the stack. At the end of a test, finishTest() writes the score and taps into the
 * clip objects, where the results screen reads them, before it stores the attempt. m_leaving must
 * be set before this screen moves the stack, because deactivated() otherwise takes the run as
 * abandoned and queues a pop of its own.
 */
#include "LZVideoPlayerView.h"

#include "MockTestQuestions.h"

#include "VELKHazardPerceptionVideoPlayerMobile2.h"
#include "classes/AppUtils.h"
#include "classes/CheatDetection.h"
#include "classes/DateUtils.h"
#include "classes/ScoreCalculator.h"
#include "classes/objects/User2.h"
#include "components/HPTVideoPlayer.h"
#include "platform/ViewNavigator.h"
#include "skins/Skin.h"

#include <QTimer>

#include <charconv>

using namespace Qt::StringLiterals;

// The navigator gets these screens by name, not by type, so renaming one of the classes calls for
// the same change here.
const QString LZVideoPlayerView::RESULTS_VIEW = u"LZVideoResultsView"_s;
const QString LZVideoPlayerView::MOCK_TEST_CLIP_START_VIEW = u"LZMockTestClipStartView"_s;
const QString LZVideoPlayerView::MOCK_TEST_RESULT_VIEW = u"LZMockTestResultView"_s;
const QString LZVideoPlayerView::TEXT_VIDEO_NOT_PLAYED = u"This video could not be played."_s;
const QString LZVideoPlayerView::MESSAGE_SAVING = u"Saving your result..."_s;

namespace {
// to_chars without a precision writes the shortest text that reads back as the same double, and
// takes no notice of the locale, so a decimal comma can't clash with the separator in
// clicksText(). It adds no terminating zero, hence the explicit length. The longest such text has
// 24 characters, which fits the buffer.
QString shortestText(double value)
{
    char buffer[32];
    const std::to_chars_result written = std::to_chars(buffer, buffer + sizeof buffer, value);
    return QString::fromLatin1(buffer, written.ptr - buffer);
}

QStringList clickTexts(const QList<double> &clicks)
{
    QStringList texts;
    texts.reserve(clicks.size());
    for (double click : clicks)
        texts.append(shortestText(click));
    return texts;
}
} // namespace

LZVideoPlayerView::LZVideoPlayerView(QObject *parent) : View(parent)
{
    setTitle(u"Video Player"_s);
    setTabBarVisible(false);
}

QString LZVideoPlayerView::clicksText(const QList<double> &clicks)
{
    // Taps at 1.5 and 12.25 give "1.5,12.25"; no taps give an empty text.
    return clickTexts(clicks).join(u',');
}

void LZVideoPlayerView::activated()
{
    auto *app = AppUtils::Application();
    app->forceLandscapeOrientation();

    const QSize display = app->device().displaySize();
    m_curtainSide = qMax(display.width(), display.height());
    // setCurtainVisible() does nothing when the value is unchanged, and the member starts as true.
    // Clearing it first makes the signal go out, which also announces the new curtainSide.
    m_curtainVisible = false;
    setCurtainVisible(true);

    m_loadedVideo = data().value<std::shared_ptr<CurrentlyShowingVideo>>();
    // An empty run stands in for missing data, so that the handlers can use m_loadedVideo without
    // a null check.
    if (!m_loadedVideo)
        m_loadedVideo = std::make_shared<CurrentlyShowingVideo>();
    if (m_loadedVideo->videoLink)
        setTitle(m_loadedVideo->videoLink->displayName());
    m_clicks.clear();
    m_leaving = false;

    const qreal scale = app->scaleFactor();
    m_player = new HPTVideoPlayer(this);
    m_player->setScaleFactor(scale);
    m_player->setPlatform(app->platform());
    // The size is in scaled units but the position below is in pixels: a display of 2400 by 1080
    // at scale 3 gives a width of 800 and a height of 360 less the action bar, placed three bar
    // heights down.
    m_player->setSize(QSizeF(display.width() / scale, display.height() / scale - Skin::ACTION_BAR_HEIGHT));
    m_player->setScreenPosition(QPointF(0, Skin::ACTION_BAR_HEIGHT * scale));
    // pauseAllowed notifies through this signal too, so m_loadedVideo has to be set by now.
    emit playerChanged();
    m_player->initialiseVideoPlayer(&app->videoStage(), *m_loadedVideo);
    connect(m_player, &HPTVideoPlayer::clickedSurface, this,
            [this](const HazardPerceptionVideoClickEvent &event) { onClick(event.VideoPlaybackLocation()); });
    connect(m_player, &HPTVideoPlayer::videoReadyToStart, this, &LZVideoPlayerView::onVideoReady);
    connect(m_player, &HPTVideoPlayer::videoFinished, this, &LZVideoPlayerView::onVideoFinished);
    connect(m_player, &HPTVideoPlayer::videoFailed, this,
            [this](const HazardPerceptionVideoPlaybackFailedEvent &event) { onVideoFailed(event.reason()); });
    m_player->resumeVideo();
    AppUtils::enableSystemKeepAwake();
}

void LZVideoPlayerView::deactivated()
{
    if (m_player) {
        // Disconnected first, so that nothing the player emits while it is disposed of reaches the
        // handlers.
        disconnect(m_player, nullptr, this, nullptr);
        m_player->dispose();
        HPTVideoPlayer *player = m_player;
        m_player = nullptr;
        emit playerChanged();
        // The page may still be drawing it in this turn of the event loop.
        player->deleteLater();
    }
    m_clicks.clear();
    AppUtils::Application()->allowAnyOrientation();
    AppUtils::disableSystemKeepAwake();
    if (m_leaving)
        return;
    // Left without moving the stack itself (its tab was left): the run is abandoned and the
    // screen closes once the navigator has finished leaving it.
    QPointer<ViewNavigator> navigator = this->navigator();
    // The queued call pops only if the stack still has this length and a player on top; otherwise
    // something else has moved it meanwhile and a pop would close the wrong screen.
    const int length = navigator ? navigator->length() : 0;
    QMetaObject::invokeMethod(
        navigator,
        [navigator, length] {
            if (navigator && navigator->length() == length &&
                navigator->viewTypes().last() == ViewRegistry::typeName<LZVideoPlayerView>())
                navigator->popView();
        },
        Qt::QueuedConnection);
}

void LZVideoPlayerView::setCurtainVisible(bool visible)
{
    if (m_curtainVisible == visible)
        return;
    m_curtainVisible = visible;
    emit curtainVisibleChanged();
}

void LZVideoPlayerView::onVideoReady()
{
    setCurtainVisible(false);
}

void LZVideoPlayerView::onClick(double time)
{
    const HPTVideoPtr video = m_loadedVideo->currentlyShowingVideo();
    // Both ends are excluded: with a duration of 60, taps at 0 and 60 are dropped and one at 59.9
    // counts.
    if (video && time > 0 && time < video->duration)
        m_clicks.append(time);
}

void LZVideoPlayerView::togglePlayPause()
{
    if (!m_player || !pauseAllowed())
        return;
    if (m_player->isVideoPlaying())
        m_player->pauseVideo();
    else
        m_player->resumeVideo();
}

void LZVideoPlayerView::goBack()
{
    if (!pauseAllowed()) {
        // The clip plays on meanwhile, as the real test's would.
        MockTestQuestions::askToEnd(navigator());
        return;
    }
    m_leaving = true;
    navigator()->popView();
}

void LZVideoPlayerView::onVideoFinished()
{
    const HPTVideoPtr video = m_loadedVideo->currentlyShowingVideo();
    // Set ahead of the branches, since each of them ends in a move of the stack.
    m_leaving = true;
    // The introduction video has no score or results, so this check comes before the test
    // branches.
    if (video && AppUtils::isDvsaIntroductionVideo(*video)) {
        navigator()->popView();
        return;
    }
    if (m_loadedVideo->isTestMode && m_loadedVideo->mockTest) {
        finishTest([this](int attemptId) { finishMockTestClip(attemptId); });
        return;
    }
    if (m_loadedVideo->isTestMode) {
        finishTest([this](int) { showResults(); });
        return;
    }
    showResults();
}

void LZVideoPlayerView::showResults()
{
    navigator()->replaceView(RESULTS_VIEW, data());
}

void LZVideoPlayerView::finishMockTestClip(int attemptId)
{
    MockTestRun &run = *m_loadedVideo->mockTest;
    // A clip that could not be stored ends the whole mock test, because the run's record is built
    // from stored attempt ids; finishTest() has already shown the alert.
    if (attemptId < 0) {
        navigator()->popToFirstView();
        return;
    }
    const HPTVideoLink &link = *m_loadedVideo->videoLink;
    run.finished.append({link.testModeVideo->id, attemptId, link.testModeVideo->lastScore,
                         m_loadedVideo->lastCheatDetectionResult->hasCheatingBeenDetected()});
    if (!run.isComplete()) {
        navigator()->replaceView(MOCK_TEST_CLIP_START_VIEW, QVariant::fromValue(m_loadedVideo->mockTest));
        return;
    }
    auto *app = AppUtils::Application();
    const User2 *user = app->currentUser();
    // The mock test is dated by its last clip's attempt, and -1 stands for no current user.
    const MockTestRecord record = MockTestRecord::finished(
        user ? user->id() : -1, DateUtils::dateTimeToInt(link.testModeVideo->lastAttemptDate),
        run.testGroupDescription, run.format, run.finished);
    const DALResult<int> stored = app->dal().insertMockTest(record);
    if (!stored) {
        navigator()->popToFirstView();
        app->alert(stored.error());
        return;
    }
    navigator()->replaceView(MOCK_TEST_RESULT_VIEW, QVariant(stored.value()));
}

void LZVideoPlayerView::onVideoFailed(const QString &reason)
{
    // Nothing is scored or stored; the alert opens over the screen the learner came from.
    const QString message = TEXT_VIDEO_NOT_PLAYED + u"\n\n"_s + reason;
    m_leaving = true;
    navigator()->popView();
    AppUtils::Application()->alert(message);
}

// Works in three steps: judge the taps, update the clip objects in memory, then store. The
// continuation runs after success and failure alike, so a single test shows its results even when
// the attempt could not be stored.
void LZVideoPlayerView::finishTest(const std::function<void(int)> &then)
{
    HPTVideoLink &link = *m_loadedVideo->videoLink;
    const HPTVideoPtr &testVideo = link.testModeVideo;
    m_loadedVideo->lastCheatDetectionResult = CheatDetection::checkForCheating(m_clicks, testVideo.get());
    const bool voided = m_loadedVideo->lastCheatDetectionResult->hasCheatingBeenDetected();
    const QList<HPTScoringHazard> *hazards = link.scoringHazards();
    // Abnormal tapping scores 0 whatever was hit, and so does a clip without scoring hazards,
    // which also keeps the null list from being dereferenced.
    const int score = voided || !hazards ? 0 : ScoreCalculator::calculateScore(m_clicks, *hazards);
    const QDateTime now = QDateTime::fromMSecsSinceEpoch(DateUtils::nowMSecsSinceEpoch());

    // The answers video gets the same taps and score, so that they are at hand when the answers
    // are watched.
    if (link.learnModeVideo) {
        link.learnModeVideo->previousAttemptClicks = clickTexts(m_clicks);
        link.learnModeVideo->lastScore = score;
    }
    testVideo->lastScore = score;
    testVideo->lastAttemptDate = now;
    testVideo->previousAttemptClicks = clickTexts(m_clicks);
    testVideo->lastHasCheated = voided;
    link.clearHasBeenAttemptedCache();

    auto *app = AppUtils::Application();
    const User2 *user = app->currentUser();
    // Captures values rather than references to locals, because the retry runs after this function
    // has returned. It also keeps the time the test ended, not the time of the retry.
    const auto store = [app, userId = user ? user->id() : -1, videoId = testVideo->id, score,
                        clicks = clicksText(m_clicks), voided, now] {
        return app->dal().insertVideoAttempt(userId, videoId, score, clicks, voided, now);
    };
    // The short wait lasts only for this lambda's scope, so the first try can't hold up the
    // interface for long and the retry gets the full time-out again.
    const DALResult<int> stored = [app, &store] {
        const DAL::ShortBusyWait quick(app->dal());
        return store();
    }();
    // Only a database in use is worth another try; success or any other error is final.
    if (stored || stored.error() != DAL::ERROR_DATABASE_IN_USE) {
        if (!stored)
            app->alert(stored.error());
        then(stored ? stored.value() : -1);
        return;
    }
    // Another program holds the database: the attempt waits the full time-out for it rather than
    // being lost, with the busy indicator up first so that the learner sees why nothing moves.
    app->showBusyIndicator(MESSAGE_SAVING);
    // With this screen as the timer's context, the retry is dropped if the screen is destroyed
    // first.
    QTimer::singleShot(SAVING_SHOWN_DELAY_MS, this, [app, store, then] {
        const DALResult<int> retried = store();
        app->hideBusyIndicator();
        if (!retried)
            app->alert(retried.error());
        then(retried ? retried.value() : -1);
    });
}
