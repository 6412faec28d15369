/*
 * Holds the state the screens share (user, catalogue, tabs, popups, remembered name) and makes the
 * services behind them on first use. At start, preinitialize reads the platform from the device,
 * then applicationComplete prepares the store, loads the remembered name and shows the public
 * tabs. Login and sync are built on the web client and its address, so replacing either drops them
 * and the next use builds them again. A session sets name and password, logs in to get a current
 * user, has a device id allocated for that user and can then sync attempts.
 */
#include "VELKHazardPerceptionVideoPlayerMobile2.h"

#include "classes/AppUtils.h"
#include "classes/DateUtils.h"
#include "classes/dpi/CustomDPIProvider.h"
#include "classes/objects/ApplicationDataContainer.h"
#include "platform/BuildSettings.h"
#include "platform/CredentialStore.h"
#include "platform/FileLocations.h"
#include "platform/QtVideoStage.h"
#include "skins/Skin.h"
#include "views/ViewCatalogue.h"
#include "webservice/AttemptSync.h"
#include "webservice/ServicePaths.h"
#include "webservice/UserCredentials.h"
#include "webservice/VideoDownloadRun.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QRandomGenerator>
#include <QSettings>

#include <utility>

using namespace Qt::StringLiterals;

namespace {
// The first screens of the two tab sets.
const QString HOME_VIEW_IOS = u"HomeView_iOS"_s;
const QString HOME_VIEW_ANDROID = u"HomeView_Android"_s;
const QString LZ_HOME_VIEW = u"LZHomeView"_s;
const QString LZ_VIDEOS_VIEW = u"LZVideosView"_s;
const QString LZ_GETTING_STARTED_VIEW = u"LZGettingStartedView"_s;

const QString SYNCHRONISING = u"Synchronising..."_s;

// Runs before the other listeners, so that a refused turn is refused whatever they do.
constexpr int LANDSCAPE_GUARD_PRIORITY = 100;
} // namespace

const QString VELKHazardPerceptionVideoPlayerMobile2::IOS = u"IOS"_s;
const QString VELKHazardPerceptionVideoPlayerMobile2::ANDROID = u"ANDROID"_s;
// The scheme is fixed and only the host comes from the build settings. setServiceBaseUrls points
// one instance elsewhere.
const QString VELKHazardPerceptionVideoPlayerMobile2::WEB_SERVICE_BASE_URL =
    u"https://"_s + BuildSettings::webServiceHost() + QLatin1StringView(ServicePaths::WEB_SERVICE);
const QString VELKHazardPerceptionVideoPlayerMobile2::VIDEO_SERVICE_BASE_URL =
    u"https://"_s + BuildSettings::videoServiceHost() + QLatin1StringView(ServicePaths::VIDEO_SERVICE);
// Names the record in the settings on disk; under another key, a name remembered earlier would no
// longer be found.
const QString VELKHazardPerceptionVideoPlayerMobile2::PERSISTED_DATA_KEY = u"applicationDataContainer"_s;

// Makes this object the one that AppUtils finds and its tracer the current one. The destructor
// takes both back, so neither is left pointing at a destroyed object.
VELKHazardPerceptionVideoPlayerMobile2::VELKHazardPerceptionVideoPlayerMobile2(QObject *parent)
    : QObject(parent)
{
    AppUtils::registerApplication(this);
    GlobalTracer::setCurrent(&m_globalTracer);
    ViewCatalogue::registerAll(m_viewRegistry);
    connect(&m_tabbedNavigator, &TabbedViewNavigator::tabChanged, this,
            &VELKHazardPerceptionVideoPlayerMobile2::swapTabIcons);
}

VELKHazardPerceptionVideoPlayerMobile2::~VELKHazardPerceptionVideoPlayerMobile2()
{
    // The screens are told they stop while the services they use are still here.
    m_tabbedNavigator.removeAllTabs();
    // Login and sync were built with the web client, so they go before it.
    dropWebServiceParts();
    m_webClient.reset();
    GlobalTracer::setCurrent(nullptr);
    AppUtils::unregisterApplication(this);
}

