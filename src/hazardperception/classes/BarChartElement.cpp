/*
 * Builds one chart segment, moving the label in without copying it.
 */
#include "BarChartElement.h"

BarChartElement::BarChartElement(int initialValue, QString initialLabel, quint32 initialColor)
    : value(initialValue), label(std::move(initialLabel)), color(initialColor)
{}
