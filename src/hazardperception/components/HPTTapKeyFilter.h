#pragma once

#include "HPTVideoPlayer.h"

#include <QPointer>
#include <QQuickItem>
#include <QSet>
#include <QtQml/qqmlregistration.h>

class QKeyEvent;
class QQuickWindow;

// Lets the keyboard of a desktop or tablet tap the video: a press of Space, Return or Enter
// while a test plays is a tap, timed by the key event's own timestamp as a touch is. The key is
// taken from the window before the focused control sees it, so that it taps and does nothing
// else; the repeats and the release of a key that tapped are taken too, so a held key taps once.
// It lies in the tap layer and taps only while the layer is visible and enabled.
class HPTTapKeyFilter : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(HPTVideoPlayer *player READ player WRITE setPlayer NOTIFY playerChanged)

public:
    explicit HPTTapKeyFilter(QQuickItem *parent = nullptr);

    HPTVideoPlayer *player() const { return m_player; }
    void setPlayer(HPTVideoPlayer *player);

signals:
    void playerChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData &value) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void watchWindow(QQuickWindow *window);
    bool onKey(const QKeyEvent &event);

    QPointer<HPTVideoPlayer> m_player;
    QPointer<QQuickWindow> m_window;
    // The keys whose press tapped and that are still down.
    QSet<int> m_tappingKeys;
};
