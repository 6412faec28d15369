#include "BusyIndicatorPopup.h"

BusyIndicatorPopup::BusyIndicatorPopup(QObject *parent) : SkinnablePopup(parent) {}

QRectF BusyIndicatorPopup::layout(QSizeF screen, qreal actionBarHeight, qreal scaleFactor) const
{
    return centred(screen, actionBarHeight, QSizeF(WIDTH, HEIGHT) * scaleFactor);
}
