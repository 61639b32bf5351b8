#pragma once
// Starts the test hall as a process of its own for a test, gives it commands on its standard
// input and reads the events of its log. Ending the object ends the hall, and the hall ends
// the client it started.
#include <windows.h>

#include "tools/hall/EventLog.h"

#include <string>
#include <vector>

class CHallProcess {
public:
    CHallProcess() = default;
    ~CHallProcess();
    CHallProcess(const CHallProcess&) = delete;
    CHallProcess& operator=(const CHallProcess&) = delete;

    // Runs the hall next to the calling program's folder ("..\tools\hall\zelk_hall.exe") with
    // its folder dir (created when missing), its log in that folder and the further arguments.
    bool Start(const std::string& dir, const std::string& arguments);
    bool Command(const std::string& line);
    // Every event logged so far, in order.
    std::vector<LogEvent> Events() const;
    // The first event of that name from index from on; false when there is none yet.
    bool Find(const std::string& name, LogEvent& event, size_t from = 0) const;
    // The hall's window, from its first log line; null until it is logged.
    HWND GetWindow() const;
    // Waits for the hall to end; false on time-out.
    bool WaitForExit(DWORD timeoutMs, DWORD* exitCode = nullptr);
    const std::string& GetLogPath() const { return m_logPath; }
    void Stop();

private:
    PROCESS_INFORMATION m_process = {};
    HANDLE m_input = nullptr;  // our end of the hall's standard input
    std::string m_logPath;
};
