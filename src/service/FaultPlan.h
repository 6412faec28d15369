#pragma once

#include <QJsonObject>

#include <deque>
#include <mutex>
#include <optional>
#include <string>

// Faults queued by tests for the next requests to a handler, so a client's handling of failed,
// lost, cut and slow answers can be tried against a real connection. A dropped connection always
// drops after the answer's headers: Qt's client quietly resends a request whose connection closes
// before the headers are complete, so an earlier drop would never reach the code under test.
class FaultPlan
{
public:
    enum class Action
    {
        Status,            // answer with the given status and a short text, without running the handler
        CloseBefore,       // drop the connection, no body sent, without running the handler
        CloseAfterHandler, // run the handler (so a push is stored), then drop the connection, no body sent
        CloseAfterBytes,   // run the handler, send the headers and the first bytes of the body, then drop
        Delay,             // wait, then answer normally
        NotJson,           // answer 200 with a body that is not JSON, without running the handler
    };

    struct Rule
    {
        std::string handler;
        Action action = Action::Status;
        int status = 503;
        std::size_t bytes = 0;
        int delayMs = 0;
        int times = 1;
    };

    // Reads {"handler", "action", "status", "bytes", "delayMs", "times"}; an error text on failure.
    static std::optional<Rule> parse(const QJsonObject &json, std::string &error);

    void add(const Rule &rule);
    void clear();
    // The fault for this request to the handler, if one is queued; uses up one of its times.
    std::optional<Rule> take(const std::string &handler);

private:
    std::mutex m_mutex;
    std::deque<Rule> m_rules;
};
