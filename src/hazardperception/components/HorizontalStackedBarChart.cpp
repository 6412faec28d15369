/*
 * Turns the elements' values into pixel rectangles laid end to end from x 0 and hands them to QML
 * as variants. refresh() rebuilds them all, then emits refreshed so that readers fetch the new
 * list.
 */
#include "HorizontalStackedBarChart.h"

#include <cmath>

HorizontalStackedBarChart::HorizontalStackedBarChart(QObject *parent) : QObject(parent) {}

void HorizontalStackedBarChart::setSize(QSizeF size)
{
    if (size == m_size)
        return;
    m_size = size;
    emit sizeChanged();
    refresh();
}

void HorizontalStackedBarChart::refresh()
{
    m_segments.clear();
    const double width = m_size.width();
    const int height = int(m_size.height()) - 1;
    qint64 total = 0;
    for (const BarChartElement &element : std::as_const(barChartElements))
        total += element.value;
    // Each width is rounded on its own, halves up; nothing makes them add up to the whole width.
    int x = 0;
    for (const BarChartElement &element : std::as_const(barChartElements)) {
        // A zero total would divide by zero, so the segments then get no width. Values 1, 1 and 1
        // in a width of 100 give 33 each, 99 in all.
        const int segmentWidth =
            total == 0 ? 0 : int(std::floor(double(element.value) * width / double(total) + 0.5));
        m_segments.append(BarChartSegment{QRect(x, 0, segmentWidth, height), QColor::fromRgb(element.color)});
        x += segmentWidth;
    }
    m_borderShown = showBorder;
    emit refreshed();
}

QVariantList HorizontalStackedBarChart::segmentsForQml() const
{
    QVariantList list;
    list.reserve(m_segments.size());
    for (const BarChartSegment &segment : m_segments)
        list.append(QVariant::fromValue(segment));
    return list;
}
