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
        Body,              // answer with the given status and body, without running the handler
        NoLength,          // answer normally, but chunked, announcing no length
        Redirect, // answer with the given status and the body as the Location, without running the handler
        Trickle,  // run the handler, then send its answer `bytes` at a time, waiting delayMs before each
    };

    struct Rule
    {
        std::string handler;
        Action action = Action::Status;
        int status = 503;
        std::size_t bytes = 0;
        int delayMs = 0;
        int times = 1;
        std::string body;
        // Requests to the handler that pass untouched before the fault applies.
        int skip = 0;
    };

    // Reads {"handler", "action", "status", "bytes", "delayMs", "times", "skip", "body"}; an error
    // text on failure.
    static std::optional<Rule> parse(const QJsonObject &json, std::string &error);

    // Standing behaviour of a service less kind than this one, until switched off again.
    struct Switches
    {
        bool repeatPushes = false;       // a push sent again is stored again, as new attempts
        bool echoOwnPushes = false;      // a pull also brings the asking device's own pushes
        bool ignoreCategory = false;     // a pull brings the attempts of every category
        bool descendingPulls = false;    // a pull lists the attempts from the highest id down
        bool nullNames = false;          // accounts come with null names
        bool malformedPullEntry = false; // a pull holds one entry that is no attempt
        bool redirectVideos = false;     // video files answer 302 to a second origin (another port)
        enum class VideoEnd
        {
            Announced,  // with their length
            CloseAtEnd, // without a length, the connection closed after the last byte
            CutShort,   // without a length, the connection closed halfway
        };
        VideoEnd videoEnd = VideoEnd::Announced;
    };
    // Reads {"repeatPushes", "echoOwnPushes", "ignoreCategory", "descendingPulls", "nullNames",
    // "malformedPullEntry", "redirectVideos": bool, "videoEnd": "announced" | "close" | "cut"};
    // what is left out is off.
    static std::optional<Switches> parseSwitches(const QJsonObject &json, std::string &error);
    void setSwitches(const Switches &switches);
    Switches switches();

    void add(const Rule &rule);
    void clear();
    // The fault for this request to the handler, if one is queued; uses up one of its times.
    std::optional<Rule> take(const std::string &handler);

private:
    std::mutex m_mutex;
    std::deque<Rule> m_rules;
    Switches m_switches;
};
