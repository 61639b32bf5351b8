/*
 * Runs the server as a child process whose standard input and output are pipes. Start launches it
 * and blocks until the child reports its port or its output ends; Stop closes the input pipe as
 * the signal to end, and the destructor calls it as well.
 */
#include "tools/server/ServerProcess.h"

#include "net/PvkUtil.h"

#include <cstdio>
#include <vector>

namespace {

constexpr DWORD kStopWaitMs = 5000;

}  // namespace

CServerProcess::~CServerProcess()
{
    Stop();
}

bool CServerProcess::Start(const char* keyHex, const std::string& arguments)
{
    char directory[PVK_PATH_MAX_OUT] = "";
    PvkGetModuleDir(directory);
    const std::string program = std::string(directory) + "..\\tools\\server\\zelk_server.exe";
    std::string line = "\"" + program + "\" --port 0 --key " + keyHex;
    if (!arguments.empty()) line += " " + arguments;

    SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
    HANDLE childInput = nullptr;
    HANDLE childOutput = nullptr;
    if (!CreatePipe(&childInput, &m_input, &inherit, 0)) return false;
    if (!CreatePipe(&m_output, &childOutput, &inherit, 0)) return false;
    // The child must not inherit our ends: with its own copy of m_input's handle it would keep its
    // input open and miss the close in Stop.
    SetHandleInformation(m_input, HANDLE_FLAG_INHERIT, 0);
    SetHandleInformation(m_output, HANDLE_FLAG_INHERIT, 0);

    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = childInput;
    startup.hStdOutput = childOutput;
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    std::vector<char> commandLine(line.begin(), line.end());
    commandLine.push_back('\0');
    const BOOL started = CreateProcessA(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                        nullptr, &startup, &m_process);
    // Once our copies of the child's ends are closed, a child that dies early breaks the output
    // pipe, and the read below fails instead of waiting forever.
    CloseHandle(childInput);
    CloseHandle(childOutput);
    if (!started) return false;

    // The first line is "port N".
    std::string first;
    char ch = 0;
    DWORD read = 0;
    while (first.size() < 64 && ReadFile(m_output, &ch, 1, &read, nullptr) && read == 1 && ch != '\n') first += ch;
    return std::sscanf(first.c_str(), "port %d", &m_port) == 1 && m_port > 0;
}

void CServerProcess::Stop()
{
    if (m_input) {
        CloseHandle(m_input);  // the server ends when its input closes
        m_input = nullptr;
    }
    if (m_process.hProcess) {
        // A server that has not ended within kStopWaitMs is killed, so Stop does not hang on it.
        if (WaitForSingleObject(m_process.hProcess, kStopWaitMs) != WAIT_OBJECT_0) {
            TerminateProcess(m_process.hProcess, 1);
        }
        CloseHandle(m_process.hProcess);
        CloseHandle(m_process.hThread);
        // Cleared handles make a second Stop, such as the destructor's, do nothing.
        m_process = {};
    }
    if (m_output) {
        CloseHandle(m_output);
        m_output = nullptr;
    }
}
