#pragma once

#include <QMetaType>
#include <QRectF>
#include <QString>
#include <QtQml/qqmlregistration.h>

// One black bar over the player's area outside the video, by its id, in units.
struct BlackBar
{
    Q_GADGET
    QML_VALUE_TYPE(blackBar)
    Q_PROPERTY(QString id MEMBER id CONSTANT)
    Q_PROPERTY(QRectF rect MEMBER rect CONSTANT)

public:
    QString id;
    QRectF rect;
};

Q_DECLARE_METATYPE(BlackBar)
