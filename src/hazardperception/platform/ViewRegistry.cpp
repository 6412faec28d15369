/*
 * Looks screens up by type name: adding a name again replaces its entry, and an unknown name gives
 * a null screen or an empty address.
 */
#include "ViewRegistry.h"

#include "View.h"

void ViewRegistry::add(const QString &type, Maker make, const QUrl &qmlFile)
{
    m_entries.insert(type, Entry{std::move(make), qmlFile});
}

View *ViewRegistry::make(const QString &type) const
{
    const auto it = m_entries.constFind(type);
    return it == m_entries.cend() ? nullptr : it->make();
}

QUrl ViewRegistry::qmlFile(const QString &type) const
{
    return m_entries.value(type).qmlFile;
}
