#pragma once

#include "platform/View.h"

#include <QtQml/qqmlregistration.h>

// Help for the mode choice: what a test and an answers run are.
class LZVideoModeSelectorHelpView : public View
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Screens are made by their navigator.")
    Q_PROPERTY(QString helpText READ helpText CONSTANT)

public:
    explicit LZVideoModeSelectorHelpView(QObject *parent = nullptr);

    QString helpText() const;
};
