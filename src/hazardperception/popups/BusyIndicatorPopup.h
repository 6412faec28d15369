#pragma once

#include "SkinnablePopup.h"

// The wait dialog: a spinner and a message that can change while it stays open, and for long work
// that can be measured, two bars: the part done of the current item and of the whole run.
class BusyIndicatorPopup : public SkinnablePopup
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The busy indicator is opened by the application.")
    Q_PROPERTY(bool progressVisible READ progressVisible NOTIFY progressChanged)
    Q_PROPERTY(qreal itemProgress READ itemProgress NOTIFY progressChanged)
    Q_PROPERTY(qreal runProgress READ runProgress NOTIFY progressChanged)

public:
    // In layout units.
    static constexpr qreal WIDTH = 250;
    static constexpr qreal HEIGHT = 140;
    // Added while the bars show.
    static constexpr qreal PROGRESS_HEIGHT = 30;

    explicit BusyIndicatorPopup(QObject *parent = nullptr);

    void updateMessage(const QString &message) { setMessage(message); }

    bool progressVisible() const { return m_progressVisible; }
    qreal itemProgress() const { return m_itemProgress; }
    qreal runProgress() const { return m_runProgress; }
    // Shows the bars; each part is kept within 0 to 1.
    void setProgress(qreal item, qreal run);

    // A fixed size scaled to the screen's density, taller with the bars, centred; moved down by
    // half the action bar's height whether the bar shows or not.
    Q_INVOKABLE QRectF layout(QSizeF screen, qreal actionBarHeight, qreal scaleFactor,
                              bool withProgress = false) const;

signals:
    void progressChanged();

private:
    bool m_progressVisible = false;
    qreal m_itemProgress = 0;
    qreal m_runProgress = 0;
};
