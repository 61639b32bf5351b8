/*
 * Turns the command line into the launch and room data, and starts other programs: the game itself
 * again or the hall. ParseLaunchText fills m_launch and m_room, which Relaunch later formats back
 * into a command line, so a relaunch needs a successful parse first. When parsing fails the user
 * is offered the hall, and the result is false even if the hall starts.
 */
#include "framework/GameApp.h"

#include "framework/GameUtil.h"

#include <cstring>
#include <vector>

namespace {

// Starts a program; failures are not reported (there is nothing the caller could do).
void StartProgram(const char* path, const char* commandLine, WORD show)
{
    // CreateProcessA takes the command line as a writable buffer, so it gets a copy, terminating
    // zero included.
    std::vector<char> line(commandLine, commandLine + std::strlen(commandLine) + 1);
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = show;
    PROCESS_INFORMATION process = {};
    if (CreateProcessA(path, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
        // Closing these handles does not end the new program; it only gives up this process's hold
        // on it.
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
}

CString OwnProgramPath()
{
    char path[MAX_PATH] = "";
    GetModuleFileNameA(nullptr, path, sizeof path);
    return path;
}

}  // namespace

bool CGameApp::ParseLaunchString()
{
    return ParseLaunchText(GetCommandLineA());
}

bool CGameApp::ParseLaunchText(const char* commandLine)
{
    if (m_standalone) return true;
    if (ParseLaunchFields(commandLine, m_defaultPort, m_launch, m_room)) return true;
    if (AskStartHall()) StartHall();
    return false;
}

bool CGameApp::AskStartHall()
{
    return MessageBoxA(nullptr, "该程序必须从游戏大厅中启动,是否启动游戏大厅？", m_gameCode,
                       MB_YESNO | MB_ICONINFORMATION) == IDYES;
}

void CGameApp::Relaunch()
{
    StartProgram(OwnProgramPath(), FormatRelaunchString(m_launch, m_room), SW_SHOWMAXIMIZED);
}

void CGameApp::RestartWithCommandLine(const char* text)
{
    const CString path = OwnProgramPath();
    StartProgram(path, path + " " + text, SW_SHOWMAXIMIZED);
}

void CGameApp::StartHall()
{
    const CString path = GetHallExePath();
    if (!path.IsEmpty()) StartProgram(path, "", SW_SHOWNORMAL);
}
