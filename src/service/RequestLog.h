#pragma once

#include <QJsonArray>

#include <map>
#include <mutex>
#include <string>

// The form fields of every request in arrival order, kept in memory only and only in test-fault
// mode, so tests can check exactly what a client sent.
class RequestLog
{
public:
    void record(const std::string &handler, const std::multimap<std::string, std::string> &fields);
    void clear();
    // [{"handler": ..., "fields": {name: value}}, ...]
    QJsonArray entries();

private:
    std::mutex m_mutex;
    QJsonArray m_entries;
};
