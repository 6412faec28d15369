#pragma once

#include "classes/LoginChooseAccountItem.h"
#include "platform/View.h"
#include "views/ViewCatalogue.h"
#include "webservice/AccountLogin.h"

#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>

// The web-service login: the typed user name and password go to the application object, which
// lists the user's accounts on the service. One account is used at once, several go to the
// account-type chooser. When the service cannot be reached, the accounts that logged in on this
// device before are looked up instead.
class LoginView : public View
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Screens are made by their navigator.")
    // txtUsername, txtPassword and chkRememberUsername.
    Q_PROPERTY(QString username READ username WRITE setUsername NOTIFY usernameChanged)
    Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY passwordChanged)
    Q_PROPERTY(
        bool rememberUsername READ rememberUsername WRITE setRememberUsername NOTIFY rememberUsernameChanged)
    // A login is under way; another waits until it has ended.
    Q_PROPERTY(bool loggingIn READ loggingIn NOTIFY loggingInChanged)

public:
    static const QString MESSAGE_LOGGING_IN;
    static const QString MESSAGE_LOGIN_ERROR;
    static const QString MESSAGE_NO_ACCOUNT;

    using Callback = std::function<void()>;

    explicit LoginView(QObject *parent = nullptr);

    const QString &username() const { return m_username; }
    void setUsername(const QString &username);
    const QString &password() const { return m_password; }
    void setPassword(const QString &password);
    bool rememberUsername() const { return m_rememberUsername; }
    void setRememberUsername(bool remember);
    bool loggingIn() const { return m_loggingIn; }

    Q_INVOKABLE void login();
    Q_INVOKABLE void showHelp();
    // How listing the accounts for login() ended.
    void accountsListed(const AccountLogin::Accounts &listed);

    // The steps after an account has been picked, shared with the chooser. A service account
    // becomes the current user and gets its device id; failed runs, after the alert, when either
    // step failed. A stored account is used as it is.
    static void useServiceAccount(const AccountRecord &account, const Callback &failed);
    static void useStoredAccount(const User2Ptr &user);
    static void enterPrivateZone();

signals:
    void usernameChanged();
    void passwordChanged();
    void rememberUsernameChanged();
    void loggingInChanged();

protected:
    void activated() override;
    // Leaving the login screen ends the login, unless for the chooser.
    void deactivated() override;

private:
    void loginOffline();
    void openChooser(const LoginAccounts &accounts);
    // The typed name and password, and the check box, go to the application object.
    void keepFields();
    void setLoggingIn(bool loggingIn);

    QString m_username;
    QString m_password;
    bool m_rememberUsername = false;
    bool m_loggingIn = false;
    bool m_choosing = false;
};
HP_SCREEN(LoginView)
