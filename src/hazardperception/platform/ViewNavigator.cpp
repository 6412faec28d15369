/*
 * Changes to the stack follow one path: leaveTop() takes the top screen out of front and saves its
 * data, the entries change, and enterTop() makes or reuses the new top screen. Both return at once
 * while the tab is not active, so an unselected stack can change without making screens. The
 * constructor puts in the first entry and the pops never remove it.
 */
#include "ViewNavigator.h"

#include "View.h"

ViewNavigator::ViewNavigator(const ViewRegistry &registry, QString label, const QString &firstViewType,
                             QObject *parent)
    : QObject(parent), m_registry(registry), m_label(std::move(label))
{
    m_entries.append(Entry{firstViewType, {}, nullptr});
}

ViewNavigator::~ViewNavigator()
{
    // Lets the screen in front run deactivated() while the stack still exists; screens left over
    // are children and go with the navigator.
    setActive(false);
}

void ViewNavigator::setIcon(const QUrl &icon)
{
    if (icon == m_icon)
        return;
    m_icon = icon;
    emit iconChanged();
}

View *ViewNavigator::activeView() const
{
    if (!m_active || m_entries.isEmpty())
        return nullptr;
    View *top = m_entries.last().view;
    // A screen that is still running created() is on the stack but not active, so it does not
    // count as in front yet.
    return top && top->isActive() ? top : nullptr;
}

QStringList ViewNavigator::viewTypes() const
{
    QStringList types;
    for (const Entry &e : m_entries)
        types.append(e.type);
    return types;
}

void ViewNavigator::pushView(const QString &type, const QVariant &data)
{
    leaveTop();
    m_entries.append(Entry{type, data, nullptr});
    emit lengthChanged();
    enterTop();
}

void ViewNavigator::popView()
{
    if (m_entries.size() <= 1)
        return;
    leaveTop();
    // leaveTop() spares a screen that keeps itself alive, so the popped entry's screen has to be
    // discarded here.
    discard(m_entries.last());
    m_entries.removeLast();
    emit lengthChanged();
    enterTop();
}

void ViewNavigator::popToFirstView()
{
    if (m_entries.size() <= 1)
        return;
    leaveTop();
    while (m_entries.size() > 1) {
        discard(m_entries.last());
        m_entries.removeLast();
    }
    emit lengthChanged();
    enterTop();
}

void ViewNavigator::replaceView(const QString &type, const QVariant &data)
{
    leaveTop();
    discard(m_entries.last());
    m_entries.last() = Entry{type, data, nullptr};
    enterTop();
}

void ViewNavigator::setActive(bool active)
{
    if (active == m_active)
        return;
    if (active) {
        m_active = true;
        enterTop();
    } else {
        // Needs m_active still true, or leaveTop() would return without telling the screen.
        leaveTop();
        m_active = false;
        emit activeViewChanged();
    }
}

void ViewNavigator::leaveTop()
{
    if (!m_active || m_entries.isEmpty())
        return;
    View *view = m_entries.last().view;
    if (!view)
        return;
    if (view->m_active) {
        // Cleared before the screen is told, so that a stack change made from deactivated() does
        // not tell it a second time.
        view->m_active = false;
        emit view->activeChanged();
        view->deactivated();
        // The screen may have moved the stack itself while it was told.
        if (m_entries.isEmpty() || m_entries.last().view != view)
            return;
    }
    if (view->keepAlive())
        return;
    // Read after deactivated(), so that data the screen set there is kept for its next making.
    m_entries.last().data = view->data();
    discard(m_entries.last());
}

void ViewNavigator::enterTop()
{
    if (!m_active || m_entries.isEmpty())
        return;
    View *view = m_entries.last().view;
    if (!view) {
        view = m_registry.make(m_entries.last().type);
        if (!view) {
            qWarning("No screen is registered for the type %s", qPrintable(m_entries.last().type));
            emit activeViewChanged();
            return;
        }
        view->setParent(this);
        view->m_navigator = this;
        view->m_qmlFile = m_registry.qmlFile(m_entries.last().type);
        view->setData(m_entries.last().data);
        // Stored before created() runs, so that a push made from there finds this screen on top
        // and discards it; the check below then sees another top and stops.
        m_entries.last().view = view;
        view->created();
        // A screen that moved on while it was being made is not the one to bring to the front.
        if (m_entries.isEmpty() || m_entries.last().view != view || !m_active)
            return;
    }
    if (view->m_active)
        return;
    view->m_active = true;
    emit view->activeChanged();
    view->activated();
    emit activeViewChanged();
}

void ViewNavigator::discard(Entry &entry)
{
    if (!entry.view)
        return;
    // Later, so that the QML drawing it lets go of it first.
    entry.view->deleteLater();
    entry.view = nullptr;
}
