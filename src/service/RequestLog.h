#pragma once

#include <QJsonArray>
#include <QJsonObject>

#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <string>

// The form fields of the last requests in arrival order, kept in memory only and only in test-fault
// mode, so tests can check exactly what a client sent. A password shows only as "<password ok>" or
// "<password wrong>": whether it verified for the request's user name.
class RequestLog
{
public:
    static constexpr std::size_t KEPT = 5000;

    // Records a request as it arrives; its password counts as wrong until passwordChecked says otherwise.
    std::uint64_t record(const std::string &handler, const std::multimap<std::string, std::string> &fields);
    void passwordChecked(std::uint64_t entry, bool verified);
    void clear();
    // [{"handler": ..., "fields": {name: value}}, ...]
    QJsonArray entries();

    // Whether a field holds a password: "password", or "Password" in the video file request.
    static bool isPassword(const std::string &field);

private:
    std::mutex m_mutex;
    std::deque<QJsonObject> m_entries;
    std::uint64_t m_firstEntry = 0;
};
