/*
 * Holds a list of faults to be played out per handler, and a set of switches that stay in force
 * until replaced. The two parsers only turn JSON into values and touch no shared state; the caller
 * passes the results to add or setSwitches. From then on take uses up the rules call by call,
 * while switches returns a copy. One mutex guards both the rules and the switches, and clear
 * empties the rules alone.
 */
#include "FaultPlan.h"

#include <algorithm>
#include <array>
#include <utility>

using namespace Qt::StringLiterals;

std::optional<FaultPlan::Rule> FaultPlan::parse(const QJsonObject &json, std::string &error)
{
    // The array's size must equal the number of rows: a spare element would have an empty name,
    // which a missing action would match.
    static const std::array<std::pair<QString, Action>, 10> actions{{
        {u"status"_s, Action::Status},
        {u"close-before"_s, Action::CloseBefore},
        {u"close-after-handler"_s, Action::CloseAfterHandler},
        {u"close-after-bytes"_s, Action::CloseAfterBytes},
        {u"delay"_s, Action::Delay},
        {u"not-json"_s, Action::NotJson},
        {u"body"_s, Action::Body},
        {u"no-length"_s, Action::NoLength},
        {u"redirect"_s, Action::Redirect},
        {u"trickle"_s, Action::Trickle},
    }};
    Rule rule;
    rule.handler = json.value(u"handler"_s).toString().toStdString();
    if (rule.handler.empty()) {
        error = "handler missing";
        return std::nullopt;
    }
    const QString action = json.value(u"action"_s).toString();
    const auto found = std::find_if(actions.begin(), actions.end(),
                                    [&action](const auto &entry) { return entry.first == action; });
    if (found == actions.end()) {
        error = "unknown action";
        return std::nullopt;
    }
    rule.action = found->second;
    // A value that is missing or not a whole number falls back to the default without an error,
    // here and for the numbers below.
    rule.status = json.value(u"status"_s).toInt(rule.status);
    // Negative counts become 0 before the cast, which would otherwise turn -1 into a huge size.
    rule.bytes = static_cast<std::size_t>(std::max(0, json.value(u"bytes"_s).toInt(0)));
    rule.delayMs = std::max(0, json.value(u"delayMs"_s).toInt(0));
    rule.times = json.value(u"times"_s).toInt(1);
    rule.body = json.value(u"body"_s).toString().toStdString();
    // These two actions have status defaults of their own; a status given in the JSON still wins.
    if (rule.action == Action::Body)
        rule.status = json.value(u"status"_s).toInt(200);
    if (rule.action == Action::Redirect)
        rule.status = json.value(u"status"_s).toInt(302);
    rule.skip = json.value(u"skip"_s).toInt(0);
    // The status is checked for every action, even one given for a delay. At least one use is
    // required because take counts times down and removes the rule on reaching exactly 0.
    if (rule.status < 100 || rule.status > 599 || rule.times < 1 || rule.skip < 0) {
        error = "status, times or skip out of range";
        return std::nullopt;
    }
    return rule;
}

void FaultPlan::add(const Rule &rule)
{
    std::lock_guard lock(m_mutex);
    m_rules.push_back(rule);
}

void FaultPlan::clear()
{
    std::lock_guard lock(m_mutex);
    m_rules.clear();
}

std::optional<FaultPlan::Rule> FaultPlan::take(const std::string &handler)
{
    std::lock_guard lock(m_mutex);
    const auto found = std::find_if(m_rules.begin(), m_rules.end(),
                                    [&handler](const Rule &rule) { return rule.handler == handler; });
    if (found == m_rules.end())
        return std::nullopt;
    // Only the first rule for a handler is looked at, so while it is skipping, later rules for the
    // same handler wait too. With skip 2 and times 3, calls one and two get nothing, calls three
    // to five get the rule, and the sixth moves on to the next rule, if there is one.
    if (found->skip > 0) {
        --found->skip;
        return std::nullopt;
    }
    // Copied before the count goes down, since erasing destroys the element; the copy's times
    // still includes this use.
    const Rule rule = *found;
    if (--found->times == 0)
        m_rules.erase(found);
    return rule;
}

std::optional<FaultPlan::Switches> FaultPlan::parseSwitches(const QJsonObject &json, std::string &error)
{
    // Starts from the defaults, so a switch the JSON leaves out returns to its default once the
    // result is set, whatever it was before.
    Switches switches;
    const std::pair<QString, bool Switches::*> flags[] = {
        {u"repeatPushes"_s, &Switches::repeatPushes},
        {u"echoOwnPushes"_s, &Switches::echoOwnPushes},
        {u"ignoreCategory"_s, &Switches::ignoreCategory},
        {u"descendingPulls"_s, &Switches::descendingPulls},
        {u"nullNames"_s, &Switches::nullNames},
        {u"malformedPullEntry"_s, &Switches::malformedPullEntry},
        {u"redirectVideos"_s, &Switches::redirectVideos},
    };
    for (const QString &key : json.keys()) {
        const auto flag = std::find_if(std::begin(flags), std::end(flags),
                                       [&key](const auto &entry) { return entry.first == key; });
        if (flag != std::end(flags)) {
            // A value that is not a boolean reads as false and is not reported.
            switches.*(flag->second) = json.value(key).toBool();
            continue;
        }
        if (key != u"videoEnd") {
            error = "unknown switch " + key.toStdString();
            return std::nullopt;
        }
        const QString end = json.value(key).toString();
        if (end == u"announced")
            switches.videoEnd = Switches::VideoEnd::Announced;
        else if (end == u"close")
            switches.videoEnd = Switches::VideoEnd::CloseAtEnd;
        else if (end == u"cut")
            switches.videoEnd = Switches::VideoEnd::CutShort;
        else {
            error = "videoEnd is announced, close or cut";
            return std::nullopt;
        }
    }
    return switches;
}

void FaultPlan::setSwitches(const Switches &switches)
{
    std::lock_guard lock(m_mutex);
    m_switches = switches;
}

FaultPlan::Switches FaultPlan::switches()
{
    std::lock_guard lock(m_mutex);
    return m_switches;
}
