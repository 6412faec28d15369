#pragma once

#include <QQuickItem>
#include <QString>

// The first item of that object name under item, depth first; with visibleOnly, the first that shows.
inline QQuickItem *findItem(QQuickItem *item, const QString &name, bool visibleOnly = false)
{
    if (item->objectName() == name && (!visibleOnly || item->isVisible()))
        return item;
    for (QQuickItem *child : item->childItems())
        if (QQuickItem *found = findItem(child, name, visibleOnly))
            return found;
    return nullptr;
}
