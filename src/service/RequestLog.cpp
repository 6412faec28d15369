#include "RequestLog.h"

#include <QJsonObject>

using namespace Qt::StringLiterals;

void RequestLog::record(const std::string &handler, const std::multimap<std::string, std::string> &fields)
{
    QJsonObject values;
    for (const auto &[name, value] : fields)
        values.insert(QString::fromStdString(name), QString::fromStdString(value));
    const QJsonObject entry{{u"handler"_s, QString::fromStdString(handler)}, {u"fields"_s, values}};
    std::lock_guard lock(m_mutex);
    m_entries.append(entry);
}

void RequestLog::clear()
{
    std::lock_guard lock(m_mutex);
    m_entries = QJsonArray();
}

QJsonArray RequestLog::entries()
{
    std::lock_guard lock(m_mutex);
    return m_entries;
}
