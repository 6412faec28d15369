#pragma once

#include "classes/CarriedVideoFiles.h"
#include "classes/DAL.h"
#include "classes/GlobalTracer.h"
#include "classes/objects/AccountRecord.h"
#include "classes/objects/HPTVideoGroup.h"
#include "classes/objects/User2.h"
#include "platform/Device.h"
#include "platform/TabbedViewNavigator.h"
#include "platform/VideoStage.h"
#include "platform/ViewRegistry.h"
#include "popups/AlertPopup.h"
#include "popups/BusyIndicatorPopup.h"
#include "webservice/AccountLogin.h"
#include "webservice/WebClient.h"
#include "webservice/WebServiceProtocol.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

class QQuickWindow;
class QSettings;
class AttemptSync;
class CredentialStore;
class FileLocations;
class VideoDownloadRun;

// The one application object: owns the services every screen shares and is reached through
// AppUtils::Application().
class VELKHazardPerceptionVideoPlayerMobile2 : public QObject
{
    Q_OBJECT
    Q_PROPERTY(User2 *currentUser READ currentUser NOTIFY currentUserChanged)
    Q_PROPERTY(QString platform READ platform CONSTANT)
    Q_PROPERTY(bool isIOS READ isIOS NOTIFY platformTextsRead)
    Q_PROPERTY(bool isANDROID READ isANDROID NOTIFY platformTextsRead)
    Q_PROPERTY(qreal scaleFactor READ scaleFactor CONSTANT)
    Q_PROPERTY(QString username READ username WRITE setUsername NOTIFY usernameChanged)
    Q_PROPERTY(
        bool rememberUsername READ rememberUsername WRITE setRememberUsername NOTIFY rememberUsernameChanged)
    Q_PROPERTY(bool syncEnabled READ syncEnabled WRITE setSyncEnabled NOTIFY syncEnabledChanged)
    Q_PROPERTY(bool syncOnLogin READ syncOnLogin WRITE setSyncOnLogin NOTIFY syncOnLoginChanged)
    Q_PROPERTY(Device *device READ devicePointer CONSTANT)
    Q_PROPERTY(TabbedViewNavigator *tabbedNavigator READ tabbedNavigator CONSTANT)
    Q_PROPERTY(AlertPopup *alertPopup READ alertPopup NOTIFY alertPopupChanged)
    Q_PROPERTY(
        BusyIndicatorPopup *busyIndicatorPopup READ busyIndicatorPopup NOTIFY busyIndicatorPopupChanged)
    Q_PROPERTY(bool tinted READ isTinted NOTIFY tintedChanged)

public:
    static constexpr int VOLUME_NUMBER = CarriedVideoFiles::VOLUME_NUMBER;
    static constexpr double VIDEO_ASPECT_RATIO = 16.0 / 9.0;
    static constexpr quint32 BAR_CHART_COLOR_NEUTRAL = 0xE0E0E0;
    static constexpr quint32 BAR_CHART_COLOR_RED = 0xFF0000;
    static constexpr quint32 BAR_CHART_COLOR_AMBER = 0xFF9E00;
    static constexpr quint32 BAR_CHART_COLOR_GREEN = 0x33CC33;
    // Inline, so that it is made before any constant of another file that is built from it; a
    // header has no literal operators in scope, hence the macro.
    static inline const QString FOLDER_ASSETS = QStringLiteral("assets/data");
    static const QString IOS;
    static const QString ANDROID;
    // Bases of the web service's account and synchronisation requests and of its video files.
    static const QString WEB_SERVICE_BASE_URL;
    static const QString VIDEO_SERVICE_BASE_URL;
    // The density the screens are designed at; the density class over it is the scale factor.
    static constexpr int APPLICATION_DPI = 160;
    // Where the settings record is stored.
    static const QString PERSISTED_DATA_KEY;

    explicit VELKHazardPerceptionVideoPlayerMobile2(QObject *parent = nullptr);
    ~VELKHazardPerceptionVideoPlayerMobile2() override;

    // The phone under the app; the build's simulated device unless set (before start-up).
    Device &device();
    void setDevice(std::shared_ptr<Device> device);
    // What the players' videos are drawn on: the shell's video layer once the shell has opened;
    // until then, a stage without a scene, whose videos play unseen.
    VideoStage &videoStage();
    void setVideoStage(std::shared_ptr<VideoStage> stage);

