#pragma once
// Starts the test game server as a process of its own for a test, reads the port it listens
// on, and ends it with the test.
#include <windows.h>

#include <string>

class CServerProcess {
public:
    CServerProcess() = default;
    ~CServerProcess();
    CServerProcess(const CServerProcess&) = delete;
    CServerProcess& operator=(const CServerProcess&) = delete;

    // Runs the server next to the calling program's folder ("..\tools\server\zelk_server.exe")
    // with the key and any further arguments, on a port the system chooses.
    bool Start(const char* keyHex, const std::string& arguments = "");
    int GetPort() const { return m_port; }
    void Stop();

private:
    PROCESS_INFORMATION m_process = {};
    HANDLE m_input = nullptr;   // our end of the server's standard input
    HANDLE m_output = nullptr;  // our end of its standard output
    int m_port = 0;
};
