#pragma once
// The event log of the test programs (the test hall, the minimal client): one line per event,
// "<tick> <event> key=value ...", written through at once so that a test reading the file sees
// every line as it happens. The tick is the system's millisecond count, so that the events of
// several programs' logs compare. Any thread may write; each line is written whole under a
// lock.
#include <windows.h>

#include <map>
#include <string>
#include <vector>

class CEventLog {
public:
    CEventLog() = default;
    ~CEventLog();
    CEventLog(const CEventLog&) = delete;
    CEventLog& operator=(const CEventLog&) = delete;

    // echo: every line goes to standard output as well.
    bool Open(const std::string& path, bool echo = false);
    void Write(const char* format, ...) __attribute__((format(printf, 2, 3)));

private:
    HANDLE m_file = INVALID_HANDLE_VALUE;
    CRITICAL_SECTION m_lock;
    bool m_lockReady = false;
    bool m_echo = false;
};

// One line of an event log: "<tick> <name> key=value ...".
struct LogEvent {
    unsigned long ms = 0;
    std::string name;
    std::map<std::string, std::string> fields;
    std::string line;

    // The field as a number (decimal or 0x hex); -1 when absent.
    long Number(const std::string& key) const;
};

// Every complete line of the log at path, in order.
std::vector<LogEvent> ReadEventLog(const std::string& path);
// The first event of that name from index from on; false when there is none yet.
bool FindLogEvent(const std::vector<LogEvent>& events, const std::string& name, LogEvent& event, size_t from = 0);