    // Start-up: before the user interface is built, and when it has been; the second opens the
    // database and tells of a damaged copy it replaced.
    void preinitialize();
    void applicationComplete();
    // Work the start screen's first frame need not wait for: done at once, or, while a window holds
    // it (before the start), once that window has shown its first frame.
    // Dropped if the context has gone by then, or the window goes before its first frame.
    void afterFirstFrame(QObject *context, std::function<void()> work);
    void holdUntilFirstFrame(QQuickWindow *window);

    const QString &platform() const { return m_platform; }
    bool isIOS() const { return m_isIOS; }
    bool isANDROID() const { return m_isANDROID; }
    // Density class / 160, fixed at its first read.
    qreal scaleFactor();

    const QString &username() const { return m_username; }
    void setUsername(const QString &username);
    // The typed password, for the login's requests only: no property shows it to QML, and it is
    // wiped once the login has ended (the study screens are entered, a login error shows, the
    // login screens are left) and at logout.
    const QString &password() const { return m_password; }
    void setPassword(const QString &password);
    void wipePassword();
    bool rememberUsername() const { return m_rememberUsername; }
    void setRememberUsername(bool remember);
    bool syncEnabled() const { return m_syncEnabled; }
    void setSyncEnabled(bool enabled);
    bool syncOnLogin() const { return m_syncOnLogin; }
    void setSyncOnLogin(bool sync);

    // Every screen type the tabs can show; filled before the first tab set is built.
    ViewRegistry &viewRegistry() { return m_viewRegistry; }
    TabbedViewNavigator *tabbedNavigator() { return &m_tabbedNavigator; }

    Q_INVOKABLE void showPublicTabs();
    Q_INVOKABLE void showPrivateTabs();
    Q_INVOKABLE void showVideosTab();
    Q_INVOKABLE void showGettingStartedTab();
    Q_INVOKABLE void forceLandscapeOrientation();
    Q_INVOKABLE void allowAnyOrientation();
    Q_INVOKABLE void savePersistedData();
    Q_INVOKABLE QString getAppVersion();

    // The dialogs: an alert closes every other dialog; the busy indicator closes an alert and
    // otherwise only changes its message. A callback runs when its dialog has closed.
    void alert(const QString &message, const QString &buttonText = AlertPopup::DEFAULT_BUTTON_TEXT,
               SkinnablePopup::Callback callbackOk = {});
    // The two-button form: the second button runs its own callback; an alert closed any other way
    // (by the first button, or by another dialog) runs the first's.
    void alert(const QString &message, const QString &buttonText, SkinnablePopup::Callback callbackOk,
               const QString &secondButtonText, SkinnablePopup::Callback callbackSecond);
    void showBusyIndicator(const QString &message, const QString &buttonText = {},
                           SkinnablePopup::Callback callbackOk = {});
    Q_INVOKABLE void hideBusyIndicator();
    Q_INVOKABLE void closeAllPopups();
    Q_INVOKABLE void closeAllPopupsExceptBusyIndicator();
    AlertPopup *alertPopup() const { return m_alertPopup; }
    BusyIndicatorPopup *busyIndicatorPopup() const { return m_busyIndicatorPopup; }
    // While an alert is open the application behind it shows in dark grey.
    bool isTinted() const { return m_tinted; }

    GlobalTracer &globalTracer() { return m_globalTracer; }

    const QList<HPTVideoGroupPtr> &videoGroups() const { return m_videoGroups; }
    void setVideoGroups(QList<HPTVideoGroupPtr> groups);

    // The platform's folders and credential storage; the desktop's own unless set (tests set
    // temporary ones). Setting either drops the database connection made over the old ones.
    FileLocations &fileLocations();
    void setFileLocations(std::shared_ptr<FileLocations> locations);
    void setCredentialStore(std::shared_ptr<CredentialStore> store);

    // Made on first read; its connection opens on its first operation and stays open.
    DAL &dal();

