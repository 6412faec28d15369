#pragma once

#include "BarChartSegment.h"
#include "classes/BarChartElement.h"

#include <QList>
#include <QObject>
#include <QRectF>
#include <QSizeF>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// One horizontal bar split into coloured segments, left to right in list order, each as wide as
// its share of the sum of the values. Its user changes the elements and calls refresh(); it also
// redraws by itself whenever the area it fills changes size. It works out where each segment goes;
// its QML panel draws them.
class HorizontalStackedBarChart : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QList<BarChartElement> barChartElements MEMBER barChartElements NOTIFY barChartElementsChanged)
    Q_PROPERTY(bool showBorder MEMBER showBorder NOTIFY showBorderChanged)
    // The drawing area (grpMain), as its panel lays it out.
    Q_PROPERTY(QSizeF size READ size WRITE setSize NOTIFY sizeChanged)
    Q_PROPERTY(QVariantList segments READ segmentsForQml NOTIFY refreshed)
    Q_PROPERTY(bool borderShown READ borderShown NOTIFY refreshed)
    Q_PROPERTY(QRectF borderRect READ borderRect NOTIFY refreshed)

public:
    explicit HorizontalStackedBarChart(QObject *parent = nullptr);

    QList<BarChartElement> barChartElements;
    bool showBorder = true;

    QSizeF size() const { return m_size; }
    void setSize(QSizeF size);

    // Lays the segments out again from the elements and the area's size.
    Q_INVOKABLE void refresh();

    const QList<BarChartSegment> &segmentList() const { return m_segments; }
    bool borderShown() const { return m_borderShown; }
    // The black outline round the whole bar, one pixel above the segments' top.
    QRectF borderRect() const { return QRectF(0, -1, m_size.width(), m_size.height()); }

signals:
    void barChartElementsChanged();
    void showBorderChanged();
    void sizeChanged();
    void refreshed();

private:
    QVariantList segmentsForQml() const;

    QSizeF m_size;
    QList<BarChartSegment> m_segments;
    bool m_borderShown = false;
};
