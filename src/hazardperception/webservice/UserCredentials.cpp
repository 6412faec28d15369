/*
 * Unseals a user's stored password for requests to the service and overwrites the clear text when
 * the object holding it is destroyed.
 */
#include "UserCredentials.h"

#include "classes/DAL.h"
#include "classes/objects/User2.h"

#include <sodium.h>

using namespace Qt::StringLiterals;

UserCredentials::UserCredentials(QString name, QString clearPassword)
    : username(std::move(name)), password(std::move(clearPassword))
{}

UserCredentials::~UserCredentials()
{
    wipe(password);
}

DALResult<UserCredentials> UserCredentials::unseal(DAL &dal, const User2 *user)
{
    if (!user)
        return DALError{u"Nobody is signed in"_s};
    DALResult<QString> password = dal.unsealPassword(user->password());
    if (!password)
        return DALError{password.error()};
    UserCredentials credentials(user->username(), std::move(password.value()));
    // Empties the result's own string too, whatever the move left in it.
    wipe(password.value());
    return credentials;
}

void UserCredentials::wipe(QString &text)
{
    // data() would copy a shared text first and wipe only the copy.
    if (text.isDetached() && !text.isEmpty())
        sodium_memzero(text.data(), size_t(text.size()) * sizeof(QChar));
    text.clear();
}
