/*
 * Holds one ViewNavigator per tab and moves activity between them. A selection deactivates the old
 * tab, moves the index, reports the move and then activates the new tab, so a screen made on
 * activation already finds its tab selected. A navigator's own activeViewChanged is passed on only
 * while its tab is the selected one.
 */
#include "TabbedViewNavigator.h"

#include "View.h"

TabbedViewNavigator::TabbedViewNavigator(const ViewRegistry &registry, QObject *parent)
    : QObject(parent), m_registry(registry)
{}

ViewNavigator *TabbedViewNavigator::addTab(const QString &label, const QString &firstViewType,
                                           const QUrl &icon)
{
    auto *navigator = new ViewNavigator(m_registry, label, firstViewType, this);
    navigator->setIcon(icon);
    connect(navigator, &ViewNavigator::activeViewChanged, this, [this, navigator] {
        if (navigator == selectedNavigator())
            emit activeViewChanged();
    });
    m_tabs.append(navigator);
    emit tabsChanged();
    // The index is -1 at the start and again after removeAllTabs(), so the first tab of a refilled
    // set is selected too.
    if (m_selectedIndex < 0)
        setSelectedIndex(0);
    return navigator;
}

void TabbedViewNavigator::removeAllTabs()
{
    if (m_tabs.isEmpty())
        return;
    const int old = m_selectedIndex;
    if (ViewNavigator *selected = selectedNavigator())
        selected->setActive(false);
    m_selectedIndex = -1;
    for (ViewNavigator *navigator : std::as_const(m_tabs)) {
        // deleteLater() leaves the navigator alive until the event loop runs; disconnecting keeps
        // anything it still emits from being passed on.
        navigator->disconnect(this);
        navigator->deleteLater();
    }
    m_tabs.clear();
    emit tabsChanged();
    if (old >= 0) {
        emit selectedIndexChanged();
        emit tabChanged(old, -1);
    }
    emit activeViewChanged();
}

void TabbedViewNavigator::setSelectedIndex(int index)
{
    if (index == m_selectedIndex || index < 0 || index >= m_tabs.size())
        return;
    const int old = m_selectedIndex;
    // Must come before the index moves, because selectedNavigator() finds the tab through the
    // index.
    if (ViewNavigator *left = selectedNavigator())
        left->setActive(false);
    m_selectedIndex = index;
    emit selectedIndexChanged();
    emit tabChanged(old, index);
    m_tabs.at(index)->setActive(true);
    emit activeViewChanged();
}

ViewNavigator *TabbedViewNavigator::selectedNavigator() const
{
    return m_selectedIndex >= 0 && m_selectedIndex < m_tabs.size() ? m_tabs.at(m_selectedIndex) : nullptr;
}

View *TabbedViewNavigator::activeView() const
{
    const ViewNavigator *navigator = selectedNavigator();
    return navigator ? navigator->activeView() : nullptr;
}

QQmlListProperty<ViewNavigator> TabbedViewNavigator::tabsProperty()
{
    // Read-only: tabs come and go through the application's tab building alone.
    return QQmlListProperty<ViewNavigator>(
        this, &m_tabs,
        [](QQmlListProperty<ViewNavigator> *p) {
            // p->data is the address of m_tabs given above, so the list is read live and not
            // copied.
            return static_cast<QList<ViewNavigator *> *>(p->data)->size();
        },
        [](QQmlListProperty<ViewNavigator> *p, qsizetype i) {
            return static_cast<QList<ViewNavigator *> *>(p->data)->at(i);
        });
}
