#pragma once

#include "ViewRegistry.h"

#include <QList>
#include <QObject>
#include <QStringList>
#include <QUrl>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

class View;

// One tab's stack of screens. An entry is a screen type and its one data object; only the entry
// on top has a screen while the tab is selected (the screens that keep themselves alive aside),
// and it is made anew from its entry whenever it comes to the top again.
class ViewNavigator : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Navigators are made by the tab set.")
    Q_PROPERTY(QString label READ label CONSTANT)
    Q_PROPERTY(QUrl icon READ icon WRITE setIcon NOTIFY iconChanged)
    Q_PROPERTY(View *activeView READ activeView NOTIFY activeViewChanged)
    Q_PROPERTY(int length READ length NOTIFY lengthChanged)

public:
    ViewNavigator(const ViewRegistry &registry, QString label, const QString &firstViewType,
                  QObject *parent = nullptr);
    ~ViewNavigator() override;

    const QString &label() const { return m_label; }
    const QUrl &icon() const { return m_icon; }
    void setIcon(const QUrl &icon);

    // The screen in front: the top entry's, while this tab is selected.
    View *activeView() const;
    int length() const { return int(m_entries.size()); }
    // The screen types on the stack, first screen first.
    QStringList viewTypes() const;

    Q_INVOKABLE void pushView(const QString &type, const QVariant &data = {});
    // Closes the screen in front; the first screen of the tab stays.
    Q_INVOKABLE void popView();
    Q_INVOKABLE void popToFirstView();
    Q_INVOKABLE void replaceView(const QString &type, const QVariant &data = {});

    template<class T> void pushView(const QVariant &data = {})
    {
        pushView(ViewRegistry::typeName<T>(), data);
    }
    template<class T> void replaceView(const QVariant &data = {})
    {
        replaceView(ViewRegistry::typeName<T>(), data);
    }

    // The tab is selected (its top screen comes to the front) or left (it goes).
    bool isActive() const { return m_active; }
    void setActive(bool active);

signals:
    void iconChanged();
    void activeViewChanged();
    void lengthChanged();

private:
    struct Entry
    {
        QString type;
        QVariant data;
        View *view = nullptr;
    };

    void leaveTop();
    void enterTop();
    static void discard(Entry &entry);

    const ViewRegistry &m_registry;
    QString m_label;
    QUrl m_icon;
    QList<Entry> m_entries;
    bool m_active = false;
};
