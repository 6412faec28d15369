#pragma once

#include <QHash>
#include <QString>
#include <QUrl>

#include <functional>

class View;

// Every screen type the app can show: how a screen of that type is made, and the QML file that
// lays it out. A screen type is named by its class name.
class ViewRegistry
{
public:
    using Maker = std::function<View *()>;

    template<class T> static QString typeName()
    {
        return QString::fromLatin1(T::staticMetaObject.className());
    }

    // A screen class T, default-constructible, drawn by the QML file at that address.
    template<class T> void add(const QString &qmlFile)
    {
        add(
            typeName<T>(), [] { return new T; }, QUrl(qmlFile));
    }
    void add(const QString &type, Maker make, const QUrl &qmlFile);

    bool contains(const QString &type) const { return m_entries.contains(type); }
    // A new screen of that type, owned by the caller; none for a type not registered.
    View *make(const QString &type) const;
    QUrl qmlFile(const QString &type) const;

private:
    struct Entry
    {
        Maker make;
        QUrl qmlFile;
    };
    QHash<QString, Entry> m_entries;
};
