#pragma once

#include "classes/LoginChooseAccountItem.h"
#include "platform/View.h"
#include "views/ViewCatalogue.h"

#include <QList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The account-type chooser, opened by the login screen with the accounts it found: one row per
// known type, and choosing a row logs in with the account it stands for.
class LoginChooseAccountView : public View
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Screens are made by their navigator.")
    // lstAccounts
    Q_PROPERTY(QVariantList items READ itemsForQml NOTIFY itemsChanged)
    Q_PROPERTY(int selectedIndex READ selectedIndex NOTIFY selectedIndexChanged)

public:
    explicit LoginChooseAccountView(QObject *parent = nullptr);

    const QList<LoginChooseAccountItem> &items() const { return m_items; }
    // The row being logged in with; -1 when none, so a row whose login failed can be chosen again.
    int selectedIndex() const { return m_selectedIndex; }

    // Ignored while a row chosen before is still logging in.
    Q_INVOKABLE void chooseAccount(int index);

signals:
    void itemsChanged();
    void selectedIndexChanged();

protected:
    void created() override;
    void deactivated() override;

private:
    QVariantList itemsForQml() const;
    void setSelectedIndex(int index);

    QList<LoginChooseAccountItem> m_items;
    int m_selectedIndex = -1;
};
HP_SCREEN(LoginChooseAccountView)
