#pragma once

#include <QMetaType>
#include <QPointF>
#include <QString>
#include <QtQml/qqmlregistration.h>

// A drawn point of the mock test chart: one stored mock test, where its total goes in the chart's
// area, its verdict, and what a screen reader says of it.
struct MockTestChartPoint
{
    Q_GADGET
    QML_VALUE_TYPE(mockTestChartPoint)
    Q_PROPERTY(QPointF centre MEMBER centre CONSTANT)
    Q_PROPERTY(bool passed MEMBER passed CONSTANT)
    Q_PROPERTY(QString name MEMBER name CONSTANT)

public:
    QPointF centre;
    bool passed = false;
    QString name;
    int recordId = -1;

    friend bool operator==(const MockTestChartPoint &, const MockTestChartPoint &) = default;
};

Q_DECLARE_METATYPE(MockTestChartPoint)
