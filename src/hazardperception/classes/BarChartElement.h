#pragma once

#include <QMetaType>
#include <QString>
#include <QtGlobal>
#include <QtQml/qqmlregistration.h>

// One segment of a stacked bar chart: its size relative to the sum of the chart's values, its
// name (carried with it, never drawn) and its fill and outline colour.
struct BarChartElement
{
    Q_GADGET
    QML_VALUE_TYPE(barChartElement)
    Q_PROPERTY(int value MEMBER value)
    Q_PROPERTY(QString label MEMBER label)
    Q_PROPERTY(quint32 color MEMBER color)

public:
    static constexpr quint32 DEFAULT_COLOR = 0xCCCCCC;

    BarChartElement(int initialValue = 0, QString initialLabel = {}, quint32 initialColor = DEFAULT_COLOR);

    int value = 0;
    QString label;
    quint32 color = DEFAULT_COLOR;

    bool operator==(const BarChartElement &other) const = default;
};

Q_DECLARE_METATYPE(BarChartElement)
