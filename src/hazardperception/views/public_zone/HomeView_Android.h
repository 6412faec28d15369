#pragma once

#include "HomeView.h"
#include "views/ViewCatalogue.h"

#include <QtQml/qqmlregistration.h>

// The Android start screen: the only way in is a login with a web-service account.
class HomeView_Android : public HomeView
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Screens are made by their navigator.")

public:
    explicit HomeView_Android(QObject *parent = nullptr);

protected:
    void refreshButtons() override;
    std::optional<Picture> pictureFor(QSize layoutSize) const override;
};
HP_SCREEN(HomeView_Android)
