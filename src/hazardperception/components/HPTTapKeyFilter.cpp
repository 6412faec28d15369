#include "HPTTapKeyFilter.h"

#include <QKeyEvent>
#include <QQuickWindow>

namespace {
// Space, Return or the keypad's Enter, with no modifier held: chords belong to shortcuts, and the
// keypad's Enter comes with the keypad modifier.
bool isTapKey(const QKeyEvent &event)
{
    const int key = event.key();
    return (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) &&
           (event.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}
} // namespace

HPTTapKeyFilter::HPTTapKeyFilter(QQuickItem *parent) : QQuickItem(parent) {}

void HPTTapKeyFilter::setPlayer(HPTVideoPlayer *player)
{
    if (m_player == player)
        return;
    m_player = player;
    emit playerChanged();
}

void HPTTapKeyFilter::itemChange(ItemChange change, const ItemChangeData &value)
{
    if (change == ItemSceneChange)
        watchWindow(value.window);
    QQuickItem::itemChange(change, value);
}

void HPTTapKeyFilter::watchWindow(QQuickWindow *window)
{
    if (m_window == window)
        return;
    if (m_window)
        m_window->removeEventFilter(this);
    m_window = window;
    m_tappingKeys.clear();
    if (m_window)
        m_window->installEventFilter(this);
}

bool HPTTapKeyFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease))
        return onKey(*static_cast<QKeyEvent *>(event));
    return QQuickItem::eventFilter(watched, event);
}

bool HPTTapKeyFilter::onKey(const QKeyEvent &event)
{
    const int key = event.key();
    if (event.isAutoRepeat())
        return m_tappingKeys.contains(key);
    if (event.type() == QEvent::KeyRelease)
        return m_tappingKeys.remove(key);
    // A fresh press: whatever an earlier one did, its release has gone by.
    m_tappingKeys.remove(key);
    if (!isTapKey(event) || !isVisible() || !isEnabled() || !m_player ||
        !m_player->onTapKeyPressed(event.timestamp()))
        return false;
    m_tappingKeys.insert(key);
    return true;
}
