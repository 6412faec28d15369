#pragma once

#include "SkinnablePopup.h"

// The wait dialog: a spinner and a message that can change while it stays open.
class BusyIndicatorPopup : public SkinnablePopup
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The busy indicator is opened by the application.")

public:
    // In layout units.
    static constexpr qreal WIDTH = 250;
    static constexpr qreal HEIGHT = 140;

    explicit BusyIndicatorPopup(QObject *parent = nullptr);

    void updateMessage(const QString &message) { setMessage(message); }

    // A fixed size scaled to the screen's density, centred; moved down by half the action bar's
    // height whether the bar shows or not.
    Q_INVOKABLE QRectF layout(QSizeF screen, qreal actionBarHeight, qreal scaleFactor) const;
};
