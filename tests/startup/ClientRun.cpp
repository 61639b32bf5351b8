/*
 * Sets up and watches a run of server, hall and client as separate processes. SetUp makes a folder
 * with a copy of the client and its settings; a test then calls StartServer before StartHall,
 * which needs the server's port unless it is given one. What the processes do is learned from
 * outside: from their log files, read again at each poll, and from the client's windows, found
 * through the process id the hall logged. Waiting goes through PumpUntil with one common time
 * limit.
 */
#include "tests/startup/ClientRun.h"

#include "framework/GameKeySettings.h"
#include "net/PvkUtil.h"
#include "tests/TestKey.h"
#include "tests/mfc/TestPump.h"

#include <fstream>
#include <iterator>

namespace {

// Input and result of a walk over the top-level windows; text points to the caller's string, which
// has to outlive the walk.
struct TextSearch {
    DWORD pid;
    const std::string* text;
    std::vector<HWND> found;
};

// The buffer holds 1023 characters and the zero, so text further on in a long caption is not
// found.
bool ShowsText(HWND wnd, const std::string& text)
{
    char buffer[1024] = "";
    GetWindowTextA(wnd, buffer, sizeof buffer);
    return std::string(buffer).find(text) != std::string::npos;
}

struct ChildSearch {
    const std::string* text;
    bool shown;
};

// Returning FALSE at the first hit ends the walk, which keeps shown true; going on would overwrite
// it with the result of the next child.
BOOL CALLBACK FindInChild(HWND child, LPARAM context)
{
    auto* search = reinterpret_cast<ChildSearch*>(context);
    search->shown = IsWindowVisible(child) && ShowsText(child, *search->text);
    return !search->shown;
}

// A window counts once, whether the text is its own or a child's; the children are searched when
// its own text does not match. Returning TRUE goes on to the next window, so all matches are
// collected.
BOOL CALLBACK FindInTopLevel(HWND wnd, LPARAM context)
{
    auto* search = reinterpret_cast<TextSearch*>(context);
    DWORD pid = 0;
    GetWindowThreadProcessId(wnd, &pid);
    if (pid != search->pid || !IsWindowVisible(wnd)) return TRUE;
    ChildSearch child{search->text, ShowsText(wnd, *search->text)};
    if (!child.shown) EnumChildWindows(wnd, FindInChild, reinterpret_cast<LPARAM>(&child));
    if (child.shown) search->found.push_back(wnd);
    return TRUE;
}

// Copies the files of a folder that match the pattern, and the sub-folders that match it
// wholly; false when one cannot be copied.
bool CopyMatching(const std::string& from, const std::string& to, const char* pattern)
{
    // The result is not checked, because the folder may already exist; if it cannot be made, the
    // copies into it fail.
    CreateDirectoryA(to.c_str(), nullptr);
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((from + "\\" + pattern).c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return false;
    bool ok = true;
    do {
        const std::string name = found.cFileName;
        // The pattern "*" also finds these two entries, and following "." would recurse without
        // end.
        if (name == "." || name == "..") continue;
        const std::string source = from + "\\" + name, target = to + "\\" + name;
        // The copy stands before ok in the condition, so the remaining entries are still copied
        // after a failure, while one failure keeps the result false.
        ok = ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? CopyMatching(source, target, "*")
                                                                 : CopyFileA(source.c_str(), target.c_str(), FALSE)) &&
             ok;
    } while (FindNextFileA(search, &found));
    FindClose(search);
    return ok;
}

}  // namespace

// The test's name and the process id keep the folders of different tests and parallel runs apart.
// A test may call this again for a further case: existing folders are kept, files are overwritten
// and the old logs are deleted.
void ClientRun::SetUp()
{
    char temp[MAX_PATH] = "";
    GetTempPathA(sizeof temp, temp);
    m_dir = std::string(temp) + "zelk_run_" + ::testing::UnitTest::GetInstance()->current_test_info()->name() + "_" +
            std::to_string(GetCurrentProcessId());
    m_clientDir = m_dir + "\\client";
    CreateDirectoryA(m_dir.c_str(), nullptr);
    PrepareClient(m_clientDir, m_clientExe);
    // The hall's own copy of the hall key, so that a test may take the client's away.
    m_hallSettings = m_dir + "\\hall.ini";
    ASSERT_TRUE(WritePrivateProfileStringA(KEY_SETTINGS_SECTION, KEY_HALL, kTestHallKeyHex, m_hallSettings.c_str()));
    m_serverLog = m_dir + "\\server.log";
    // ServerRequests counts the lines of this file, so it must not begin with those of an earlier
    // run.
    DeleteFileA(m_serverLog.c_str());
}

void ClientRun::PrepareClient(const std::string& dir, std::string& exe)
{
    CreateDirectoryA(dir.c_str(), nullptr);
    char programDir[PVK_PATH_MAX_OUT] = "";
    PvkGetModuleDir(programDir);
    // Joined without a separator, so the module folder has to end in a backslash.
    const std::string binDir = std::string(programDir) + "..\\bin";
    exe = dir + "\\" + m_program;
    ASSERT_TRUE(CopyFileA((binDir + "\\" + m_program).c_str(), exe.c_str(), FALSE))
        << m_program << " is not built";
    // The libraries the client loads, and the skins beside them.
    ASSERT_TRUE(CopyMatching(binDir, dir, "*.dll"));
    ASSERT_TRUE(CopyMatching(binDir + "\\skins", dir + "\\skins", "*"));
    // The waits accept any event in the log, so an old "entered" would end them at once.
    DeleteFileA((dir + "\\client.log").c_str());
    const std::string settings = dir + "\\Zelk.ini";
    ASSERT_TRUE(WritePrivateProfileStringA(KEY_SETTINGS_SECTION, KEY_MESSAGE, kTestMessageKeyHex, settings.c_str()));
    ASSERT_TRUE(WritePrivateProfileStringA(KEY_SETTINGS_SECTION, KEY_HALL, kTestHallKeyHex, settings.c_str()));
}