Device &VELKHazardPerceptionVideoPlayerMobile2::device()
{
    if (!m_device)
        m_device = Device::standard();
    return *m_device;
}

// Belongs before preinitialize, applicationComplete and the first scaleFactor call. Those keep
// what they read from the device, so one set later would leave the old platform, system flags and
// scale in place.
void VELKHazardPerceptionVideoPlayerMobile2::setDevice(std::shared_ptr<Device> device)
{
    m_device = std::move(device);
}

// Without a stage set beforehand, the first call makes one that has no video layer. A reference
// taken from here should not be kept across setVideoStage, which lets go of the old stage.
VideoStage &VELKHazardPerceptionVideoPlayerMobile2::videoStage()
{
    if (!m_videoStage)
        m_videoStage = std::make_shared<QtVideoStage>(nullptr);
    return *m_videoStage;
}

void VELKHazardPerceptionVideoPlayerMobile2::setVideoStage(std::shared_ptr<VideoStage> stage)
{
    m_videoStage = std::move(stage);
}

void VELKHazardPerceptionVideoPlayerMobile2::preinitialize()
{
    // Stored objects of these types read back as these types.
    ApplicationDataContainer::registerTypeTag();
    qRegisterMetaType<User2 *>("user2");

    // The match is case-sensitive, and the spelling differs from the version text read in
    // applicationComplete: "iOS" here, "IOS" there. A text with neither name leaves m_platform as
    // it was.
    const QString manufacturer = device().manufacturer();
    if (manufacturer.contains(u"iOS"))
        m_platform = IOS;
    else if (manufacturer.contains(u"Android"))
        m_platform = ANDROID;

    // Tests of the rules run on a bare QCoreApplication, which has no application state; qGuiApp
    // would cast it regardless.
    if (auto *guiApp = qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        // Clip files can change while the app is in the background, so the flags are read again
        // whenever it becomes active.
        connect(guiApp, &QGuiApplication::applicationStateChanged, this, [](Qt::ApplicationState state) {
            if (state == Qt::ApplicationActive)
                AppUtils::loadFilePresentFlags();
        });
        // The screens stop while the window is still there, so that a video playing at the quit
        // stops and lets go of the window's video layer before the window lets go of it.
        connect(guiApp, &QCoreApplication::aboutToQuit, this, [this] { m_tabbedNavigator.removeAllTabs(); });
    }
}

void VELKHazardPerceptionVideoPlayerMobile2::applicationComplete()
{
    // The version text's first word names the system.
    const QString version = device().version();
    // Set before showPublicTabs, which picks the home screen by these flags. A version text such
    // as "AND 4.4" gives the Android one; with neither word no tab is added.
    m_isIOS = version.contains(u"IOS");
    m_isANDROID = version.contains(u"AND");
    emit platformTextsRead();
    // The store behind the database is made now, not at the first password: a key file whose
    // access was widened is narrowed, and one from before the keychain moves into it, at start.
    dal();
    // Clips and folders downloaded before may have taken a umask that let others change them.
    if (!AppUtils::getDownloadFolder().isEmpty())
        fileLocations().restrictTreeToOwner(
            QDir(fileLocations().cacheFolder()).filePath(fileLocations().applicationId()));
    loadPersistedData();
    // Opened before the first screen, so that a damaged copy is replaced, and the user told, on
    // every platform's start. A failure is left to the screens, which try again and say why; one
    // held by another program is not waited for while the window is still empty. On a first start
    // there is no copy to check yet: the start screen makes it.
    QString notice;
    if (dal().hasWorkingCopy()) {
        // Lasts to the end of this block, so it covers the open below but not the opens that the
        // screens make later.
        const DAL::ShortBusyWait quick(dal());
        if (dal().open())
            notice = dal().takeRecoveryNotice();
    }
    // The tabs come before the alert, because a popup is shown on the active view.
    showPublicTabs();
    if (!notice.isEmpty())
        alert(notice);
}

// With no window awaited, the work runs before this returns, so a caller can't count on a delay.
// Queued work is skipped if its context is null by the time the frame arrives; work run at once
// does not look at the context.
void VELKHazardPerceptionVideoPlayerMobile2::afterFirstFrame(QObject *context, std::function<void()> work)
{
    if (m_firstFrameWindow)
        m_afterFirstFrame.append({context, std::move(work)});
    else
        work();
}

