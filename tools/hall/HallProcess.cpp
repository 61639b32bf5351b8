/*
 * Runs the hall as a child process and talks to it through two channels: commands go down a pipe
 * to its standard input, and events come back through its log file, which is read afresh on each
 * query. Start must come first, since it sets the pipe, the process handles and the log path the
 * other methods use. Stop closes the pipe, which is the hall's signal to end.
 */
#include "tools/hall/HallProcess.h"

#include "net/PvkUtil.h"

#include <cstdlib>

namespace {

constexpr DWORD kStopWaitMs = 5000;

}  // namespace

CHallProcess::~CHallProcess()
{
    Stop();
}

bool CHallProcess::Start(const std::string& dir, const std::string& arguments)
{
    char directory[PVK_PATH_MAX_OUT] = "";
    PvkGetModuleDir(directory);
    const std::string program = std::string(directory) + "..\\tools\\hall\\zelk_hall.exe";
    CreateDirectoryA(dir.c_str(), nullptr);
    m_logPath = dir + "\\hall.log";
    // A log left by an earlier run would let GetWindow return that run's window before the new
    // hall has written anything.
    DeleteFileA(m_logPath.c_str());
    const std::string line = "\"" + program + "\" --dir \"" + dir + "\" --log \"" + m_logPath + "\" " + arguments;

    SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
    HANDLE childInput = nullptr;
    if (!CreatePipe(&childInput, &m_input, &inherit, 0)) return false;
    // The hall must not inherit our write end. If it held a copy, its input would never reach the
    // end when Stop closes ours.
    SetHandleInformation(m_input, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = childInput;
    startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    std::vector<char> commandLine(line.begin(), line.end());
    commandLine.push_back('\0');
    const BOOL started = CreateProcessA(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                        nullptr, &startup, &m_process);
    // The child has its own copy of the read end. Dropping ours lets a later Command fail once the
    // hall is gone, instead of filling a pipe nobody reads.
    CloseHandle(childInput);
    return started != FALSE;
}

bool CHallProcess::Command(const std::string& line)
{
    const std::string text = line + "\n";
    DWORD written = 0;
    return m_input && WriteFile(m_input, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) &&
           written == text.size();
}

std::vector<LogEvent> CHallProcess::Events() const
{
    return ReadEventLog(m_logPath);
}

bool CHallProcess::Find(const std::string& name, LogEvent& event, size_t from) const
{
    return FindLogEvent(Events(), name, event, from);
}

HWND CHallProcess::GetWindow() const
{
    LogEvent event;
    if (!Find("hall", event)) return nullptr;
    return reinterpret_cast<HWND>(static_cast<uintptr_t>(std::strtoul(event.fields["wnd"].c_str(), nullptr, 10)));
}

bool CHallProcess::WaitForExit(DWORD timeoutMs, DWORD* exitCode)
{
    // A process that was never started gives false at once. The handles stay open after success,
    // so Stop is still needed to release them.
    if (!m_process.hProcess || WaitForSingleObject(m_process.hProcess, timeoutMs) != WAIT_OBJECT_0) return false;
    if (exitCode) GetExitCodeProcess(m_process.hProcess, exitCode);
    return true;
}

// May be called repeatedly, as the destructor does after an explicit Stop: each handle is cleared
// once closed. The input must close before the wait, or the hall would sit out the full 5000 ms
// and be terminated.
void CHallProcess::Stop()
{
    if (m_input) {
        CloseHandle(m_input);  // the hall ends when its input closes
        m_input = nullptr;
    }
    if (m_process.hProcess) {
        if (WaitForSingleObject(m_process.hProcess, kStopWaitMs) != WAIT_OBJECT_0) TerminateProcess(m_process.hProcess, 1);
        CloseHandle(m_process.hProcess);
        CloseHandle(m_process.hThread);
        m_process = {};
    }
}
