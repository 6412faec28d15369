#pragma once

#include "platform/View.h"

#include <QtQml/qqmlregistration.h>

// Help for the videos list: what a row shows and what choosing one does.
class LZVideosHelpView : public View
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Screens are made by their navigator.")
    Q_PROPERTY(QString helpText READ helpText CONSTANT)

public:
    explicit LZVideosHelpView(QObject *parent = nullptr);

    QString helpText() const;
};
