#pragma once
// A client run as processes: the test game server, the test hall and the client that the hall
// starts (the minimal client, or the game's own), each in a folder of the test's own. The
// client's program is copied into that folder, with the libraries it loads, so that its settings
// (Zelk.ini beside it) belong to the test alone.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/Pump.h"
#include "tools/hall/EventLog.h"
#include "tools/hall/HallProcess.h"
#include "tools/server/ServerProcess.h"

constexpr DWORD kRunWaitMs = 20000;
constexpr int kOwnUser = 5001;

class ClientRun : public ::testing::Test {
protected:
    // The client program of build/bin the hall starts.
    explicit ClientRun(std::string program = "zelk_minclient.exe") : m_program(std::move(program)) {}
    void SetUp() override;

    // The server with two bots, its test hooks and its log.
    void StartServer(const std::string& arguments = "");
    // The hall, starting the client for the own user at table 0, chair 0 of the server's port
    // (or port when given).
    void StartHall(const std::string& arguments = "", int port = 0);

    // A client folder with a copy of the client program (its path in exe), the libraries it
    // loads and its settings.
    void PrepareClient(const std::string& dir, std::string& exe);
    // A hall in hallDir starting the client exe for a user at table 0 of the server on port.
    void StartHallFor(CHallProcess& hall, const std::string& hallDir, const std::string& exe, int user, int port,
                      const std::string& arguments);
    // Waits for an event of a client's log in dir that matches; fails the test when none comes.
    template <class Match>
    LogEvent WaitClientIn(const std::string& dir, const std::string& name, Match match)
    {
        LogEvent found;
        const auto logged = [&] {
            for (const LogEvent& event : ReadEventLog(dir + "\\client.log")) {
                if (event.name == name && match(event)) {
                    found = event;
                    return true;
                }
            }
            return false;
        };
        EXPECT_TRUE(PumpUntil(logged, kRunWaitMs)) << "the client in " << dir << " logged no such " << name;
        return found;
    }

    std::vector<LogEvent> ClientEvents() const { return ReadEventLog(m_clientDir + "\\client.log"); }
    // Waits for an event of the client's (of the hall's) log; fails the test when none comes.
    LogEvent WaitClient(const std::string& name);
    // With a key, only an event whose field key holds value counts.
    LogEvent WaitHall(const std::string& name, const char* key = nullptr, long value = 0);
    bool HasClientEvent(const std::string& name) const;
    // Whether the client's chat pane was given a line that holds the text.
    bool ShowsChat(const std::string& text) const;
    // The client's process id, from the hall's log.
    DWORD ClientPid() const;
    // The client's main frame, from its log.
    HWND ClientFrame() const;
    // The top-level windows of the client that show text themselves or in a child.
    std::vector<HWND> WindowsShowing(const std::string& text) const;
    // Waits until a window of the client shows the text; that window, or null.
    HWND WaitForText(const std::string& text);
    // Presses the button with that id in a dialog of the client.
    static void Press(HWND dialog, int id);
    // The requests of an id the server received, counted from its log.
    int ServerRequests(uint32_t id) const;
    // Waits for the client to end; the hall logs its exit code.
    LogEvent WaitForClientExit();
    // The client's daily logs of the run, one after the other.
    std::string DailyLog() const;

    std::string m_program;
    std::string m_dir;
    std::string m_clientDir;
    std::string m_clientExe;
    std::string m_hallSettings;
    std::string m_serverLog;
    CServerProcess m_server;
    CHallProcess m_hall;
};
