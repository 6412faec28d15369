#include "HomeView.h"

#include "EmbeddedImages.h"
#include "LoginView.h"
#include "VELKHazardPerceptionVideoPlayerMobile2.h"
#include "classes/AppUtils.h"
#include "classes/DAL.h"
#include "classes/LoadVideoGroupsXML.h"
#include "platform/FileLocations.h"
#include "platform/ViewNavigator.h"

#include <QDir>

#include <cmath>

using namespace Qt::StringLiterals;

const QString HomeView::METADATA_FILE =
    VELKHazardPerceptionVideoPlayerMobile2::FOLDER_ASSETS + u"/VideoMetadata.xml"_s;

HomeView::HomeView(QObject *parent)
    : View(parent), m_homeImageSource(EmbeddedImages::url(EmbeddedImages::HOME_VIEW_640W_960H))
{
    setActionBarVisible(false);
    setTabBarVisible(false);
}

void HomeView::created()
{
    // The screen lives only while it is shown, so it follows the display for its whole life.
    chooseHomeImage();
    connect(&AppUtils::Application()->device(), &Device::displaySizeChanged, this,
            &HomeView::chooseHomeImage);
}

void HomeView::activated()
{
    // The learner is looking at this screen: a database held by another program is told of at
    // once, not after the full busy time-out.
    VELKHazardPerceptionVideoPlayerMobile2 *app = AppUtils::Application();
    const DAL::ShortBusyWait quick(app->dal());
    if (app->dal().hasWorkingCopy()) {
        loadVideoGroups();
        return;
    }
    // A first start: the screen shows at once what a new user sees, and the database's working
    // copy (with the local user, on iOS) is made after its first frame, which need not wait for it.
    if (!readVideoGroups())
        return;
    setVelkLoginVisible(true);
    app->afterFirstFrame(this, [this] {
        if (!isActive())
            return;
        const DAL::ShortBusyWait quickLater(AppUtils::Application()->dal());
        createMissingClipRows();
        refreshButtons();
    });
}

bool HomeView::loadVideoGroups()
{
    if (!readVideoGroups())
        return false;
    createMissingClipRows();
    refreshButtons();
    return true;
}

bool HomeView::readVideoGroups()
{
    VELKHazardPerceptionVideoPlayerMobile2 *app = AppUtils::Application();
    LoadVideoGroupsXML::Result loaded =
        LoadVideoGroupsXML::loadFromFile(QDir(app->fileLocations().appFolder()).filePath(METADATA_FILE));
    if (!loaded.ok()) {
        app->alert(loaded.error);
        return false;
    }
    app->setVideoGroups(std::move(loaded.groups));
    AppUtils::loadFilePresentFlags();
    return true;
}

void HomeView::createMissingClipRows()
{
    // Users made before the catalogue carried a clip have no row for it, so their attempts at it
    // would belong to no clip. A database that does not open is told of by the screens that need it.
    VELKHazardPerceptionVideoPlayerMobile2 *app = AppUtils::Application();
    const HPTVideoGroupPtr volume = AppUtils::getVideoGroupForCurrentVolume();
    if (!volume || !app->dal().open())
        return;
    if (DALResult<int> made = app->dal().createMissingUserVideos(*volume); !made)
        app->alert(made.error());
}

void HomeView::setVelkLoginVisible(bool visible)
{
    if (visible == m_velkLoginVisible)
        return;
    m_velkLoginVisible = visible;
    emit velkLoginVisibleChanged();
}

void HomeView::loginWithVelkAccount()
{
    navigator()->pushView<LoginView>();
}

void HomeView::chooseHomeImage()
{
    VELKHazardPerceptionVideoPlayerMobile2 *app = AppUtils::Application();
    const qreal scale = app->scaleFactor();
    const QSize pixels = app->device().displaySize();
    if (scale <= 0 || pixels.isEmpty())
        return;
    const QSize layout(int(std::floor(pixels.width() / scale)), int(std::floor(pixels.height() / scale)));
    std::optional<Picture> chosen = pictureFor(layout);
    if (!chosen)
        return;
    m_picture = std::move(chosen);
    m_homeImageSource = EmbeddedImages::url(m_picture->name);
    emit homeImageChanged();
}
