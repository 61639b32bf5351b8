// Start-up time of the game client against a bare window program, as processes under the test
// game server and the test hall. A client start runs from the hall's CreateProcess of
// build\bin\Zelk.exe until the client has announced its main window to the hall and its player
// list shows the rows of the table's players; a bare start from the CreateProcess of the bare
// window program until its window is visible. The runs alternate, after one warm-up of each;
// prints every run, the phases of the client's start from the hall's log, the medians and
// their ratio.
//   startup_bench.exe [runs]
#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "net/PvkUtil.h"
#include "rules/protocol/HallLink.h"
#include "tests/TestKey.h"
#include "tools/hall/HallProcess.h"
#include "tools/snap/WindowCapture.h"
#include "tools/server/ServerProcess.h"

namespace {

constexpr int kUser = 5001;
constexpr int kBots = 2;
constexpr int kTableRows = 1 + kBots;  // me and the bots the server seats at my table
constexpr DWORD kStartLimitMs = 30000;
constexpr DWORD kCloseLimitMs = 10000;
constexpr DWORD kPollMs = 2;
constexpr UINT kListAnswerMs = 1000;

// The system's millisecond count: the clock of the hall's log as well.
DWORD Now()
{
    return GetTickCount();
}

struct ListSearch {
    int rows;
};

// The largest row count of the visible list views under the window (the player list).
BOOL CALLBACK CountListRows(HWND child, LPARAM context)
{
    char name[32] = "";
    GetClassNameA(child, name, sizeof name);
    if (std::string(name) != WC_LISTVIEWA || !IsWindowVisible(child)) return TRUE;
    DWORD_PTR rows = 0;
    if (SendMessageTimeoutA(child, LVM_GETITEMCOUNT, 0, 0, SMTO_ABORTIFHUNG, kListAnswerMs, &rows)) {
        auto* search = reinterpret_cast<ListSearch*>(context);
        search->rows = std::max(search->rows, static_cast<int>(rows));
    }
    return TRUE;
}

// Polls until done() holds; false after the limit.
template <class Condition>
bool WaitFor(Condition done, DWORD limitMs)
{
    const DWORD start = Now();
    while (!done()) {
        if (Now() - start > limitMs) return false;
        Sleep(kPollMs);
    }
    return true;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

std::string ModuleDir()
{
    char dir[PVK_PATH_MAX_OUT] = "";
    PvkGetModuleDir(dir);
    return dir;
}

// The hall's standard output is ours; its echo of every log line is not wanted here.
bool StartQuietHall(CHallProcess& hall, const std::string& dir, const std::string& arguments)
{
    const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
    SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
    const HANDLE nul = CreateFileA("NUL", GENERIC_WRITE, FILE_SHARE_WRITE, &inherit, OPEN_EXISTING, 0, nullptr);
    SetStdHandle(STD_OUTPUT_HANDLE, nul);
    const bool started = hall.Start(dir, arguments);
    SetStdHandle(STD_OUTPUT_HANDLE, output);
    if (nul != INVALID_HANDLE_VALUE) CloseHandle(nul);
    return started;
}

// One start's times in ms from the CreateProcess; the phases are the client's only.
struct StartTimes {
    double total = -1;
    double created = -1;     // CreateProcess returned
    double announced = -1;   // the hall has the client's main window
    double startData = -1;   // the hall's start data delivered
};

class StartupBench {
public:
    StartupBench() : m_bin(ModuleDir() + "..\\bin\\")
    {
        char temp[MAX_PATH] = "";
        GetTempPathA(sizeof temp, temp);
        m_dir = std::string(temp) + "zelk_startup_bench_" + std::to_string(GetCurrentProcessId());
        CreateDirectoryA(m_dir.c_str(), nullptr);
    }

    bool Prepare()
    {
        // The hall reads its key from the client's settings, as the client does.
        const std::string settings = m_bin + "Zelk.ini";
        if (!WritePrivateProfileStringA("KEYS", "MessageKey", kTestMessageKeyHex, settings.c_str()) ||
            !WritePrivateProfileStringA("KEYS", "HallKey", kTestHallKeyHex, settings.c_str())) {
            std::printf("cannot write %s\n", settings.c_str());
            return false;
        }
        if (!m_server.Start(kTestMessageKeyHex, "--bots " + std::to_string(kBots))) {
            std::printf("the test game server did not start\n");
            return false;
        }
        return true;
    }

    bool StartBare(StartTimes& times)
    {
        const std::string program = ModuleDir() + "zelk_bare_window.exe";
        std::vector<char> commandLine(program.begin(), program.end());
        commandLine.push_back('\0');
        STARTUPINFOA startup = {};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION process = {};
        const DWORD start = Now();
        if (!CreateProcessA(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                            &process)) {
            std::printf("cannot start %s (%lu)\n", program.c_str(), GetLastError());
            return false;
        }
        HWND window = nullptr;
        const auto found = [&] { return (window = FindMainWindow(process.dwProcessId)) != nullptr; };
        const bool shown = WaitFor(found, kStartLimitMs);
        times.total = Now() - start;
        if (shown) PostMessageA(window, WM_CLOSE, 0, 0);
        if (WaitForSingleObject(process.hProcess, kCloseLimitMs) != WAIT_OBJECT_0)
            TerminateProcess(process.hProcess, 1);
        CloseHandle(process.hProcess);
        CloseHandle(process.hThread);
        if (!shown) std::printf("the bare window did not show\n");
        return shown;
    }

    // Each start sits down at a table of its own, so that no start finds the last one's state.
    bool StartClient(StartTimes& times)
    {
        const int table = m_table++;
        CHallProcess hall;
        const std::string hallDir = m_dir + "\\hall" + std::to_string(table);
        if (!StartQuietHall(hall, hallDir,
                            "--client \"" + m_bin + "Zelk.exe\" --server-port " + std::to_string(m_server.GetPort()) +
                                " --user " + std::to_string(kUser) + " --table " + std::to_string(table) +
                                " --chair 0")) {
            std::printf("the test hall did not start\n");
            return false;
        }
        LogEvent starting, started, announced;
        HWND frame = nullptr;
        int rows = 0;
        const bool shown = WaitFor(
            [&] {
                const std::vector<LogEvent> events = hall.Events();
                if (!FindLogEvent(events, "client-starting", starting) ||
                    !FindLogEvent(events, "game-window", announced))
                    return false;
                frame = reinterpret_cast<HWND>(static_cast<uintptr_t>(announced.Number("wnd")));
                ListSearch search{0};
                if (IsWindowVisible(frame)) EnumChildWindows(frame, CountListRows, reinterpret_cast<LPARAM>(&search));
                rows = search.rows;
                return rows >= kTableRows;
            },
            kStartLimitMs);
        const DWORD end = Now();
        const std::vector<LogEvent> events = hall.Events();
        if (FindLogEvent(events, "client-starting", starting)) {
            times.total = static_cast<double>(end - starting.ms);
            if (FindLogEvent(events, "client-started", started)) times.created = started.ms - starting.ms;
            if (FindLogEvent(events, "game-window", announced)) times.announced = announced.ms - starting.ms;
            for (const LogEvent& event : events) {
                if (event.name == "sent" && event.Number("type") == COPYDATA_START_DATA) {
                    times.startData = event.ms - starting.ms;
                    break;
                }
            }
        }
        if (frame) PostMessageA(frame, WM_CLOSE, 0, 0);
        if (!hall.WaitForExit(kCloseLimitMs)) std::printf("the client did not close; the hall ends it\n");
        hall.Stop();
        if (!shown) std::printf("the client's player list did not show %d rows (%d; hall log %s)\n", kTableRows, rows,
                                hall.GetLogPath().c_str());
        return shown;
    }

private:
    std::string m_bin;
    std::string m_dir;
    CServerProcess m_server;
    int m_table = 0;
};

void PrintPhases(const char* label, const StartTimes& times)
{
    std::printf("%s %6.0f ms  (process created %4.0f, main window %5.0f, start data %5.0f)\n", label, times.total,
                times.created, times.announced, times.startData);
}

}  // namespace

int main(int argc, char** argv)
{
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    StartupBench bench;
    if (!bench.Prepare()) return 1;
    StartTimes warmBare, warmClient;
    if (!bench.StartBare(warmBare) || !bench.StartClient(warmClient)) return 1;
    std::printf("warm-up: bare %.0f ms, client %.0f ms\n", warmBare.total, warmClient.total);

    std::vector<StartTimes> bare(runs), client(runs);
    for (int run = 0; run < runs; ++run) {
        if (!bench.StartBare(bare[run]) || !bench.StartClient(client[run])) return 1;
        std::printf("run %d: bare %6.0f ms  ", run + 1, bare[run].total);
        PrintPhases("client", client[run]);
    }
    const auto median = [](const std::vector<StartTimes>& starts, double StartTimes::*field) {
        std::vector<double> values;
        for (const StartTimes& start : starts) values.push_back(start.*field);
        return Median(values);
    };
    const double bareMedian = median(bare, &StartTimes::total);
    StartTimes clientMedian;
    clientMedian.total = median(client, &StartTimes::total);
    clientMedian.created = median(client, &StartTimes::created);
    clientMedian.announced = median(client, &StartTimes::announced);
    clientMedian.startData = median(client, &StartTimes::startData);
    std::printf("median of %d: bare %6.0f ms  ", runs, bareMedian);
    PrintPhases("client", clientMedian);
    std::printf("ratio client / bare: %.2f (target at most 2.5)\n", clientMedian.total / bareMedian);
    return 0;
}
