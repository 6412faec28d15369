#pragma once

#include "classes/objects/AccountRecord.h"
#include "classes/objects/User2.h"

#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <variant>

// An account a login may go on with: one the web service listed, or one stored on this device
// (when the service could not be reached).
using LoginAccount = std::variant<AccountRecord, User2Ptr>;
using LoginAccounts = QList<LoginAccount>;

// One row of the account-type chooser: the type as shown and the account it stands for.
struct LoginChooseAccountItem
{
    Q_GADGET
    QML_VALUE_TYPE(loginChooseAccountItem)
    Q_PROPERTY(QString name MEMBER name CONSTANT)

public:
    // The types the chooser knows, in the order it shows them.
    static const QStringList ACCOUNT_TYPES;

    QString name;
    LoginAccount user;

    // One row per known type present, standing for the last account of that type; accounts of
    // other types are left out.
    static QList<LoginChooseAccountItem> itemsFor(const LoginAccounts &accounts);
    static QString typeOf(const LoginAccount &account);
};

Q_DECLARE_METATYPE(LoginChooseAccountItem)
Q_DECLARE_METATYPE(LoginAccounts)