    // The web service: where it is (the build's hosts unless set; tests point it at their own
    // service), the one client every request goes through, and the account operations.
    const QString &webServiceBaseUrl() const { return m_webServiceBaseUrl; }
    const QString &videoServiceBaseUrl() const { return m_videoServiceBaseUrl; }
    void setServiceBaseUrls(const QString &webServiceBaseUrl, const QString &videoServiceBaseUrl);
    WebClient &webClient();
    // Replaces the client; requests under way on the old one end without an answer.
    void setWebClientSettings(const WebClient::Settings &settings);

    using Callback = std::function<void()>;
    // Lists the accounts of the typed user name and password (getParameters).
    void listAccounts(QObject *context, AccountLogin::AccountsHandler handler);
    // A download run of video files from the video service, owned by parent.
    VideoDownloadRun *makeVideoDownloadRun(QObject *parent);
    // The four fields that listing accounts and creating a device record share.
    WebServiceProtocol::Parameters getParameters() const;
    // Makes the account's local user (made now if it is new) the current user, and turns
    // synchronisation on.
    DALResult<void> loginWithServerDetails(const AccountRecord &account);
    // Exactly one of the callbacks runs, later or at once.
    void ensureUserDeviceIdHasBeenAllocated(Callback success, Callback error);
    // At most one of the callbacks runs, when the synchronisation ends.
    void startSync(Callback success = {}, Callback error = {});

    // The seed of the next mock test's draw: a random one, unless a test has set the first, which
    // each later draw then follows by one.
    quint32 nextMockTestSeed();
    void setMockTestSeed(quint32 seed) { m_mockTestSeed = seed; }

    // The user in use; none while nobody is signed in.
    User2 *currentUser() const { return m_currentUser.get(); }
    const User2Ptr &currentUserPtr() const { return m_currentUser; }
    void setCurrentUser(User2Ptr user);

signals:
    void videoGroupsChanged();
    void currentUserChanged();
    void platformTextsRead();
    void usernameChanged();
    void rememberUsernameChanged();
    void syncEnabledChanged();
    void syncOnLoginChanged();
    void alertPopupChanged();
    void busyIndicatorPopupChanged();
    void tintedChanged();

private:
    Device *devicePointer() { return &device(); }
    void loadPersistedData();
    void keepSettingsPrivate(const QSettings &settings);
    void addTab(const QString &label, const QString &firstViewType, const QUrl &iconNormal,
                const QUrl &iconSelected);
    void swapTabIcons(int oldIndex, int newIndex);
    void setTinted(bool tinted);
    AccountLogin &accountLogin();
    AttemptSync &attemptSync();
    // The web service's parts go with the client and addresses they were made for.
    void dropWebServiceParts();

    GlobalTracer m_globalTracer;
    QList<HPTVideoGroupPtr> m_videoGroups;
    std::shared_ptr<FileLocations> m_fileLocations;
    std::shared_ptr<CredentialStore> m_credentialStore;
    std::unique_ptr<DAL> m_dal;
    User2Ptr m_currentUser;
    std::optional<quint32> m_mockTestSeed;

    QString m_webServiceBaseUrl = WEB_SERVICE_BASE_URL;
    QString m_videoServiceBaseUrl = VIDEO_SERVICE_BASE_URL;
    std::unique_ptr<WebClient> m_webClient;
    std::unique_ptr<AccountLogin> m_accountLogin;
    std::unique_ptr<AttemptSync> m_attemptSync;

    std::shared_ptr<Device> m_device;
    std::shared_ptr<VideoStage> m_videoStage;
    QString m_platform;
    bool m_isIOS = false;
    bool m_isANDROID = false;
    qreal m_scaleFactor = -1;
    QString m_username;
    QString m_password;
    bool m_rememberUsername = false;
    bool m_syncEnabled = true;
    bool m_syncOnLogin = false;

    ViewRegistry m_viewRegistry;
    TabbedViewNavigator m_tabbedNavigator{m_viewRegistry};
    QList<QUrl> m_iconsNormal;
    QList<QUrl> m_iconsSelected;
    int m_landscapeGuard = 0;

    // The window whose first frame the work waits for; none once it has shown it, or gone.
    QPointer<QQuickWindow> m_firstFrameWindow;
    QList<std::pair<QPointer<QObject>, std::function<void()>>> m_afterFirstFrame;

    QPointer<AlertPopup> m_alertPopup;
    QPointer<BusyIndicatorPopup> m_busyIndicatorPopup;
    bool m_tinted = false;
};
