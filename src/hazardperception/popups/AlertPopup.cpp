/*
 * Adds a second choice to the shared dialog by swapping the callback, so that one close runs one
 * callback.
 */
#include "AlertPopup.h"

using namespace Qt::StringLiterals;

const QString AlertPopup::DEFAULT_BUTTON_TEXT = u"OK"_s;

AlertPopup::AlertPopup(QObject *parent) : SkinnablePopup(parent) {}

void AlertPopup::setSecondButton(const QString &text, Callback callback)
{
    m_secondButtonText = text;
    m_secondCallback = std::move(callback);
}

void AlertPopup::chooseSecond()
{
    // Once closed, the waiting callback must not be swapped any more.
    if (!isOpened() || m_secondButtonText.isEmpty())
        return;
    replaceCallback(std::move(m_secondCallback));
    close();
}

QRectF AlertPopup::layout(QSizeF screen, qreal actionBarHeight, bool actionBarVisible, qreal height) const
{
    // On a screen 400 wide the dialog is 320 wide, leaving 40 at each side.
    return centred(screen, actionBarVisible ? actionBarHeight : 0, QSizeF(screen.width() * 0.8, height));
}
