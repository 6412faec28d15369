#pragma once

#include "classes/DALResult.h"
#include "classes/objects/AccountRecord.h"
#include "classes/objects/HPTVideoGroup.h"
#include "classes/objects/User2.h"
#include "webservice/WebClient.h"
#include "webservice/WebServiceProtocol.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>

class DAL;

// The account steps of a login on the web service: the accounts that a user name and password
// have, the local user that an account becomes, and the device id that the user gets once per
// device. The screens only show what these report.
class AccountLogin : public QObject
{
    Q_OBJECT

public:
    using Callback = std::function<void()>;

    // How listing the accounts ended.
    struct Accounts
    {
        enum class Outcome
        {
            Listed,      // one account or more
            NoAccount,   // the service knows no account for the name and password
            Failed,      // an answer that failed or cannot be read: the login error
            Unreachable, // no answer at all: the login goes on with the accounts stored here
        };
        Outcome outcome = Outcome::Failed;
        QList<AccountRecord> accounts;
    };
    using AccountsHandler = std::function<void(const Accounts &)>;

    AccountLogin(WebClient &client, QString webServiceBaseUrl, QObject *parent = nullptr);

    // The handler runs once, later, unless context has gone by then.
    void listAccounts(const WebServiceProtocol::Parameters &parameters, QObject *context,
                      AccountsHandler handler);
    // What an answer to the list-accounts request means.
    static Accounts accountsOf(const WebResult &result);

    // The account's local user: the one stored with its remote id, its password replaced by the
    // typed one, or a new one made from the account with the typed name and password.
    static DALResult<User2Ptr> localUserFor(DAL &dal, const AccountRecord &account, const QString &username,
                                            const QString &password, const HPTVideoGroupPtr &volume);

    // Exactly one of the callbacks runs, later or at once: at once when the user holds a device
    // id already, otherwise once the service has given one and it is stored with the user.
    void ensureUserDeviceIdHasBeenAllocated(const User2Ptr &user,
                                            const WebServiceProtocol::Parameters &parameters,
                                            Callback success, Callback error);

private:
    void onDeviceIdAnswer(const WebResult &result);

    WebClient &m_client;
    QString m_webServiceBaseUrl;
    User2Ptr m_deviceIdUser;
    Callback m_deviceIdSuccess;
    Callback m_deviceIdError;
};
