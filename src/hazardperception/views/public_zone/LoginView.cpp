/*
 * Runs a login from the typed name and password to the private tabs. login() hands both to the
 * application object and asks for the accounts; accountsListed() then gives up, falls back on
 * stored accounts, uses a single account or opens the chooser. Successful paths, the chooser's
 * included, meet in enterPrivateZone(). The application object holds the password meanwhile, so a
 * failure on this screen wipes it, and so does leaving the screen for anything but the chooser.
 */
#include "LoginView.h"

#include "LoginChooseAccountView.h"
#include "VELKHazardPerceptionVideoPlayerMobile2.h"
#include "classes/AppUtils.h"
#include "platform/ViewNavigator.h"
#include "views/HelpView.h"

#include <QPointer>

using namespace Qt::StringLiterals;

const QString LoginView::MESSAGE_LOGGING_IN = u"Logging in..."_s;
const QString LoginView::MESSAGE_LOGIN_ERROR =
    u"Could not login.\n\nPlease check your username and password, then try again.\n\n"
    u"Please also check your network connection and try again."_s;
const QString LoginView::MESSAGE_NO_ACCOUNT =
    u"You have either entered an incorrect username and password, or you have not yet signed up on our web site."_s;

LoginView::LoginView(QObject *parent) : View(parent)
{
    setTitle(u"Login"_s);
    setTabBarVisible(false);
}

void LoginView::setUsername(const QString &username)
{
    if (username == m_username)
        return;
    m_username = username;
    emit usernameChanged();
}

void LoginView::setPassword(const QString &password)
{
    if (password == m_password)
        return;
    m_password = password;
    emit passwordChanged();
}

void LoginView::setRememberUsername(bool remember)
{
    if (remember == m_rememberUsername)
        return;
    m_rememberUsername = remember;
    emit rememberUsernameChanged();
}

void LoginView::setLoggingIn(bool loggingIn)
{
    if (loggingIn == m_loggingIn)
        return;
    m_loggingIn = loggingIn;
    emit loggingInChanged();
}

void LoginView::deactivated()
{
    // Reading the flag also clears it, so only the departure made for the chooser keeps the
    // password and the next one wipes it.
    if (!std::exchange(m_choosing, false))
        AppUtils::Application()->wipePassword();
}

void LoginView::activated()
{
    const VELKHazardPerceptionVideoPlayerMobile2 *app = AppUtils::Application();
    setRememberUsername(app->rememberUsername());
    // Without the remembered setting the name field keeps what it held; the password field is
    // emptied either way.
    if (app->rememberUsername())
        setUsername(app->username());
    setPassword({});
}

void LoginView::showHelp()
{
    navigator()->pushView<LoginHelpView>();
}

void LoginView::keepFields()
{
    VELKHazardPerceptionVideoPlayerMobile2 *app = AppUtils::Application();
    app->setUsername(m_username);
    app->setPassword(m_password);
    app->setRememberUsername(m_rememberUsername);
}

void LoginView::login()
{
    if (m_loggingIn)
        return;
    setLoggingIn(true);
    VELKHazardPerceptionVideoPlayerMobile2 *app = AppUtils::Application();
    app->showBusyIndicator(MESSAGE_LOGGING_IN);
    // loginOffline() reads the name and password back from the application object, so they go
    // there before the listing starts. The check box follows only once the outcome is Listed or
    // Unreachable.
    app->setUsername(m_username);
    app->setPassword(m_password);
    app->listAccounts(this, [this](const AccountLogin::Accounts &accounts) { accountsListed(accounts); });
}

void LoginView::accountsListed(const AccountLogin::Accounts &listed)
{
    using Outcome = AccountLogin::Accounts::Outcome;
    if (listed.outcome == Outcome::Unreachable) {
        loginOffline();
        return;
    }
    VELKHazardPerceptionVideoPlayerMobile2 *app = AppUtils::Application();
    if (listed.outcome != Outcome::Listed) {
        setLoggingIn(false);
        app->wipePassword();
        app->alert(listed.outcome == Outcome::NoAccount ? MESSAGE_NO_ACCOUNT : MESSAGE_LOGIN_ERROR);
        return;
    }
    const QList<AccountRecord> &accounts = listed.accounts;
    keepFields();
    if (accounts.size() > 1) {
        openChooser(LoginAccounts(accounts.cbegin(), accounts.cend()));
        return;
    }
    app->savePersistedData();
    // The busy indicator stays up until the device id has been asked for, so no second login
    // can start meanwhile.
    QPointer<LoginView> self(this);
    // The wipe concerns the application object and runs even when this screen has gone; only the
    // loggingIn state needs the screen.
    useServiceAccount(accounts.first(), [self] {
        AppUtils::Application()->wipePassword();
        if (self)
            self->setLoggingIn(false);
    });
}

void LoginView::loginOffline()
{
    VELKHazardPerceptionVideoPlayerMobile2 *app = AppUtils::Application();
    app->setRememberUsername(m_rememberUsername);
    DALResult<QList<User2Ptr>> found = User2::getByUsernameAndPassword(app->username(), app->password());
    // A failed lookup and an empty result both end the login, but the first alerts the lookup's
    // own error and the second the general message.
    if (!found || found.value().isEmpty()) {
        setLoggingIn(false);
        app->wipePassword();
        app->alert(found ? MESSAGE_LOGIN_ERROR : found.error());
        return;
    }
    if (found.value().size() == 1) {
        useStoredAccount(found.value().first());
        return;
    }
    openChooser(LoginAccounts(found.value().cbegin(), found.value().cend()));
}

void LoginView::openChooser(const LoginAccounts &accounts)
{
    // The chooser logs in with the typed password, so leaving for it does not wipe it.
    m_choosing = true;
    // login() is released here, so that the user can come back from the chooser and try again.
    setLoggingIn(false);
    AppUtils::Application()->hideBusyIndicator();
    navigator()->pushView<LoginChooseAccountView>(QVariant::fromValue(accounts));
}

void LoginView::useServiceAccount(const AccountRecord &account, const Callback &failed)
{
    VELKHazardPerceptionVideoPlayerMobile2 *app = AppUtils::Application();
    // A failure here is reported before this call returns; one in getting the device id is
    // reported from the callback below.
    if (DALResult<void> made = app->loginWithServerDetails(account); !made) {
        app->alert(made.error());
        failed();
        return;
    }
    app->showBusyIndicator(MESSAGE_LOGGING_IN);
    // The callback holds its own copy of failed, so it does not depend on the caller's object
    // still existing when it runs.
    app->ensureUserDeviceIdHasBeenAllocated(&LoginView::enterPrivateZone, [failed] {
        AppUtils::Application()->alert(MESSAGE_LOGIN_ERROR);
        failed();
    });
}

void LoginView::useStoredAccount(const User2Ptr &user)
{
    AppUtils::Application()->setCurrentUser(user);
    enterPrivateZone();
}

void LoginView::enterPrivateZone()
{
    VELKHazardPerceptionVideoPlayerMobile2 *app = AppUtils::Application();
    app->savePersistedData();
    app->hideBusyIndicator();
    app->showPrivateTabs();
}
