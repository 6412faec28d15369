/*
 * Runs a dialog from show() through close() to its own deletion, with the callback put off to a
 * later turn of the event loop.
 */
#include "SkinnablePopup.h"

#include "platform/View.h"

#include <QTimer>

SkinnablePopup::SkinnablePopup(QObject *parent) : QObject(parent) {}

void SkinnablePopup::show(View *owner, const QString &message, const QString &buttonText, Callback callbackOk)
{
    m_owner = owner;
    setMessage(message);
    m_buttonText = buttonText;
    m_callbackOk = std::move(callbackOk);
    m_opened = true;
    emit openedChanged();
}

void SkinnablePopup::close()
{
    if (m_closed)
        return;
    // Set before the signals, so that a handler calling close() again cannot schedule the callback
    // twice.
    m_closed = true;
    m_opened = false;
    emit openedChanged();
    emit closing();
    // The dialog leaves the screen at once, and its callback runs as soon as the call that closed
    // it has returned.
    QTimer::singleShot(0, this, [this] {
        // The timer is bound to the dialog: if the dialog is destroyed first, the callback does
        // not run.
        const Callback callback = std::move(m_callbackOk);
        deleteLater();
        if (callback)
            callback();
    });
}

void SkinnablePopup::setMessage(const QString &message)
{
    if (message == m_message)
        return;
    m_message = message;
    emit messageChanged();
}

QRectF SkinnablePopup::centred(QSizeF screen, qreal actionBarHeight, QSizeF size)
{
    // A 320 x 200 dialog on a 400 x 800 screen with a bar of 48 lies at x 40, y 300 + 24 = 324.
    return QRectF((screen.width() - size.width()) / 2,
                  (screen.height() - size.height()) / 2 + actionBarHeight / 2, size.width(), size.height());
}
