/*
 * Shows the accounts a login found and logs in with the one picked, leaving the login steps
 * themselves to LoginView's static methods. The rows come from the screen's data in created(); a
 * chosen index then locks the list until a failed login sets it back to -1. Leaving the screen
 * wipes the password kept in the application object.
 */
#include "LoginChooseAccountView.h"

#include "LoginView.h"
#include "VELKHazardPerceptionVideoPlayerMobile2.h"
#include "classes/AppUtils.h"

#include <QPointer>

using namespace Qt::StringLiterals;

LoginChooseAccountView::LoginChooseAccountView(QObject *parent) : View(parent)
{
    setTitle(u"Select account type"_s);
    setTabBarVisible(false);
}

void LoginChooseAccountView::deactivated()
{
    // The login ends with the chooser, whichever way it is left.
    AppUtils::Application()->wipePassword();
}

void LoginChooseAccountView::created()
{
    m_items = LoginChooseAccountItem::itemsFor(data().value<LoginAccounts>());
    emit itemsChanged();
}

void LoginChooseAccountView::chooseAccount(int index)
{
    if (m_selectedIndex != -1 || index < 0 || index >= m_items.size())
        return;
    setSelectedIndex(index);
    const LoginAccount &account = m_items.at(index).user;
    if (const auto *stored = std::get_if<User2Ptr>(&account)) {
        LoginView::useStoredAccount(*stored);
        return;
    }
    // Should the failure callback run after this screen has gone, the guarded pointer is null and
    // no row is released.
    QPointer<LoginChooseAccountView> self(this);
    LoginView::useServiceAccount(std::get<AccountRecord>(account), [self] {
        if (self)
            self->setSelectedIndex(-1);
    });
}

QVariantList LoginChooseAccountView::itemsForQml() const
{
    QVariantList list;
    list.reserve(m_items.size());
    for (const LoginChooseAccountItem &item : m_items)
        list.append(QVariant::fromValue(item));
    return list;
}

void LoginChooseAccountView::setSelectedIndex(int index)
{
    if (index == m_selectedIndex)
        return;
    m_selectedIndex = index;
    emit selectedIndexChanged();
}
