/*
 * Shows the introduction video's still and opens the video when the picture is tapped. created()
 * prepares the text and picture, while playIntroduction() looks the video up again and decides
 * between the player and the file management screen. Both cope with there being no introduction
 * link.
 */
#include "LZGettingStartedIntroVideoView.h"

#include "LZVideoFileManagementView.h"
#include "VELKHazardPerceptionVideoPlayerMobile2.h"
#include "classes/AppUtils.h"
#include "classes/objects/CurrentlyShowingVideo.h"
#include "classes/objects/HPTVideoGroup.h"
#include "platform/FileLocations.h"
#include "platform/ViewNavigator.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

// The player is pushed by this name, not by its class, so the text must match the name the player
// screen is registered under.
const QString LZGettingStartedIntroVideoView::PLAYER_VIEW = u"LZVideoPlayerView"_s;

namespace {
HPTVideoLinkPtr introductionLink()
{
    const HPTVideoGroupPtr group = AppUtils::getVideoGroupForIntroduction();
    // A null link covers both a missing group and an empty one, so callers need just one test.
    if (!group || group->videoLinks.isEmpty())
        return nullptr;
    return group->videoLinks.first();
}
} // namespace

LZGettingStartedIntroVideoView::LZGettingStartedIntroVideoView(QObject *parent) : View(parent)
{
    setTitle(u"Introduction Video"_s);
}

void LZGettingStartedIntroVideoView::created()
{
    m_introText =
        u"Tap the picture to watch the DVSA introduction video. It shows how the hazard perception test is carried out and what to expect on the day.\n\n"
        u"When you have watched it, carry on through this guide, which expands on what the video explains."_s;
    const HPTVideoLinkPtr link = introductionLink();
    if (link && link->learnModeVideo) {
        const QString relative =
            AppUtils::getEmbeddedVideoThumbnailImageRelativeFilePath(*link->learnModeVideo);
        const QString file = QDir(AppUtils::Application()->fileLocations().appFolder()).filePath(relative);
        // Without a still on disk the source stays empty and the instructions still appear.
        if (!relative.isEmpty() && QFileInfo(file).isFile())
            m_thumbnailSource = QUrl::fromLocalFile(file);
    }
    // Both properties share this signal, so it is sent after both have been settled.
    emit introChanged();
}

void LZGettingStartedIntroVideoView::activated()
{
    AppUtils::Application()->allowAnyOrientation();
}

void LZGettingStartedIntroVideoView::playIntroduction()
{
    auto *app = AppUtils::Application();
    const HPTVideoLinkPtr link = introductionLink();
    // Checked before the orientation is forced, so a user sent to file management is not locked to
    // landscape. activated() is what allows any orientation again.
    if (!AppUtils::areAllFilesPresent() || !link) {
        navigator()->pushView<LZVideoFileManagementView>();
        return;
    }
    app->forceLandscapeOrientation();
    auto selection = std::make_shared<CurrentlyShowingVideo>();
    selection->videoLink = link;
    // Plays outside test mode.
    selection->isTestMode = false;
    navigator()->pushView(PLAYER_VIEW, QVariant::fromValue(selection));
}