void VELKHazardPerceptionVideoPlayerMobile2::holdUntilFirstFrame(QQuickWindow *window)
{
    // From here on afterFirstFrame queues. A second call moves the wait to the newer window and
    // keeps the work already queued.
    m_firstFrameWindow = window;
    // The render thread tells of the frame on the screen; the work waits its turn behind whatever
    // else was waiting for that frame.
    connect(
        window, &QQuickWindow::frameSwapped, this,
        [this, window] {
            QMetaObject::invokeMethod(
                this,
                [this, window] {
                    // A frame from a window that another has since replaced is ignored; the queue
                    // waits for the newer window.
                    if (m_firstFrameWindow != window)
                        return;
                    // Cleared before the work runs, so that work which itself calls
                    // afterFirstFrame is run at once and not put in a queue that no frame would
                    // empty. The exchange takes the list out for the same reason: nothing can be
                    // appended to it during the loop.
                    m_firstFrameWindow = nullptr;
                    for (const auto &[context, work] : std::exchange(m_afterFirstFrame, {})) {
                        if (context)
                            work();
                    }
                },
                Qt::QueuedConnection);
        },
        Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
    // A window that goes before its first frame takes its work with it, unless another holds it now.
    connect(window, &QObject::destroyed, this, [this] {
        if (!m_firstFrameWindow)
            m_afterFirstFrame.clear();
    });
}

// A negative value means not worked out yet. A screen with twice APPLICATION_DPI gives 2, and that
// result is kept from then on.
qreal VELKHazardPerceptionVideoPlayerMobile2::scaleFactor()
{
    if (m_scaleFactor < 0)
        m_scaleFactor = qreal(CustomDPIProvider::runtimeDPI(device())) / APPLICATION_DPI;
    return m_scaleFactor;
}

void VELKHazardPerceptionVideoPlayerMobile2::setUsername(const QString &username)
{
    // An unchanged value sends no signal, so a two-way binding in the interface settles and does
    // not loop. The other setters that compare first do the same.
    if (username == m_username)
        return;
    m_username = username;
    emit usernameChanged();
}

void VELKHazardPerceptionVideoPlayerMobile2::setPassword(const QString &password)
{
    // The old password is wiped first, since assigning to a QString lets go of its buffer without
    // clearing it.
    UserCredentials::wipe(m_password);
    m_password = password;
}

void VELKHazardPerceptionVideoPlayerMobile2::wipePassword()
{
    UserCredentials::wipe(m_password);
}

void VELKHazardPerceptionVideoPlayerMobile2::setRememberUsername(bool remember)
{
    if (remember == m_rememberUsername)
        return;
    m_rememberUsername = remember;
    emit rememberUsernameChanged();
}

void VELKHazardPerceptionVideoPlayerMobile2::setSyncEnabled(bool enabled)
{
    if (enabled == m_syncEnabled)
        return;
    m_syncEnabled = enabled;
    emit syncEnabledChanged();
}

void VELKHazardPerceptionVideoPlayerMobile2::setSyncOnLogin(bool sync)
{
    if (sync == m_syncOnLogin)
        return;
    m_syncOnLogin = sync;
    emit syncOnLoginChanged();
}

void VELKHazardPerceptionVideoPlayerMobile2::showPublicTabs()
{
    // Changing the tab set ends the password's use. Requests that need it must have taken their
    // parameters before this.
    wipePassword();
    m_tabbedNavigator.removeAllTabs();
    // These lists run parallel to the tabs by index. Entries left from the last set would give the
    // new tabs the wrong icons.
    m_iconsNormal.clear();
    m_iconsSelected.clear();
    if (m_isIOS)
        addTab(u"Home"_s, HOME_VIEW_IOS, {}, {});
    else if (m_isANDROID)
        addTab(u"Home"_s, HOME_VIEW_ANDROID, Skin::iconUrl(u"tab_home_normal"_s, scaleFactor()),
               Skin::iconUrl(u"tab_home_selected"_s, scaleFactor()));
}

// The order of the addTab calls fixes the indexes: showVideosTab relies on Videos being 1 and
// showGettingStartedTab on Getting Started being 2.
void VELKHazardPerceptionVideoPlayerMobile2::showPrivateTabs()
{
    wipePassword();
    m_tabbedNavigator.removeAllTabs();
    m_iconsNormal.clear();
    m_iconsSelected.clear();
    const qreal scale = scaleFactor();
    addTab(u"Progress"_s, LZ_HOME_VIEW, Skin::iconUrl(u"tab_home_normal"_s, scale),
           Skin::iconUrl(u"tab_home_selected"_s, scale));
    addTab(u"Videos"_s, LZ_VIDEOS_VIEW, Skin::iconUrl(u"tab_videos_normal"_s, scale),
           Skin::iconUrl(u"tab_videos_selected"_s, scale));
    addTab(u"Getting Started"_s, LZ_GETTING_STARTED_VIEW,
           Skin::iconUrl(u"tab_getting_started_normal"_s, scale),
           Skin::iconUrl(u"tab_getting_started_selected"_s, scale));
}

void VELKHazardPerceptionVideoPlayerMobile2::showVideosTab()
{
    // Meant for the private tabs; the public set has at most one tab, at index 0.
    m_tabbedNavigator.setSelectedIndex(1);
}

void VELKHazardPerceptionVideoPlayerMobile2::showGettingStartedTab()
{
    m_tabbedNavigator.setSelectedIndex(2);
}

void VELKHazardPerceptionVideoPlayerMobile2::forceLandscapeOrientation()
{
    // A guard from an earlier call is removed first, so that repeated calls leave one guard in
    // place and its id is not lost. An id of 0 means there is none.
    if (m_landscapeGuard != 0)
        device().removeOrientationGuard(m_landscapeGuard);
    // Only the orientation turned to counts: landscape to landscape passes, landscape to portrait
    // is refused.
    m_landscapeGuard = device().addOrientationGuard(
        LANDSCAPE_GUARD_PRIORITY,
        [](Device::Orientation, Device::Orientation to) { return Device::isLandscape(to); });
    device().setAspectRatio(Device::AspectRatio::Landscape);
}

void VELKHazardPerceptionVideoPlayerMobile2::allowAnyOrientation()
{
    if (m_landscapeGuard != 0) {
        device().removeOrientationGuard(m_landscapeGuard);
        // Back to 0, so that a second call does not try to remove the same guard again.
        m_landscapeGuard = 0;
    }
    device().setAspectRatio(Device::AspectRatio::Any);
}

void VELKHazardPerceptionVideoPlayerMobile2::loadPersistedData()
{
    QSettings settings;
    keepSettingsPrivate(settings);
    // Settings that can't be read, or a record of another type, leave the name and the remember
    // choice as they are.
    if (settings.status() != QSettings::NoError)
        return;
    const QVariant stored = settings.value(PERSISTED_DATA_KEY);
    if (!stored.canConvert<ApplicationDataContainer>())
        return;
    const QString name = stored.value<ApplicationDataContainer>().username;
    setUsername(name);
    // The choice itself is not stored. A name in the record means it was on, an empty one that it
    // was off.
    setRememberUsername(!name.isEmpty());
}

void VELKHazardPerceptionVideoPlayerMobile2::savePersistedData()
{
    QSettings settings;
    ApplicationDataContainer record;
    // With remembering off an empty name is written, which also overwrites one saved earlier.
    record.username = m_rememberUsername ? m_username : QString();
    settings.setValue(PERSISTED_DATA_KEY, QVariant::fromValue(record));
    // Writes the file now, because QSettings would otherwise do it later and the new file would
    // miss the narrowing on the next line.
    settings.sync();
    keepSettingsPrivate(settings);
}

void VELKHazardPerceptionVideoPlayerMobile2::keepSettingsPrivate(const QSettings &settings)
{
    // The record holds the remembered user name, and QSettings makes its file and folder with
    // the user's umask. Its folder is narrowed only where it is the app's own.
    fileLocations().restrictToOwner(settings.fileName());
    const QFileInfo folder(QFileInfo(settings.fileName()).path());
    const QString organization = QCoreApplication::organizationName();
    // With the organization "HazardPerception", a file in a folder of that name has the folder
    // narrowed too. A file lying directly in a shared settings folder leaves that folder alone.
    if (!organization.isEmpty() && folder.fileName() == organization)
        fileLocations().restrictToOwner(folder.filePath());
}

QString VELKHazardPerceptionVideoPlayerMobile2::getAppVersion()
{
    return device().applicationVersion();
}

void VELKHazardPerceptionVideoPlayerMobile2::alert(const QString &message, const QString &buttonText,
                                                   SkinnablePopup::Callback callbackOk)
{
    // The empty second text means that no second button is made.
    alert(message, buttonText, std::move(callbackOk), {}, {});
}

void VELKHazardPerceptionVideoPlayerMobile2::alert(const QString &message, const QString &buttonText,
                                                   SkinnablePopup::Callback callbackOk,
                                                   const QString &secondButtonText,
                                                   SkinnablePopup::Callback callbackSecond)
{
    // Closes a busy indicator as well, so an alert raised during long work takes its place.
    closeAllPopups();
    auto *popup = new AlertPopup(this);
    if (!secondButtonText.isEmpty())
        popup->setSecondButton(secondButtonText, std::move(callbackSecond));
    m_alertPopup = popup;
    connect(popup, &SkinnablePopup::closing, this, [this, popup] {
        setTinted(false);
        // A popup that closes after a newer one has taken its place must not clear the pointer to
        // the newer one.
        if (m_alertPopup == popup) {
            m_alertPopup = nullptr;
            emit alertPopupChanged();
        }
    });
    // Comes after closeAllPopups, since the closing handler of an earlier popup takes the tint
    // away.
    setTinted(true);
    popup->show(m_tabbedNavigator.activeView(), message, buttonText, std::move(callbackOk));
    emit alertPopupChanged();
}

void VELKHazardPerceptionVideoPlayerMobile2::showBusyIndicator(const QString &message,
                                                               const QString &buttonText,
                                                               SkinnablePopup::Callback callbackOk)
{
    closeAllPopupsExceptBusyIndicator();
    if (m_busyIndicatorPopup) {
        // An indicator already showing stays and changes only its message; the button text and
        // callback of this call are dropped.
        m_busyIndicatorPopup->updateMessage(message);
        return;
    }
    auto *popup = new BusyIndicatorPopup(this);
    m_busyIndicatorPopup = popup;
    connect(popup, &SkinnablePopup::closing, this, [this, popup] {
        setTinted(false);
        if (m_busyIndicatorPopup == popup) {
            m_busyIndicatorPopup = nullptr;
            emit busyIndicatorPopupChanged();
        }
    });
    popup->show(m_tabbedNavigator.activeView(), message, buttonText, std::move(callbackOk));
    emit busyIndicatorPopupChanged();
}

void VELKHazardPerceptionVideoPlayerMobile2::hideBusyIndicator()
{
    if (m_busyIndicatorPopup)
        m_busyIndicatorPopup->close();
}

void VELKHazardPerceptionVideoPlayerMobile2::closeAllPopups()
{
    if (m_alertPopup)
        m_alertPopup->close();
    if (m_busyIndicatorPopup)
        m_busyIndicatorPopup->close();
}

void VELKHazardPerceptionVideoPlayerMobile2::closeAllPopupsExceptBusyIndicator()
{
    if (m_alertPopup)
        m_alertPopup->close();
}

void VELKHazardPerceptionVideoPlayerMobile2::addTab(const QString &label, const QString &firstViewType,
                                                    const QUrl &iconNormal, const QUrl &iconSelected)
{
    // The first tab of a set is the selected one.
    const QUrl &shown = m_tabbedNavigator.tabs().isEmpty() ? iconSelected : iconNormal;
    m_tabbedNavigator.addTab(label, firstViewType, shown);
    // The icons follow the tab. Should a tab change be reported while it is being added,
    // swapTabIcons finds no icon at that index and leaves the one just given.
    m_iconsNormal.append(iconNormal);
    m_iconsSelected.append(iconSelected);
}

void VELKHazardPerceptionVideoPlayerMobile2::swapTabIcons(int oldIndex, int newIndex)
{
    const QList<ViewNavigator *> &tabs = m_tabbedNavigator.tabs();
    // An index can be out of range, such as -1 when no tab was selected or one whose icons are not
    // listed yet. Going from tab 0 to 1 gives tab 0 its normal icon and tab 1 its selected one.
    if (oldIndex >= 0 && oldIndex < tabs.size() && oldIndex < m_iconsNormal.size())
        tabs.at(oldIndex)->setIcon(m_iconsNormal.at(oldIndex));
    if (newIndex >= 0 && newIndex < tabs.size() && newIndex < m_iconsSelected.size())
        tabs.at(newIndex)->setIcon(m_iconsSelected.at(newIndex));
}

void VELKHazardPerceptionVideoPlayerMobile2::setTinted(bool tinted)
{
    if (tinted == m_tinted)
        return;
    m_tinted = tinted;
    emit tintedChanged();
}

void VELKHazardPerceptionVideoPlayerMobile2::setVideoGroups(QList<HPTVideoGroupPtr> groups)
{
    m_videoGroups = std::move(groups);
    // Sent on each call, even for an equal list, as the groups are not compared.
    emit videoGroupsChanged();
}

FileLocations &VELKHazardPerceptionVideoPlayerMobile2::fileLocations()
{
    if (!m_fileLocations)
        m_fileLocations = FileLocations::standard();
    return *m_fileLocations;
}

void VELKHazardPerceptionVideoPlayerMobile2::setFileLocations(std::shared_ptr<FileLocations> locations)
{
    // The store was made for the old locations. The next dal() call makes a new one, so references
    // from earlier calls must not be used after this.
    m_dal.reset();
    m_fileLocations = std::move(locations);
}

void VELKHazardPerceptionVideoPlayerMobile2::setCredentialStore(std::shared_ptr<CredentialStore> store)
{
    m_dal.reset();
    m_credentialStore = std::move(store);
}

DAL &VELKHazardPerceptionVideoPlayerMobile2::dal()
{
    if (!m_dal) {
        // Called for its effect: it fills m_fileLocations, which the next lines dereference and
        // share.
        fileLocations();
        // A standard credential store is not kept in m_credentialStore, so after a change of
        // locations a new one is made for the new place.
        std::shared_ptr<CredentialStore> credentials =
            m_credentialStore ? m_credentialStore : CredentialStore::standard(*m_fileLocations);
        m_dal = std::make_unique<DAL>(m_fileLocations, std::move(credentials));
    }
    return *m_dal;
}

void VELKHazardPerceptionVideoPlayerMobile2::setCurrentUser(User2Ptr user)
{
    // Compares pointers, so the same user loaded into a new object still counts as a change and is
    // signalled.
    if (user == m_currentUser)
        return;
    m_currentUser = std::move(user);
    emit currentUserChanged();
}

void VELKHazardPerceptionVideoPlayerMobile2::setServiceBaseUrls(const QString &webServiceBaseUrl,
                                                                const QString &videoServiceBaseUrl)
{
    // Login and sync got the old address when they were made, so they are dropped and the next use
    // makes them with the new one.
    dropWebServiceParts();
    m_webServiceBaseUrl = webServiceBaseUrl;
    m_videoServiceBaseUrl = videoServiceBaseUrl;
}

WebClient &VELKHazardPerceptionVideoPlayerMobile2::webClient()
{
    if (!m_webClient)
        m_webClient = std::make_unique<WebClient>();
    return *m_webClient;
}

void VELKHazardPerceptionVideoPlayerMobile2::setWebClientSettings(const WebClient::Settings &settings)
{
    // Dropped before the client they were built on is replaced.
    dropWebServiceParts();
    m_webClient = std::make_unique<WebClient>(settings);
}

void VELKHazardPerceptionVideoPlayerMobile2::dropWebServiceParts()
{
    m_attemptSync.reset();
    m_accountLogin.reset();
}

AccountLogin &VELKHazardPerceptionVideoPlayerMobile2::accountLogin()
{
    if (!m_accountLogin)
        m_accountLogin = std::make_unique<AccountLogin>(webClient(), m_webServiceBaseUrl);
    return *m_accountLogin;
}

AttemptSync &VELKHazardPerceptionVideoPlayerMobile2::attemptSync()
{
    if (!m_attemptSync)
        m_attemptSync = std::make_unique<AttemptSync>(dal(), webClient(), m_webServiceBaseUrl);
    return *m_attemptSync;
}

// With a seed set, the calls count up from it: 7 gives 7, 8, 9, so a run can be repeated while its
// tests still differ. Without one, each seed is random.
quint32 VELKHazardPerceptionVideoPlayerMobile2::nextMockTestSeed()
{
    if (!m_mockTestSeed)
        return QRandomGenerator::global()->generate();
    return (*m_mockTestSeed)++;
}

WebServiceProtocol::Parameters VELKHazardPerceptionVideoPlayerMobile2::getParameters() const
{
    // Holds the values of this moment, including the time, so each request asks again. The device
    // id is -1 while nobody is logged in.
    return {m_username, m_password, m_currentUser ? m_currentUser->userDeviceId() : -1,
            DateUtils::nowMSecsSinceEpoch()};
}

void VELKHazardPerceptionVideoPlayerMobile2::listAccounts(QObject *context,
                                                          AccountLogin::AccountsHandler handler)
{
    accountLogin().listAccounts(getParameters(), context, std::move(handler));
}

// The parent owns the run; without one, the caller has to delete it.
VideoDownloadRun *VELKHazardPerceptionVideoPlayerMobile2::makeVideoDownloadRun(QObject *parent)
{
    return new VideoDownloadRun(webClient(), m_videoServiceBaseUrl, VOLUME_NUMBER, parent);
}

DALResult<void> VELKHazardPerceptionVideoPlayerMobile2::loginWithServerDetails(const AccountRecord &account)
{
    // Uses the name and password as entered, so this must come before a tab change wipes the
    // password.
    DALResult<User2Ptr> user = AccountLogin::localUserFor(dal(), account, m_username, m_password,
                                                          AppUtils::getVideoGroupForCurrentVolume());
    // A failure returns before anything is changed, so the earlier user and sync choices stay.
    if (!user)
        return DALError{user.error()};
    setCurrentUser(std::move(user.value()));
    setSyncEnabled(true);
    setSyncOnLogin(true);
    return {};
}

void VELKHazardPerceptionVideoPlayerMobile2::ensureUserDeviceIdHasBeenAllocated(Callback success,
                                                                                Callback error)
{
    // Hands over the current user, so loginWithServerDetails comes first.
    accountLogin().ensureUserDeviceIdHasBeenAllocated(m_currentUser, getParameters(), std::move(success),
                                                      std::move(error));
}

void VELKHazardPerceptionVideoPlayerMobile2::startSync(Callback success, Callback error)
{
    // The busy indicator keeps a second one from being asked for; should one be, it is dropped.
    if (attemptSync().isRunning())
        return;
    const HPTVideoGroupPtr volume = AppUtils::getVideoGroupForCurrentVolume();
    // Clips of all groups are gathered, not just those of the current volume, and links without a
    // test video are passed over.
    QSet<int> catalogueClips;
    for (const HPTVideoGroupPtr &group : std::as_const(m_videoGroups)) {
        for (const HPTVideoLinkPtr &link : std::as_const(group->videoLinks)) {
            if (link && link->testModeVideo)
                catalogueClips.insert(link->testModeVideo->id);
        }
    }
    // Shown before the sync starts: if the sync ended at once, its callback would otherwise hide
    // nothing and the indicator would then stay up.
    showBusyIndicator(SYNCHRONISING);
    // Without a current volume, a null user and volume id 0 are passed on, even if someone is
    // logged in.
    attemptSync().startSync(
        volume ? m_currentUser : nullptr, volume ? volume->id : 0, std::move(catalogueClips),
        [this, success = std::move(success)] {
            // Hidden before the caller's callback, which may put up a popup of its own. The
            // settings are saved after a success only.
            hideBusyIndicator();
            savePersistedData();
            if (success)
                success();
        },
        [this, error = std::move(error)] {
            hideBusyIndicator();
            if (error)
                error();
        });
}
