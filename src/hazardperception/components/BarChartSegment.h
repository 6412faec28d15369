#pragma once

#include <QColor>
#include <QMetaType>
#include <QRect>
#include <QtQml/qqmlregistration.h>

// A drawn segment of a stacked bar chart: its rectangle in the chart's area and its colour.
struct BarChartSegment
{
    Q_GADGET
    QML_VALUE_TYPE(barChartSegment)
    Q_PROPERTY(QRect rect MEMBER rect CONSTANT)
    Q_PROPERTY(QColor color MEMBER color CONSTANT)

public:
    QRect rect;
    QColor color;
};

Q_DECLARE_METATYPE(BarChartSegment)
