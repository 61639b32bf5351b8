/*
 * Writes event lines to a file and parses such a file back into events that can be searched by
 * name. A writer formats its line in a buffer of its own and takes the lock only for the output,
 * which keeps file and echo in the same order. Open creates that lock, so it has to come before
 * the first Write.
 */
#include "tools/hall/EventLog.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

CEventLog::~CEventLog()
{
    if (m_file != INVALID_HANDLE_VALUE) CloseHandle(m_file);
    if (m_lockReady) DeleteCriticalSection(&m_lock);
}

bool CEventLog::Open(const std::string& path, bool echo)
{
    m_echo = echo;
    InitializeCriticalSection(&m_lock);
    m_lockReady = true;
    // Sharing lets a test read the log while this handle is still open for writing.
    m_file = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    return m_file != INVALID_HANDLE_VALUE;
}

void CEventLog::Write(const char* format, ...)
{
    char line[1024];
    int used = std::snprintf(line, sizeof line, "%lu ", GetTickCount());
    va_list arguments;
    va_start(arguments, format);
    const int more = std::vsnprintf(line + used, sizeof line - used - 1, format, arguments);
    va_end(arguments);
    // vsnprintf returns the length the whole text would have had, so a cut line is capped here:
    // with 2000 wanted, used becomes 1022, the newline takes index 1022 and 1023 bytes are
    // written.
    used = more < 0 ? used : std::min<int>(used + more, sizeof line - 2);
    line[used++] = '\n';
    EnterCriticalSection(&m_lock);
    DWORD written = 0;
    WriteFile(m_file, line, used, &written, nullptr);
    if (m_echo) {
        std::fwrite(line, 1, used, stdout);
        std::fflush(stdout);
    }
    LeaveCriticalSection(&m_lock);
}

long LogEvent::Number(const std::string& key) const
{
    const auto found = fields.find(key);
    // Base 0 accepts both forms: "0x1F" gives 31. A field without leading digits gives 0, not -1.
    return found == fields.end() ? -1 : std::strtol(found->second.c_str(), nullptr, 0);
}

std::vector<LogEvent> ReadEventLog(const std::string& path)
{
    std::vector<LogEvent> events;
    std::ifstream file(path);
    std::string line;
    while (std::getline(file, line)) {
        if (file.eof()) break;  // a line still being written
        std::istringstream words(line);
        LogEvent event;
        event.line = line;
        words >> event.ms >> event.name;
        for (std::string word; words >> word;) {
            const size_t equals = word.find('=');
            // Split at the first equals sign, so "a=b=c" stores "b=c" under "a"; a repeated key
            // keeps its last value.
            if (equals != std::string::npos) event.fields[word.substr(0, equals)] = word.substr(equals + 1);
        }
        events.push_back(event);
    }
    return events;
}

bool FindLogEvent(const std::vector<LogEvent>& events, const std::string& name, LogEvent& event, size_t from)
{
    for (size_t i = from; i < events.size(); ++i) {
        if (events[i].name == name) {
            event = events[i];
            return true;
        }
    }
    return false;
}
