#pragma once
// The test hall's event log: one line per event, "<ms since start> <event> key=value ...",
// written through at once so that a test reading the file sees every line as it happens.
// Used by the hall's thread and its input thread; each line is written whole under a lock.
#include <windows.h>

#include <string>

class CHallLog {
public:
    CHallLog() = default;
    ~CHallLog();
    CHallLog(const CHallLog&) = delete;
    CHallLog& operator=(const CHallLog&) = delete;

    bool Open(const std::string& path);
    void Write(const char* format, ...) __attribute__((format(printf, 2, 3)));

private:
    HANDLE m_file = INVALID_HANDLE_VALUE;
    DWORD m_start = GetTickCount();
    CRITICAL_SECTION m_lock;
    bool m_lockReady = false;
};
