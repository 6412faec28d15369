/*
 * Offers the two ways to watch a clip and turns the chosen row into a new CurrentlyShowingVideo,
 * which goes to the get-ready screen as its data. The clip arrives as this screen's own data and
 * is read once in created(). While any video file is missing, a choice leads to the download
 * screen instead.
 */
#include "LZVideoModeSelectorView.h"

#include "LZVideoFileManagementView.h"
#include "LZVideoReadyToPlayView.h"
#include "VELKHazardPerceptionVideoPlayerMobile2.h"
#include "classes/AppUtils.h"
#include "classes/objects/CurrentlyShowingVideo.h"
#include "platform/ViewNavigator.h"
#include "views/HelpView.h"

using namespace Qt::StringLiterals;

// The aliases identify a mode in chooseMode(), so the titles shown can change without affecting
// it.
const QString LZVideoModeSelectorView::ALIAS_TEST = u"TEST"_s;
const QString LZVideoModeSelectorView::ALIAS_LEARN = u"LEARN"_s;

LZVideoModeSelectorView::LZVideoModeSelectorView(QObject *parent) : View(parent)
{
    setTitle(u"Select an option"_s);
}

QList<VideoModeOption> LZVideoModeSelectorView::modeOptions()
{
    return {
        {ALIAS_TEST, u"Take a test"_s,
         u"Watch the video, tap when you see a potential hazard, and get a score at the end of the video."_s},
        {ALIAS_LEARN, u"See the answers"_s,
         u"Watch the video again and see where you needed to tap to get the best score."_s}};
}

void LZVideoModeSelectorView::created()
{
    m_videoLink = data().value<HPTVideoLinkPtr>();
    // Without a clip the constructor's title stays.
    if (m_videoLink)
        setTitle(m_videoLink->displayName());
    m_videoModeOptions = modeOptions();
    emit videoModeOptionsChanged();
}

void LZVideoModeSelectorView::activated()
{
    // Frees the display again after the get-ready screen, which forces landscape and does not
    // release it itself.
    AppUtils::Application()->allowAnyOrientation();
}

void LZVideoModeSelectorView::chooseMode(int index)
{
    if (index < 0 || index >= m_videoModeOptions.size())
        return;
    if (!AppUtils::areAllFilesPresent()) {
        navigator()->pushView<LZVideoFileManagementView>();
        return;
    }
    auto selection = std::make_shared<CurrentlyShowingVideo>();
    selection->videoLink = m_videoLink;
    // Any alias other than TEST means the answers.
    selection->isTestMode = m_videoModeOptions.at(index).alias == ALIAS_TEST;
    navigator()->pushView<LZVideoReadyToPlayView>(QVariant::fromValue(selection));
}

void LZVideoModeSelectorView::showHelp()
{
    navigator()->pushView<LZVideoModeSelectorHelpView>();
}

QVariantList LZVideoModeSelectorView::videoModeOptionsForQml() const
{
    QVariantList list;
    list.reserve(m_videoModeOptions.size());
    for (const VideoModeOption &option : m_videoModeOptions)
        list.append(QVariant::fromValue(option));
    return list;
}
