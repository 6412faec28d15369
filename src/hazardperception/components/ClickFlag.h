#pragma once

#include <QMetaType>
#include <QtQml/qqmlregistration.h>

// One flag shown on the flag bar: its side and the room it takes in the row, in units.
struct ClickFlag
{
    Q_GADGET
    QML_VALUE_TYPE(clickFlag)
    Q_PROPERTY(double size MEMBER size CONSTANT)
    Q_PROPERTY(double room MEMBER room CONSTANT)

public:
    double size = 0;
    double room = 0;
};

Q_DECLARE_METATYPE(ClickFlag)
