#pragma once

#include "ViewNavigator.h"

#include <QList>
#include <QObject>
#include <QQmlListProperty>
#include <QtQml/qqmlregistration.h>

// The tab set: one screen stack per tab, one tab selected. Leaving a tab discards its screen in
// front; coming back makes it anew. The shell draws the selected tab's screen and the tab bar.
class TabbedViewNavigator : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The tab set is the application's.")
    Q_PROPERTY(QQmlListProperty<ViewNavigator> tabs READ tabsProperty NOTIFY tabsChanged)
    Q_PROPERTY(int selectedIndex READ selectedIndex WRITE setSelectedIndex NOTIFY selectedIndexChanged)
    Q_PROPERTY(View *activeView READ activeView NOTIFY activeViewChanged)

public:
    explicit TabbedViewNavigator(const ViewRegistry &registry, QObject *parent = nullptr);

    // A new tab at the end; the first tab of a set is selected at once.
    ViewNavigator *addTab(const QString &label, const QString &firstViewType, const QUrl &icon = {});
    // Every tab goes, with every screen on it.
    void removeAllTabs();

    const QList<ViewNavigator *> &tabs() const { return m_tabs; }
    int selectedIndex() const { return m_selectedIndex; }
    // An index that names no tab leaves the selection as it is.
    void setSelectedIndex(int index);
    ViewNavigator *selectedNavigator() const;
    View *activeView() const;

signals:
    void tabsChanged();
    void selectedIndexChanged();
    // The selection moved; either index is -1 when it names no tab.
    void tabChanged(int oldIndex, int newIndex);
    void activeViewChanged();

private:
    QQmlListProperty<ViewNavigator> tabsProperty();

    const ViewRegistry &m_registry;
    QList<ViewNavigator *> m_tabs;
    int m_selectedIndex = -1;
};
