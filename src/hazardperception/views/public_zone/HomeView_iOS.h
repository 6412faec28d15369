#pragma once

#include "HomeView.h"
#include "classes/objects/User2.h"
#include "views/ViewCatalogue.h"

#include <QtQml/qqmlregistration.h>

// The iOS start screen: studies at once with the device's local account, or a login with a
// web-service account. Each time it comes to the front it finds or makes the local user and makes
// it the current user.
class HomeView_iOS : public HomeView
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Screens are made by their navigator.")
    Q_PROPERTY(QString localAccountCaption READ localAccountCaption NOTIFY localAccountCaptionChanged)

public:
    static const QString CAPTION_START;
    static const QString CAPTION_CONTINUE;

    explicit HomeView_iOS(QObject *parent = nullptr);

    const QString &localAccountCaption() const { return m_localAccountCaption; }
    const User2Ptr &localUser() const { return m_localUser; }

    // Enters the study screens with the local user.
    Q_INVOKABLE void loginWithLocalAccount();

signals:
    void localAccountCaptionChanged();

protected:
    void refreshButtons() override;
    std::optional<Picture> pictureFor(QSize layoutSize) const override;

private:
    // The local user, found or made; none, after an alert, when the database failed.
    User2Ptr prepareLocalUser();
    void setLocalAccountCaption(const QString &caption);

    QString m_localAccountCaption = CAPTION_START;
    User2Ptr m_localUser;
};
HP_SCREEN(HomeView_iOS)
