#pragma once

#include "classes/DALResult.h"

#include <QString>

class DAL;
class User2;

// The user name and clear password that the push, the pull and the video files are asked for
// with. The stored password is unsealed here and nowhere else, and the clear text is wiped from
// memory when the last copy of it goes.
struct UserCredentials
{
    QString username;
    QString password;

    UserCredentials() = default;
    UserCredentials(QString name, QString clearPassword);
    UserCredentials(const UserCredentials &) = default;
    UserCredentials(UserCredentials &&) = default;
    UserCredentials &operator=(const UserCredentials &) = default;
    UserCredentials &operator=(UserCredentials &&) = default;
    ~UserCredentials();

    // The user's name and unsealed password; an error when nobody is signed in or the seal fails.
    static DALResult<UserCredentials> unseal(DAL &dal, const User2 *user);
    // Overwrites the text where it lies, unless another string still shares it (that one wipes it
    // when it goes), and empties it.
    static void wipe(QString &text);
};
