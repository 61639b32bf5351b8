/*
 * Parses script lines into actions and queues them per request id, first in, first out. Add and
 * Take share m_actions and m_count under m_lock, so one thread can add lines while others take
 * them.
 */
#include "tools/server/ServerScript.h"

#include "net/PvkHexKey.h"

#include <sstream>

bool ParseScriptLine(const std::string& line, uint32_t& requestId, ScriptAction& action)
{
    std::istringstream in(line);
    std::string verb;
    if (!(in >> requestId >> verb)) return false;
    action = ScriptAction{};
    if (verb == "omit") {
        action.verb = ScriptVerb::kOmit;
    } else if (verb == "badframe") {
        action.verb = ScriptVerb::kBadFrame;
    } else if (verb == "close") {
        action.verb = ScriptVerb::kClose;
    } else if (verb == "delay" || verb == "short") {
        action.verb = verb == "delay" ? ScriptVerb::kDelay : ScriptVerb::kShort;
        if (!(in >> action.value)) return false;
    } else if (verb == "text") {
        action.verb = ScriptVerb::kText;
        // The text is the rest of the line with its inner spaces; only the blanks before it are
        // skipped.
        std::getline(in >> std::ws, action.text);
    } else if (verb == "code") {
        action.verb = ScriptVerb::kCode;
        if (!(in >> action.value)) return false;
        std::string hex;
        // Without hex digits the body stays empty, and the failed read also makes the check for a
        // further word below pass.
        if (in >> hex && !ParseHexBytes(hex, action.body)) return false;
    } else {
        return false;
    }
    std::string rest;
    // A leftover word refuses the line, as in "7 omit now".
    return action.verb == ScriptVerb::kText || !(in >> rest);
}

bool CServerScript::Add(const std::string& line)
{
    uint32_t requestId = 0;
    ScriptAction action;
    if (line.size() > SCRIPT_MAX_LINE || !ParseScriptLine(line, requestId, action)) return false;
    CPvkAutoLock lock(&m_lock);
    if (m_count >= SCRIPT_MAX_LINES) return false;
    m_actions[requestId].push_back(std::move(action));
    ++m_count;
    return true;
}

ScriptAction CServerScript::Take(uint32_t requestId)
{
    CPvkAutoLock lock(&m_lock);
    auto found = m_actions.find(requestId);
    if (found == m_actions.end() || found->second.empty()) return {};
    ScriptAction action = std::move(found->second.front());
    found->second.pop_front();
    if (found->second.empty()) m_actions.erase(found);
    // Each action taken frees a place under SCRIPT_MAX_LINES.
    --m_count;
    return action;
}
