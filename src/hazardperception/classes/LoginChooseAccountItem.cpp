/*
 * Reduces the accounts a login may use to one chooser row per known type, reading the type from
 * whichever kind of account the variant holds.
 */
#include "LoginChooseAccountItem.h"

#include <algorithm>

using namespace Qt::StringLiterals;

const QStringList LoginChooseAccountItem::ACCOUNT_TYPES{u"Car"_s, u"Bike"_s, u"ADI"_s, u"LGV"_s, u"PCV"_s};

QString LoginChooseAccountItem::typeOf(const LoginAccount &account)
{
    if (const auto *record = std::get_if<AccountRecord>(&account))
        return record->testGroupDescription;
    const User2Ptr &user = std::get<User2Ptr>(account);
    // A null user gets an empty type, which matches no known type and so yields no row.
    return user ? user->testGroupDescription() : QString();
}

QList<LoginChooseAccountItem> LoginChooseAccountItem::itemsFor(const LoginAccounts &accounts)
{
    QList<LoginChooseAccountItem> items;
    for (const QString &type : ACCOUNT_TYPES) {
        // Searching backwards finds the last match: Car A, Bike B, Car C gives Car with C, then
        // Bike with B.
        const auto last =
            std::find_if(accounts.crbegin(), accounts.crend(),
                         [&type](const LoginAccount &account) { return typeOf(account) == type; });
        if (last != accounts.crend())
            items.append({type, *last});
    }
    return items;
}
