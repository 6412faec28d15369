#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

class ViewNavigator;

// A screen: its state as properties, its actions as invokable methods, its lifecycle as
// overrides. Its navigator makes it from its type and its one data object, and discards it when
// it stops being the active screen, unless it keeps itself alive; a screen that shows again is
// made anew from the same data and runs created() again.
class View : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Screens are made by their navigator.")
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY titleChanged)
    Q_PROPERTY(
        bool actionBarVisible READ actionBarVisible WRITE setActionBarVisible NOTIFY actionBarVisibleChanged)
    Q_PROPERTY(bool tabBarVisible READ tabBarVisible WRITE setTabBarVisible NOTIFY tabBarVisibleChanged)
    Q_PROPERTY(bool active READ isActive NOTIFY activeChanged)
    Q_PROPERTY(ViewNavigator *navigator READ navigator CONSTANT)
    Q_PROPERTY(QUrl qmlFile READ qmlFile CONSTANT)

public:
    explicit View(QObject *parent = nullptr);

    const QString &title() const { return m_title; }
    void setTitle(const QString &title);
    bool actionBarVisible() const { return m_actionBarVisible; }
    void setActionBarVisible(bool visible);
    bool tabBarVisible() const { return m_tabBarVisible; }
    void setTabBarVisible(bool visible);

    // The one data object the screen was opened with. What it holds when the screen is
    // discarded is what the screen is made anew from.
    const QVariant &data() const { return m_data; }
    void setData(const QVariant &data) { m_data = data; }

    bool isActive() const { return m_active; }
    bool keepAlive() const { return m_keepAlive; }
    // The stack this screen is on; none only for a screen made outside a navigator.
    ViewNavigator *navigator() const { return m_navigator; }
    QUrl qmlFile() const { return m_qmlFile; }

signals:
    void titleChanged();
    void actionBarVisibleChanged();
    void tabBarVisibleChanged();
    void activeChanged();

protected:
    // For a screen that must survive being covered or having its tab left.
    void setKeepAlive(bool keep) { m_keepAlive = keep; }

    // Made, with its data in place; runs again each time the screen is made anew.
    virtual void created() {}
    // Became the screen in front, and the one that takes input.
    virtual void activated() {}
    // Stopped being the screen in front; a screen that is not kept alive is discarded next.
    virtual void deactivated() {}

private:
    friend class ViewNavigator;

    QString m_title;
    bool m_actionBarVisible = true;
    bool m_tabBarVisible = true;
    QVariant m_data;
    bool m_active = false;
    bool m_keepAlive = false;
    ViewNavigator *m_navigator = nullptr;
    QUrl m_qmlFile;
};
