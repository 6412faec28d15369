#pragma once

#include "platform/View.h"
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QString>

#include <QtQml/qqmlregistration.h>

#include <functional>

// What the two dialogs share: a message, a button caption and a callback that runs once the
// dialog has closed, however it was closed. A dialog is opened once and closed once; once closed
// it runs the callback and goes.
class SkinnablePopup : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Dialogs are opened by the application.")
    Q_PROPERTY(QString message READ message NOTIFY messageChanged)
    Q_PROPERTY(QString buttonText READ buttonText CONSTANT)
    Q_PROPERTY(bool opened READ isOpened NOTIFY openedChanged)
    Q_PROPERTY(View *owner READ owner CONSTANT)

public:
    using Callback = std::function<void()>;

    // How long a dialog takes to fade in.
    static constexpr int FADE_DURATION_MS = 150;

    const QString &message() const { return m_message; }
    const QString &buttonText() const { return m_buttonText; }
    bool isOpened() const { return m_opened; }
    // The screen the dialog was opened over.
    View *owner() const { return m_owner; }

    void show(View *owner, const QString &message, const QString &buttonText, Callback callbackOk);
    // Also what the dialog's button does.
    Q_INVOKABLE void close();

signals:
    void messageChanged();
    void openedChanged();
    // The dialog has begun to close: it is no longer the open dialog of its kind.
    void closing();

protected:
    explicit SkinnablePopup(QObject *parent = nullptr);
    void setMessage(const QString &message);
    // What runs once the dialog has closed, in place of the callback it was shown with.
    void replaceCallback(Callback callback) { m_callbackOk = std::move(callback); }

    // Where a dialog of that height goes over a screen of that size: centred, then moved down by
    // half the action bar's height.
    static QRectF centred(QSizeF screen, qreal actionBarHeight, QSizeF size);

private:
    QString m_message;
    QString m_buttonText;
    Callback m_callbackOk;
    QPointer<View> m_owner;
    bool m_opened = false;
    bool m_closed = false;
};
