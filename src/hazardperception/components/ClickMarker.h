#pragma once

#include <QMetaType>
#include <QtQml/qqmlregistration.h>

// One tap marker on the progress bar: an arrow with its left edge at x, standing on the
// tap-marker band's bottom edge, in units.
struct ClickMarker
{
    Q_GADGET
    QML_VALUE_TYPE(clickMarker)
    Q_PROPERTY(double x MEMBER x CONSTANT)
    Q_PROPERTY(double width MEMBER width CONSTANT)
    Q_PROPERTY(double height MEMBER height CONSTANT)

public:
    double x = 0;
    double width = 0;
    double height = 0;
};

Q_DECLARE_METATYPE(ClickMarker)
