#pragma once

#include "platform/View.h"

#include <QString>
#include <QtQml/qqmlregistration.h>

// Help for the progress screen: what the counts and bars mean, and, for users who synchronise,
// what the sync button does.
class LZHomeHelpView : public View
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Screens are made by their navigator.")
    Q_PROPERTY(QString helpText READ helpText CONSTANT)
    Q_PROPERTY(QString syncHelpText READ syncHelpText CONSTANT)
    // lblSyncHelp: only for users who synchronise.
    Q_PROPERTY(bool syncHelpVisible READ syncHelpVisible CONSTANT)

public:
    explicit LZHomeHelpView(QObject *parent = nullptr);

    QString helpText() const;
    QString syncHelpText() const;
    bool syncHelpVisible() const { return m_syncHelpVisible; }

private:
    bool m_syncHelpVisible = false;
};
