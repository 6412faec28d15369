/*
 * Keeps the two progress values and works out the dialog's rectangle from them being shown or not.
 */
#include "BusyIndicatorPopup.h"

#include <QtGlobal>

BusyIndicatorPopup::BusyIndicatorPopup(QObject *parent) : SkinnablePopup(parent) {}

void BusyIndicatorPopup::setProgress(qreal item, qreal run)
{
    item = qBound(0.0, item, 1.0);
    run = qBound(0.0, run, 1.0);
    // qFuzzyCompare() is relative and fails near zero, hence the + 1. The first call always
    // passes, even with 0 and 0, because it shows the bars.
    if (m_progressVisible && qFuzzyCompare(item + 1, m_itemProgress + 1) &&
        qFuzzyCompare(run + 1, m_runProgress + 1))
        return;
    m_progressVisible = true;
    m_itemProgress = item;
    m_runProgress = run;
    emit progressChanged();
}

QRectF BusyIndicatorPopup::layout(QSizeF screen, qreal actionBarHeight, qreal scaleFactor,
                                  bool withProgress) const
{
    const qreal height = withProgress ? HEIGHT + PROGRESS_HEIGHT : HEIGHT;
    return centred(screen, actionBarHeight, QSizeF(WIDTH, height) * scaleFactor);
}
