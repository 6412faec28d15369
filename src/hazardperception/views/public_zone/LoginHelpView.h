#pragma once

#include "platform/View.h"

#include <QString>
#include <QtQml/qqmlregistration.h>

// Help for the login screen: which account to log in with and what happens without a network.
class LoginHelpView : public View
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Screens are made by their navigator.")
    // lblThisApp
    Q_PROPERTY(QString helpText READ helpText CONSTANT)

public:
    explicit LoginHelpView(QObject *parent = nullptr);

    QString helpText() const;
};
