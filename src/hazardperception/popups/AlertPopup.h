#pragma once

#include "SkinnablePopup.h"

// The message dialog with one button. While it is open the application behind it is tinted.
class AlertPopup : public SkinnablePopup
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Alerts are opened by the application.")

public:
    static const QString DEFAULT_BUTTON_TEXT;

    explicit AlertPopup(QObject *parent = nullptr);

    // 80 % of the screen's width, centred; the action bar counts only while it shows.
    Q_INVOKABLE QRectF layout(QSizeF screen, qreal actionBarHeight, bool actionBarVisible,
                              qreal height) const;
};
