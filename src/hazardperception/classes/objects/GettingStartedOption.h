#pragma once

#include <QMetaType>
#include <QString>
#include <QtQml/qqmlregistration.h>

// One section of the getting started guide: its fixed identifier, the texts of its row and the
// screen type it opens.
struct GettingStartedOption
{
    Q_GADGET
    QML_VALUE_TYPE(gettingStartedOption)
    Q_PROPERTY(QString alias MEMBER alias CONSTANT)
    Q_PROPERTY(QString name MEMBER name CONSTANT)
    Q_PROPERTY(QString description MEMBER description CONSTANT)
    Q_PROPERTY(QString targetViewClass MEMBER targetViewClass CONSTANT)

public:
    QString alias;
    QString name;
    QString description;
    QString targetViewClass;
};

Q_DECLARE_METATYPE(GettingStartedOption)
