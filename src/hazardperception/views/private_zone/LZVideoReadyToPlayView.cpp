/*
 * Shows the instructions for the chosen mode and waits for a tap. created() takes the run from the
 * screen's data and builds the texts from its mode; start() hands the same data on to the player,
 * so both screens share one run object.
 */
#include "LZVideoReadyToPlayView.h"

#include "VELKHazardPerceptionVideoPlayerMobile2.h"
#include "classes/AppUtils.h"
#include "platform/ViewNavigator.h"

#include <QStringList>

using namespace Qt::StringLiterals;

const QString LZVideoReadyToPlayView::PLAYER_VIEW = u"LZVideoPlayerView"_s;

LZVideoReadyToPlayView::LZVideoReadyToPlayView(QObject *parent) : View(parent)
{
    setTitle(u"Get ready"_s);
    setActionBarVisible(false);
    setTabBarVisible(false);
}

void LZVideoReadyToPlayView::created()
{
    m_loadedVideo = data().value<std::shared_ptr<CurrentlyShowingVideo>>();
    // Missing data is treated as an answers run.
    const bool test = m_loadedVideo && m_loadedVideo->isTestMode;
    const QStringList sentences =
        test
            ? QStringList{u"Tap the video while it's playing, when you see a hazard begin to develop."_s,
                          u"A red flag will appear below the video to show you that your tap has been registered."_s,
                          u"Tap the screen now to start your test."_s}
            : QStringList{u"The video will pause and highlight the hazards."_s,
                          u"Tap the video when you're ready to resume the video."_s,
                          u"You can rewind and fast forward by tapping the progress bar."_s,
                          u"Tap the screen now to see the answers."_s};
    m_header = test ? u"Take a test"_s : u"See the answers"_s;
    // Starts from empty, as the loop only appends; the finished text therefore begins with an
    // empty line, which sets it off from the header.
    m_info.clear();
    // Each sentence stands as its own paragraph after an empty line.
    for (const QString &sentence : sentences)
        m_info += u"\n\n"_s + sentence;
    emit textsChanged();
}

void LZVideoReadyToPlayView::activated()
{
    AppUtils::Application()->forceLandscapeOrientation();
}

void LZVideoReadyToPlayView::start()
{
    // Replaces this page rather than covering it, so that leaving the player returns to the screen
    // beneath and not to these instructions.
    navigator()->replaceView(PLAYER_VIEW, data());
}
