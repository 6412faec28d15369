/*
 * Runs the iOS start screen, where a learner can study with a local account as well as log in.
 * Each refresh of the buttons finds or makes the local user, makes it the app's current user and
 * words its button by progress. Pressing that button stores the user as never synchronised, loads
 * its attempts, turns synchronising off and opens the private tabs.
 */
#include "HomeView_iOS.h"

#include "EmbeddedImages.h"
#include "VELKHazardPerceptionVideoPlayerMobile2.h"
#include "classes/AppUtils.h"
#include "classes/DAL.h"
#include "platform/BuildSettings.h"

#include <algorithm>
#include <utility>

using namespace Qt::StringLiterals;

namespace {
// The local account's record: remote id -1 marks it, and it has no device registration.
constexpr int LOCAL_REMOTE_ID = -1;
constexpr int NO_USER_DEVICE = -1;
// A last synchronisation date of 1 or less means never.
constexpr int NEVER_SYNCHRONISED = 1;
} // namespace

const QString HomeView_iOS::CAPTION_START = u"Start your studies"_s;
const QString HomeView_iOS::CAPTION_CONTINUE = u"Continue your studies"_s;

HomeView_iOS::HomeView_iOS(QObject *parent) : HomeView(parent) {}

void HomeView_iOS::setLocalAccountCaption(const QString &caption)
{
    if (caption == m_localAccountCaption)
        return;
    m_localAccountCaption = caption;
    emit localAccountCaptionChanged();
}

void HomeView_iOS::refreshButtons()
{
    // Null after a failure, which has already been told of; the caption then stays as it was and
    // the web-service login is still offered.
    m_localUser = prepareLocalUser();
    if (m_localUser) {
        // With 75 clips available, 75 not seen gives the start caption and 74 the continue
        // caption.
        const bool nothingAttempted =
            m_localUser->numberOfVideosNotSeen() == m_localUser->numberOfVideosAvailable();
        setLocalAccountCaption(nothingAttempted ? CAPTION_START : CAPTION_CONTINUE);
    }
    setVelkLoginVisible(true);
}

// Returns the local user ready for use, or null after an alert.
User2Ptr HomeView_iOS::prepareLocalUser()
{
    VELKHazardPerceptionVideoPlayerMobile2 *app = AppUtils::Application();
    DALResult<User2Ptr> found = User2::getByRemoteID(LOCAL_REMOTE_ID);
    if (!found) {
        app->alert(found.error());
        return {};
    }
    User2Ptr user = found.value();
    // A successful search with no user means the record does not exist yet, unlike the database
    // error handled above. Making it needs the volume, which is passed to the creation.
    if (!user) {
        const HPTVideoGroupPtr volume = AppUtils::getVideoGroupForCurrentVolume();
        if (!volume) {
            app->alert(u"The video catalogue has no volume %1."_s.arg(
                VELKHazardPerceptionVideoPlayerMobile2::VOLUME_NUMBER));
            return {};
        }
        DALResult<User2Ptr> made =
            User2::create(LOCAL_REMOTE_ID, u"Local"_s, u"User"_s, u"local_user"_s,
                          BuildSettings::localUserPassword(), NO_USER_DEVICE, {}, *volume);
        // Creation can fail outright or succeed without handing back a user, and only the first
        // carries an error text to show.
        if (!made || !made.value()) {
            app->alert(made ? u"The local user could not be read back after it was made."_s : made.error());
            return {};
        }
        user = made.value();
    }
    app->setCurrentUser(user);
    if (DALResult<void> refreshed = user->refreshScoreAggregates(); !refreshed) {
        app->alert(refreshed.error());
        return {};
    }
    return user;
}

// The retry works because loadVideoGroups() calls refreshButtons(), which sets the local user
// again. It can return true with that user still null, so the pointer is tested a second time.
void HomeView_iOS::loginWithLocalAccount()
{
    // A database held by another program is told of at once; the next press tries again.
    const DAL::ShortBusyWait quick(AppUtils::Application()->dal());
    // Pressed before the local user is ready (the catalogue or the database failed): try again.
    if (!m_localUser && !(loadVideoGroups() && m_localUser))
        return;
    VELKHazardPerceptionVideoPlayerMobile2 *app = AppUtils::Application();
    m_localUser->setLastSyncDate(NEVER_SYNCHRONISED);
    // Saving and loading both come before the switch to the private tabs, so a failure in either
    // leaves the learner on this screen, free to press again.
    if (DALResult<void> saved = m_localUser->update(); !saved) {
        app->alert(saved.error());
        return;
    }
    if (DALResult<void> loaded = AppUtils::loadAttemptDataFromDatabaseForCurrentUser(); !loaded) {
        app->alert(loaded.error());
        return;
    }
    app->setSyncEnabled(false);
    app->setSyncOnLogin(false);
    app->hideBusyIndicator();
    app->showPrivateTabs();
}

// Sizes must match exactly; for others the base class keeps the picture it has. It rounds layout
// sizes down, so 768 x 1024 pixels at scale 1.5 become 512 x 682 (1024 / 1.5 is 682.67), and that
// entry's box is 512 x 386. Entries leave out the last two Picture fields, so all are cropped and
// aligned to the top.
std::optional<HomeView::Picture> HomeView_iOS::pictureFor(QSize layoutSize) const
{
    // By the exact size in layout units; the iPad at scale 1.5 shows its pictures at 1 / 1.5.
    static const std::pair<QSize, Picture> pictures[]{
        {{320, 480}, {EmbeddedImages::HOME_VIEW_640W_960H, 320, 288}},
        {{480, 320}, {EmbeddedImages::HOME_VIEW_960W_640H, 480, 288}},
        {{320, 568}, {EmbeddedImages::HOME_VIEW_640W_1136H, 320, 288}},
        {{568, 320}, {EmbeddedImages::HOME_VIEW_1136W_640H, 568, 288}},
        {{768, 1024}, {EmbeddedImages::HOME_VIEW_768W_1024H, 768, 579}},
        {{1024, 768}, {EmbeddedImages::HOME_VIEW_1024W_768H, 1024, 571}},
        {{512, 682}, {EmbeddedImages::HOME_VIEW_768W_1024H, 768 / 1.5, 579 / 1.5}},
        {{682, 512}, {EmbeddedImages::HOME_VIEW_1024W_768H, 1024 / 1.5, 571 / 1.5}},
    };
    const auto *found = std::find_if(std::begin(pictures), std::end(pictures),
                                     [layoutSize](const auto &entry) { return entry.first == layoutSize; });
    if (found == std::end(pictures))
        return std::nullopt;
    return found->second;
}
