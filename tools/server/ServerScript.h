#pragma once
// The scripting hook: a test tells the server how to answer the next request of one id.
//   "<request id> delay <ms>"      answer as usual, but after ms milliseconds
//   "<request id> omit"            do not answer
//   "<request id> text <text>"     answer RC_SERVER_TEXT with the text
//   "<request id> code <n> [hex]"  answer with code n and the given body bytes
//   "<request id> short <n>"       answer as usual with the body cut to n bytes
//   "<request id> badframe"        answer with a frame whose CRC does not match
//   "<request id> close"           close the connection instead of answering
// Each line applies once, to the next request of that id; lines for one id queue up, at most
// SCRIPT_MAX_LINES in all, each at most SCRIPT_MAX_LINE bytes long.
#include <cstdint>
#include <map>
#include <deque>
#include <string>
#include <vector>

#include "net/PvkLock.h"

constexpr size_t SCRIPT_MAX_LINES = 256;
constexpr size_t SCRIPT_MAX_LINE = 4096;

enum class ScriptVerb { kNone, kDelay, kOmit, kText, kCode, kShort, kBadFrame, kClose };

struct ScriptAction {
    ScriptVerb verb = ScriptVerb::kNone;
    uint32_t value = 0;          // delay ms, code, or body length
    std::string text;            // RC_SERVER_TEXT text
    std::vector<uint8_t> body;   // body of a code answer
};

// Parses one line; false for a line of no known form.
bool ParseScriptLine(const std::string& line, uint32_t& requestId, ScriptAction& action);

class CServerScript {
public:
    // false for a line of no known form, one too long, or when the script is full.
    bool Add(const std::string& line);
    // The action for the next request of this id (kNone when there is none).
    ScriptAction Take(uint32_t requestId);

private:
    CPvkCriticalSection m_lock;
    std::map<uint32_t, std::deque<ScriptAction>> m_actions;
    size_t m_count = 0;
};
