/*
 * Holds a screen's title and bar visibility; each setter signals only a real change, so that
 * setting the same value again does not re-evaluate QML bindings.
 */
#include "View.h"

View::View(QObject *parent) : QObject(parent) {}

void View::setTitle(const QString &title)
{
    if (title == m_title)
        return;
    m_title = title;
    emit titleChanged();
}

void View::setActionBarVisible(bool visible)
{
    if (visible == m_actionBarVisible)
        return;
    m_actionBarVisible = visible;
    emit actionBarVisibleChanged();
}

void View::setTabBarVisible(bool visible)
{
    if (visible == m_tabBarVisible)
        return;
    m_tabBarVisible = visible;
    emit tabBarVisibleChanged();
}
