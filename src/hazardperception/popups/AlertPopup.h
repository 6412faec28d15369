#pragma once

#include "SkinnablePopup.h"

// The message dialog with one button, or two where the user chooses. While it is open the
// application behind it is tinted.
class AlertPopup : public SkinnablePopup
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Alerts are opened by the application.")
    Q_PROPERTY(QString secondButtonText READ secondButtonText CONSTANT)

public:
    static const QString DEFAULT_BUTTON_TEXT;

    explicit AlertPopup(QObject *parent = nullptr);

    // 80 % of the screen's width, centred; the action bar counts only while it shows.
    Q_INVOKABLE QRectF layout(QSizeF screen, qreal actionBarHeight, bool actionBarVisible,
                              qreal height) const;

    // Empty in the one-button form.
    const QString &secondButtonText() const { return m_secondButtonText; }
    // Set before the alert shows. The second button closes it running this callback instead of
    // the first's; an alert closed any other way runs the first's.
    void setSecondButton(const QString &text, Callback callback);
    // What the second button does.
    Q_INVOKABLE void chooseSecond();

private:
    QString m_secondButtonText;
    Callback m_secondCallback;
};
