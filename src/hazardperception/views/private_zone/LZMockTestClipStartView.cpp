/*
 * Counts down to the next clip of a mock test and hands over to the player. created takes the
 * shared MockTestRun from the view's data, activated starts the timer and deactivated stops it,
 * and ticks lower the seconds until start replaces this screen. A tap calls the same start.
 */
#include "LZMockTestClipStartView.h"

#include "MockTestQuestions.h"
#include "VELKHazardPerceptionVideoPlayerMobile2.h"
#include "classes/AppUtils.h"
#include "classes/objects/CurrentlyShowingVideo.h"
#include "platform/ViewNavigator.h"

using namespace Qt::StringLiterals;

const QString LZMockTestClipStartView::PLAYER_VIEW = u"LZVideoPlayerView"_s;

LZMockTestClipStartView::LZMockTestClipStartView(QObject *parent) : View(parent)
{
    setTitle(u"Mock test"_s);
    setTabBarVisible(false);
    m_countdown.setInterval(1000);
    connect(&m_countdown, &QTimer::timeout, this, &LZMockTestClipStartView::tick);
}

void LZMockTestClipStartView::created()
{
    m_run = data().value<std::shared_ptr<MockTestRun>>();
    if (m_run)
        setTitle(u"Clip %1 of %2"_s.arg(m_run->nextNumber()).arg(m_run->clips.size()));
    emit textsChanged();
}

QString LZMockTestClipStartView::info() const
{
    if (m_secondsLeft == 1)
        return u"The clip starts in 1 second, or tap the screen to start it now."_s;
    return u"The clip starts in %1 seconds, or tap the screen to start it now."_s.arg(m_secondsLeft);
}

void LZMockTestClipStartView::activated()
{
    AppUtils::Application()->forceLandscapeOrientation();
    // The seconds are not reset, so a countdown stopped by deactivated goes on from where it was.
    m_countdown.start();
}

void LZMockTestClipStartView::deactivated()
{
    m_countdown.stop();
}

void LZMockTestClipStartView::tick()
{
    // Held while the question of leaving is open, so that no clip starts under it.
    if (AppUtils::Application()->alertPopup())
        return;
    --m_secondsLeft;
    emit secondsLeftChanged();
    emit textsChanged();
    if (m_secondsLeft <= 0)
        start();
}

void LZMockTestClipStartView::start()
{
    // A tap and the last tick can both arrive here; m_started lets only the first open a player.
    if (m_started || !m_run || m_run->isComplete())
        return;
    m_started = true;
    m_countdown.stop();
    auto selection = std::make_shared<CurrentlyShowingVideo>();
    selection->videoLink = m_run->nextClip();
    selection->isTestMode = true;
    // The player works on this same run, not on a copy.
    selection->mockTest = m_run;
    navigator()->replaceView(PLAYER_VIEW, QVariant::fromValue(selection));
}

void LZMockTestClipStartView::goBack()
{
    MockTestQuestions::askToEnd(navigator());
}
