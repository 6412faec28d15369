#include "AlertPopup.h"

using namespace Qt::StringLiterals;

const QString AlertPopup::DEFAULT_BUTTON_TEXT = u"OK"_s;

AlertPopup::AlertPopup(QObject *parent) : SkinnablePopup(parent) {}

QRectF AlertPopup::layout(QSizeF screen, qreal actionBarHeight, bool actionBarVisible, qreal height) const
{
    return centred(screen, actionBarVisible ? actionBarHeight : 0, QSizeF(screen.width() * 0.8, height));
}