void ClientRun::StartServer(const std::string& arguments)
{
    // The test's arguments come last: "--bots 0" gives a line with "--bots 2" first and "--bots 0"
    // after it.
    ASSERT_TRUE(m_server.Start(kTestMessageKeyHex, "--bots 2 --test-hooks --log \"" + m_serverLog + "\" " + arguments));
}

void ClientRun::StartHall(const std::string& arguments, int port)
{
    StartHallFor(m_hall, m_dir + "\\hall", m_clientExe, kOwnUser, port ? port : m_server.GetPort(),
                 "--chair 0 " + arguments);
    // ClientPid, and with it the search for windows, depends on this event.
    WaitHall("client-started");
}

void ClientRun::StartHallFor(CHallProcess& hall, const std::string& hallDir, const std::string& exe, int user,
                             int port, const std::string& arguments)
{
    // The paths are quoted because the temporary folder's path may contain spaces.
    ASSERT_TRUE(hall.Start(hallDir, "--client \"" + exe + "\" --settings \"" + m_hallSettings + "\" --server-port " +
                                        std::to_string(port) + " --user " + std::to_string(user) +
                                        " --table 0 " + arguments));
}

// An event logged before the call counts too. When none comes, the test is marked as failed but
// goes on with a default event.
LogEvent ClientRun::WaitClient(const std::string& name)
{
    LogEvent event;
    EXPECT_TRUE(PumpUntil([&] { return FindLogEvent(ClientEvents(), name, event); }, kRunWaitMs))
        << "the client logged no " << name;
    return event;
}

// Takes the first match in the log, so a second wait for the same event returns the same one
// again.
LogEvent ClientRun::WaitHall(const std::string& name, const char* key, long value)
{
    LogEvent found;
    const auto logged = [&] {
        for (const LogEvent& event : m_hall.Events()) {
            if (event.name == name && (!key || event.Number(key) == value)) {
                found = event;
                return true;
            }
        }
        return false;
    };
    EXPECT_TRUE(PumpUntil(logged, kRunWaitMs)) << "the hall logged no " << name << (key ? " " : "") << (key ? key : "");
    return found;
}

// Looks once, without waiting, so an absent event proves something only when the client can no
// longer log it.
bool ClientRun::HasClientEvent(const std::string& name) const
{
    LogEvent event;
    return FindLogEvent(ClientEvents(), name, event);
}

// The search runs over the raw log line, where a line break is written as the characters \r\n; the
// tests look for it in that form.
bool ClientRun::ShowsChat(const std::string& text) const
{
    for (const LogEvent& event : ClientEvents()) {
        if (event.name == "chat" && event.line.find(text) != std::string::npos) return true;
    }
    return false;
}

DWORD ClientRun::ClientPid() const
{
    LogEvent started;
    return m_hall.Find("client-started", started) ? static_cast<DWORD>(started.Number("pid")) : 0;
}

HWND ClientRun::ClientFrame() const
{
    LogEvent frame;
    if (!FindLogEvent(ClientEvents(), "frame", frame)) return nullptr;
    // Window handles are valid across processes, so the number the client logged can be used here
    // directly.
    return reinterpret_cast<HWND>(static_cast<uintptr_t>(frame.Number("wnd")));
}

std::vector<HWND> ClientRun::WindowsShowing(const std::string& text) const
{
    TextSearch search{ClientPid(), &text, {}};
    // Before the hall has logged the start, the id is 0 and the list stays empty.
    if (search.pid) EnumWindows(FindInTopLevel, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Running out of time does not fail the test here; the caller has to check for null.
HWND ClientRun::WaitForText(const std::string& text)
{
    std::vector<HWND> found;
    PumpUntil(
        [&] {
            found = WindowsShowing(text);
            return !found.empty();
        },
        kRunWaitMs);
    return found.empty() ? nullptr : found.front();
}

void ClientRun::Press(HWND dialog, int id)
{
    // Posted, not sent, so the test does not block while the client handles the button. The
    // parameters are those of a real click: for IDOK the low word is 1 and the high word
    // BN_CLICKED.
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

int ClientRun::ServerRequests(uint32_t id) const
{
    std::ifstream log(m_serverLog);
    // The space at the end keeps an id from matching a longer one that begins with the same
    // digits. A log that cannot be opened counts as 0.
    const std::string wanted = "request " + std::to_string(id) + " ";
    int count = 0;
    for (std::string line; std::getline(log, line);) count += line.find(wanted) != std::string::npos;
    return count;
}

LogEvent ClientRun::WaitForClientExit()
{
    return WaitHall("client-exit");
}

// The files are joined in the order the search finds them; with no match the text is empty.
std::string ClientRun::DailyLog() const
{
    std::string text;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((m_clientDir + "\\Game*.log").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return text;
    do {
        std::ifstream file(m_clientDir + "\\" + found.cFileName, std::ios::binary);
        text.append(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    } while (FindNextFileA(search, &found));
    FindClose(search);
    return text;
}
