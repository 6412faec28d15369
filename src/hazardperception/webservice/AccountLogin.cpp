/*
 * Carries a login from a typed name and password to a stored user with a device id. Listing the
 * accounts and getting the device id are posted through the WebClient and end in callbacks, while
 * localUserFor works on the stored users alone and returns its result directly. The device id step
 * keeps its user and callbacks in members until onDeviceIdAnswer takes them out again; the other
 * steps leave no state behind.
 */
#include "AccountLogin.h"

#include "classes/DAL.h"

#include <utility>

using namespace Qt::StringLiterals;

AccountLogin::AccountLogin(WebClient &client, QString webServiceBaseUrl, QObject *parent)
    : QObject(parent), m_client(client), m_webServiceBaseUrl(std::move(webServiceBaseUrl))
{}

void AccountLogin::listAccounts(const WebServiceProtocol::Parameters &parameters, QObject *context,
                                AccountsHandler handler)
{
    m_client.post(WebServiceProtocol::address(m_webServiceBaseUrl, WebServiceProtocol::GET_USER_ACCOUNTS),
                  WebServiceProtocol::fields(parameters), context,
                  [handler = std::move(handler)](const WebResult &result) { handler(accountsOf(result)); });
}

AccountLogin::Accounts AccountLogin::accountsOf(const WebResult &result)
{
    using Outcome = Accounts::Outcome;
    // Tested first, because only a missing answer lets the login go on with stored accounts; an
    // answer that came but did not succeed must end as Failed.
    if (!result.answered)
        return {Outcome::Unreachable, {}};
    if (!result.succeeded())
        return {Outcome::Failed, {}};
    const WebServiceProtocol::AccountsAnswer answer = WebServiceProtocol::readAccounts(result.body);
    // Tested before the list is, so that an unreadable body counts as an error and not as a wrong
    // name or password.
    if (!answer.isJson)
        return {Outcome::Failed, {}};
    if (answer.accounts.isEmpty())
        return {Outcome::NoAccount, {}};
    return {Outcome::Listed, answer.accounts};
}

DALResult<User2Ptr> AccountLogin::localUserFor(DAL &dal, const AccountRecord &account,
                                               const QString &username, const QString &password,
                                               const HPTVideoGroupPtr &volume)
{
    // An id of 0 or less would map onto the device's local user.
    if (account.id <= 0)
        return DALError{u"The web service listed an account without an id"_s};
    DALResult<User2Ptr> found = User2::getByRemoteID(account.id);
    if (!found)
        return DALError{found.error()};
    // A lookup can succeed and still hold a null user: no local user has this remote id yet. Only
    // that case needs the volume.
    User2Ptr user = found.value();
    if (!user) {
        if (!volume)
            return DALError{u"The catalogue has no volume to study"_s};
        return User2::create(account.id, account.firstName, account.lastName, username, password, -1,
                             account.testGroupDescription, *volume);
    }
    DALResult<QString> sealed = dal.sealPassword(password);
    if (!sealed)
        return DALError{sealed.error()};
    // Kept so that a failed update leaves the object with the password that is still stored.
    const QString previous = user->password();
    user->setPassword(sealed.value());
    if (DALResult<void> saved = user->update(); !saved) {
        user->setPassword(previous);
        return DALError{saved.error()};
    }
    return user;
}

void AccountLogin::ensureUserDeviceIdHasBeenAllocated(const User2Ptr &user,
                                                      const WebServiceProtocol::Parameters &parameters,
                                                      Callback success, Callback error)
{
    m_deviceIdSuccess = std::move(success);
    m_deviceIdError = std::move(error);
    m_deviceIdUser = user;
    if (!user) {
        // The members are emptied before the callback runs, so a callback that asks again does not
        // lose its new request to this one's clean-up.
        m_deviceIdSuccess = {};
        if (Callback failed = std::exchange(m_deviceIdError, {}))
            failed();
        return;
    }
    // -1 marks a user without a device id; with an id of 42, say, no request is sent.
    if (user->userDeviceId() != -1) {
        m_deviceIdError = {};
        m_deviceIdUser.reset();
        if (Callback done = std::exchange(m_deviceIdSuccess, {}))
            done();
        return;
    }
    WebFormFields fields = WebServiceProtocol::fields(parameters);
    // The service knows the user by the remote id, not by the local one.
    fields.append({u"userId"_s, QString::number(user->remoteId())});
    m_client.post(WebServiceProtocol::address(m_webServiceBaseUrl, WebServiceProtocol::CREATE_USER_DEVICE),
                  fields, this, [this](const WebResult &result) { onDeviceIdAnswer(result); });
}

void AccountLogin::onDeviceIdAnswer(const WebResult &result)
{
    // Taken out before anything runs, which leaves the members free for a request started by the
    // callback.
    const Callback success = std::exchange(m_deviceIdSuccess, {});
    const Callback error = std::exchange(m_deviceIdError, {});
    const User2Ptr user = std::exchange(m_deviceIdUser, {});
    // A body without a positive id is a failure, not a device id of 0.
    const std::optional<int> deviceId =
        result.succeeded() ? WebServiceProtocol::readDeviceId(result.body) : std::nullopt;
    bool stored = false;
    // An id counts only once it is stored. If the service gives 42 and the update fails, the user
    // goes back to -1 and the error callback runs, so the next call asks the service again instead
    // of taking 42 as held.
    if (deviceId && user) {
        user->setUserDeviceId(*deviceId);
        stored = user->update().ok();
        if (!stored)
            user->setUserDeviceId(-1);
    }
    const Callback &callback = stored ? success : error;
    if (callback)
        callback();
}
