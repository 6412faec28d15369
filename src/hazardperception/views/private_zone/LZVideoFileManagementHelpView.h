#pragma once

#include "platform/View.h"

#include <QtQml/qqmlregistration.h>

// Help for video file management: why the files are needed, where they come from, and what
// downloading and deleting do.
class LZVideoFileManagementHelpView : public View
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Screens are made by their navigator.")
    Q_PROPERTY(QString helpText READ helpText CONSTANT)

public:
    explicit LZVideoFileManagementHelpView(QObject *parent = nullptr);

    QString helpText() const;
};
