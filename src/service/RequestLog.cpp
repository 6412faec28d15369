/*
 * Keeps a bounded list of requests behind a mutex, each under a number that stays its own while
 * older entries fall out. record stores the fields and returns that number, which passwordChecked
 * later uses to find the entry and replace its password mark.
 */
#include "RequestLog.h"

using namespace Qt::StringLiterals;

namespace {

const QString PASSWORD_OK = u"<password ok>"_s;
const QString PASSWORD_WRONG = u"<password wrong>"_s;

} // namespace

std::uint64_t RequestLog::record(const std::string &handler,
                                 const std::multimap<std::string, std::string> &fields)
{
    QJsonObject values;
    for (const auto &[name, value] : fields)
        values.insert(QString::fromStdString(name),
                      isPassword(name) ? PASSWORD_WRONG : QString::fromStdString(value));
    const QJsonObject entry{{u"handler"_s, QString::fromStdString(handler)}, {u"fields"_s, values}};
    std::lock_guard lock(m_mutex);
    m_entries.push_back(entry);
    if (m_entries.size() > KEPT) {
        m_entries.pop_front();
        ++m_firstEntry;
    }
    // With 5000 kept, the 5001st entry pushes out number 0, m_firstEntry becomes 1 and this gives
    // 1 + 5000 - 1 = 5000.
    return m_firstEntry + m_entries.size() - 1;
}

void RequestLog::passwordChecked(std::uint64_t entry, bool verified)
{
    std::lock_guard lock(m_mutex);
    if (entry < m_firstEntry || entry - m_firstEntry >= m_entries.size())
        return;
    QJsonObject &recorded = m_entries[entry - m_firstEntry];
    // toObject returns a separate object, so the changed fields have to be inserted into the entry
    // again below.
    QJsonObject fields = recorded.value(u"fields"_s).toObject();
    for (auto field = fields.begin(); field != fields.end(); ++field) {
        if (isPassword(field.key().toStdString()))
            *field = verified ? PASSWORD_OK : PASSWORD_WRONG;
    }
    recorded.insert(u"fields"_s, fields);
}

void RequestLog::clear()
{
    std::lock_guard lock(m_mutex);
    // Numbers run on across a clear, so a late passwordChecked for a cleared entry finds it below
    // m_firstEntry and changes nothing.
    m_firstEntry += m_entries.size();
    m_entries.clear();
}

QJsonArray RequestLog::entries()
{
    std::lock_guard lock(m_mutex);
    QJsonArray entries;
    for (const QJsonObject &entry : m_entries)
        entries.append(entry);
    return entries;
}

bool RequestLog::isPassword(const std::string &field)
{
    return field == "password" || field == "Password";
}
