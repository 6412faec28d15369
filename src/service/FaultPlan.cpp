#include "FaultPlan.h"

#include <algorithm>
#include <array>
#include <utility>

std::optional<FaultPlan::Rule> FaultPlan::parse(const QJsonObject &json, std::string &error)
{
    static const std::array<std::pair<QString, Action>, 6> actions{{
        {u"status"_qs, Action::Status},
        {u"close-before"_qs, Action::CloseBefore},
        {u"close-after-handler"_qs, Action::CloseAfterHandler},
        {u"close-after-bytes"_qs, Action::CloseAfterBytes},
        {u"delay"_qs, Action::Delay},
        {u"not-json"_qs, Action::NotJson},
    }};
    Rule rule;
    rule.handler = json.value(u"handler"_qs).toString().toStdString();
    if (rule.handler.empty()) {
        error = "handler missing";
        return std::nullopt;
    }
    const QString action = json.value(u"action"_qs).toString();
    const auto found = std::find_if(actions.begin(), actions.end(),
                                    [&action](const auto &entry) { return entry.first == action; });
    if (found == actions.end()) {
        error = "unknown action";
        return std::nullopt;
    }
    rule.action = found->second;
    rule.status = json.value(u"status"_qs).toInt(rule.status);
    rule.bytes = static_cast<std::size_t>(std::max(0, json.value(u"bytes"_qs).toInt(0)));
    rule.delayMs = std::max(0, json.value(u"delayMs"_qs).toInt(0));
    rule.times = json.value(u"times"_qs).toInt(1);
    if (rule.status < 100 || rule.status > 599 || rule.times < 1) {
        error = "status or times out of range";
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
    const Rule rule = *found;
    if (--found->times == 0)
        m_rules.erase(found);
    return rule;
}
