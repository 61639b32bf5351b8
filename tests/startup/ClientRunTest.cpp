// The client started the way the hall starts it, as processes under Wine: hall -> client ->
// test game server. The minimal client has the framework's frame with empty panes and logs
// what the framework hands to it.
#include "tests/startup/ClientRun.h"

#include "rules/protocol/GameRequests.h"
#include "rules/protocol/HallLink.h"
#include "tests/mfc/TestPump.h"
#include "tests/server/TestClient.h"
#include "tools/server/ServerTable.h"

#include <winsock2.h>

namespace {

// A port on which nothing listens: one the system gave and took back.
int UnusedPort()
{
    WSADATA data;
    WSAStartup(MAKEWORD(2, 2), &data);
    const SOCKET probe = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int length = sizeof address;
    bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address);
    getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
    closesocket(probe);
    WSACleanup();
    return ntohs(address.sin_port);
}

std::string BotName(int chair)
{
    return "机器人" + std::to_string(chair);
}

}  // namespace

// The hall starts the client, the client announces its frame, takes the start data and enters
// the table; the seats the framework holds are the server's (the own user and its two bots).
// Closing by the user with no game running leaves the table, reports to the hall and ends.
TEST_F(ClientRun, EntersTheTableAndLeavesWhenClosed)
{
    StartServer();
    StartHall("--title 包王测试");
    const LogEvent announced = WaitHall("game-window");
    EXPECT_EQ(announced.Number("table"), 0);
    const LogEvent entered = WaitClient("entered");
    EXPECT_EQ(entered.Number("chair"), 0);
    EXPECT_EQ(entered.Number("looker"), 0);

    std::map<long, std::string> seats;
    for (const LogEvent& event : ClientEvents()) {
        if (event.name == "seat") seats[event.Number("chair")] = event.fields.at("user") + " " + event.fields.at("name");
    }
    const std::map<long, std::string> expected = {
        {0, std::to_string(kOwnUser) + " 玩家" + std::to_string(kOwnUser)},
        {1, std::to_string(BOT_USER_BASE + 1) + " " + BotName(1)},
        {2, std::to_string(BOT_USER_BASE + 2) + " " + BotName(2)},
    };
    EXPECT_EQ(seats, expected);
    HWND frame = ClientFrame();
    ASSERT_TRUE(IsWindow(frame));
    EXPECT_EQ(announced.Number("wnd"), static_cast<long>(reinterpret_cast<uintptr_t>(frame)));
    char title[64] = "";
    GetWindowTextA(frame, title, sizeof title);
    EXPECT_STREQ(title, "包王测试");

    PostMessageA(frame, WM_SYSCOMMAND, SC_CLOSE, 0);
    const LogEvent report = WaitHall("report");
    EXPECT_EQ(report.Number("type"), 2);
    EXPECT_EQ(report.Number("sender"), static_cast<long>(reinterpret_cast<uintptr_t>(frame)));
    EXPECT_EQ(report.Number("user"), kOwnUser);
    EXPECT_EQ(report.Number("chair"), 0);
    EXPECT_EQ(report.Number("dropped"), 0);
    EXPECT_EQ(WaitForClientExit().Number("code"), 0);
    EXPECT_EQ(ServerRequests(REQ_QUERY_LEAVE), 1);
    EXPECT_EQ(ServerRequests(REQ_LEAVE_TABLE), 1);
    // The communication thread ended by itself, within its bound.
    EXPECT_EQ(DailyLog().find("did not stop"), std::string::npos) << DailyLog();
}

// A hall that passes the start data with their own length, not whole cipher blocks, gets its
// client to the table just the same; start data sent again are applied again and enter again.
TEST_F(ClientRun, StartDataOfTheirOwnLengthReachTheTableEachTime)
{
    StartServer();
    StartHall("--natural-lengths");
    const LogEvent sent = WaitHall("sent", "type", COPYDATA_START_DATA);
    EXPECT_EQ(sent.Number("bytes") % HALL_CIPHER_BLOCK, 4);
    EXPECT_EQ(sent.Number("ok"), 1);
    EXPECT_EQ(WaitClient("entered").Number("chair"), 0);
    m_hall.Command("start-data");
    ASSERT_TRUE(PumpUntil([&] { return ServerRequests(REQ_ENTER_GAME) == 2; }, kRunWaitMs));
    PostMessageA(ClientFrame(), WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_EQ(WaitForClientExit().Number("code"), 0);
}

// An enter the server refuses (another player holds the chair) shows the reason as the wait
// text, holds it for 3 s, then closes the client the usual way: it reports to the hall and ends.
TEST_F(ClientRun, AFailedEnterShowsItsReasonThenCloses)
{
    StartServer();
    CTestClient holder;
    ASSERT_TRUE(holder.Connect(m_server.GetPort()));
    ASSERT_NE(holder.Enter(kOwnUser + 7, 0, 0), RC_ENTER_FAILED);
    StartHall();
    EXPECT_NE(WaitForText("进入游戏失败，请重新开始。"), nullptr);
    const LogEvent sent = WaitHall("sent", "type", COPYDATA_START_DATA);
    const LogEvent report = WaitHall("report");
    EXPECT_GE(report.ms - sent.ms, 3000u);
    EXPECT_EQ(report.Number("type"), 2);
    EXPECT_EQ(report.Number("sender"), static_cast<long>(reinterpret_cast<uintptr_t>(ClientFrame())));
    EXPECT_EQ(WaitForClientExit().Number("code"), 0);
    EXPECT_FALSE(HasClientEvent("entered"));
}

// While a game runs the user is asked first: Cancel keeps the client at the table, OK leaves.
TEST_F(ClientRun, ClosingInAGameAsksFirst)
{
    StartServer();
    StartHall();
    WaitClient("entered");
    // A looker-on of the table scripts the table's answers.
    CTestClient scripter;
    ASSERT_TRUE(scripter.Connect(m_server.GetPort()));
    ASSERT_EQ(scripter.Enter(kOwnUser + 1, 0, 0, true), RC_ENTERED_USER_LIST);
    const std::string inGame = std::to_string(REQ_QUERY_LEAVE) + " code " + std::to_string(RC_GAME_IN_PROGRESS);
    ASSERT_TRUE(scripter.Script(inGame.c_str()));

    const char* question = "游戏还没有结束，现在退出要扣你分，还要扣你银子。确定退出吗？";
    PostMessageA(ClientFrame(), WM_SYSCOMMAND, SC_CLOSE, 0);
    HWND box = WaitForText(question);
    ASSERT_NE(box, nullptr);
    Press(box, IDCANCEL);
    ASSERT_TRUE(PumpUntil([&] { return WindowsShowing(question).empty(); }, kRunWaitMs));
    EXPECT_TRUE(IsWindow(ClientFrame()));
    EXPECT_EQ(ServerRequests(REQ_LEAVE_TABLE), 0);

    ASSERT_TRUE(scripter.Script(inGame.c_str()));
    PostMessageA(ClientFrame(), WM_SYSCOMMAND, SC_CLOSE, 0);
    box = WaitForText(question);
    ASSERT_NE(box, nullptr);
    Press(box, IDOK);
    EXPECT_EQ(WaitHall("report").Number("type"), 2);
    EXPECT_EQ(WaitForClientExit().Number("code"), 0);
    EXPECT_EQ(ServerRequests(REQ_LEAVE_TABLE), 1);
}

// Every start-up failure shows its text, reports to the hall no sooner than 3 s later (with the
// version the server asked for when the client is too old) and ends the client.
TEST_F(ClientRun, StartUpFailuresShowReportAndEnd)
{
    struct Case {
        const char* what;
        const char* serverArguments;  // null: no server
        std::string hallArguments;
        bool withoutMessageKey;
        std::string text;
        long major;
        long minor;
    };
    const std::string unusedPort = std::to_string(UnusedPort());
    const Case cases[] = {
        {"no server", nullptr, "", false, "无法连接游戏服务器，请稍后再试。", 0, 0},
        {"proxy refused", "", "--proxy 127.0.0.1:" + unusedPort, false, "无法连接代理服务器【127.0.0.1】，请检查设置是否正确。", 0, 0},
        {"major too old", "--version 6.0", "", false, "您的游戏程序太旧了,必须下载新的程序才能玩游戏。", 6, 0},
        {"minor too old", "--version 5.3", "", false, "您的游戏程序需要更新。", 0, 3},
        {"too new", "--version 4.9", "", false, "服务正在更新中，请稍候再试。", 0, 0},
        {"no message key", "", "", true, "MessageKey", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        if (c.withoutMessageKey) {
            WritePrivateProfileStringA("KEYS", "MessageKey", nullptr, (m_clientDir + "\\Zelk.ini").c_str());
        }
        if (c.serverArguments) StartServer(c.serverArguments);
        StartHall(c.hallArguments, c.serverArguments ? 0 : std::stoi(unusedPort));
        EXPECT_NE(WaitForText(c.text), nullptr) << "the client never showed " << c.text;
        const LogEvent started = WaitHall("client-started");
        const LogEvent report = WaitHall("report");
        EXPECT_GE(report.ms - started.ms, 3000u);
        EXPECT_EQ(report.Number("type"), 2);
        EXPECT_EQ(report.Number("sender"), 0);
        EXPECT_EQ(report.Number("user"), kOwnUser);
        EXPECT_EQ(report.Number("major"), c.major);
        EXPECT_EQ(report.Number("minor"), c.minor);
        WaitForClientExit();
        EXPECT_FALSE(HasClientEvent("frame"));
        m_hall.Stop();
        m_server.Stop();
    }
}

// Without a launch string the client only offers to start the hall; No ends it, unreported.
TEST_F(ClientRun, MalformedLaunchStringAsksForTheHall)
{
    StartServer();
    StartHall("--launch \"1|127.0.0.1|1\"");
    HWND question = WaitForText("该程序必须从游戏大厅中启动,是否启动游戏大厅？");
    ASSERT_NE(question, nullptr);
    Press(question, IDNO);
    WaitForClientExit();
    LogEvent report;
    EXPECT_FALSE(m_hall.Find("report", report));
    EXPECT_FALSE(HasClientEvent("connected"));
}

// The hall window going away ends the client's message loop within about a second, without
// leaving the table and without a report.
TEST_F(ClientRun, HallWindowGoneEndsTheClient)
{
    StartServer();
    StartHall();
    WaitClient("entered");
    ASSERT_TRUE(m_hall.Command("vanish"));
    const LogEvent vanished = WaitHall("vanished");
    const LogEvent exiting = WaitClient("exiting");
    EXPECT_LE(exiting.ms - vanished.ms, 1300u);
    WaitForClientExit();
    LogEvent report;
    EXPECT_FALSE(m_hall.Find("report", report));
    EXPECT_EQ(ServerRequests(REQ_LEAVE_TABLE), 0);
    EXPECT_EQ(ServerRequests(REQ_QUERY_LEAVE), 0);
}

// The hall's notice that a player of the table left: the client names the player, leaves on
// its behalf and closes 3 s later through the close sequence.
TEST_F(ClientRun, HallLeaveNoticeClosesTheClient)
{
    StartServer();
    StartHall();
    WaitClient("entered");
    ASSERT_TRUE(m_hall.Command("leave " + std::to_string(BOT_USER_BASE + 1) + " 0 1"));
    EXPECT_NE(WaitForText(BotName(1) + "已经退出,游戏结束。"), nullptr);
    const LogEvent sent = WaitHall("sent", "type", COPYDATA_PLAYER_LEFT);
    const LogEvent report = WaitHall("report");
    EXPECT_GE(report.ms - sent.ms, 2900u);
    EXPECT_EQ(report.Number("type"), 2);
    WaitForClientExit();
    EXPECT_EQ(ServerRequests(REQ_LEAVE_TABLE), 2);  // for the player who left, then for the own seat
}

// A lost connection shows one box; closing that modeless box closes the client.
TEST_F(ClientRun, DisconnectionShowsOneBoxWhoseClosingEnds)
{
    StartServer();
    StartHall();
    WaitClient("entered");
    m_server.Stop();
    const char* text = "与服务器连接断开。";
    HWND box = WaitForText(text);
    ASSERT_NE(box, nullptr);
    PumpUntil([] { return false; }, 500);  // a second notice of the same loss would show by now
    EXPECT_EQ(WindowsShowing(text).size(), 1u);
    Press(box, IDOK);
    const LogEvent report = WaitHall("report");
    EXPECT_EQ(report.Number("type"), 2);
    EXPECT_EQ(report.Number("dropped"), 0);
    WaitForClientExit();
}

// A looker-on enters the table the players opened and, closing, leaves without being asked.
TEST_F(ClientRun, LookerOnEntersAndLeavesWithoutAQuestion)
{
    StartServer();
    CTestClient player;
    ASSERT_TRUE(player.Connect(m_server.GetPort()));
    ASSERT_EQ(player.Enter(kOwnUser + 1, 0, 0), RC_ENTERED_USER_LIST);
    StartHall("--looker-on --player " + std::to_string(kOwnUser + 1) + ",0,对手");
    const LogEvent entered = WaitClient("entered");
    EXPECT_EQ(entered.Number("looker"), 1);
    LogEvent seat;
    ASSERT_TRUE(FindLogEvent(ClientEvents(), "seat", seat));
    EXPECT_EQ(seat.Number("user"), kOwnUser + 1);

    PostMessageA(ClientFrame(), WM_SYSCOMMAND, SC_CLOSE, 0);
    const LogEvent report = WaitHall("report");
    EXPECT_EQ(report.Number("looker"), 1);
    WaitForClientExit();
    EXPECT_EQ(ServerRequests(REQ_QUERY_LEAVE), 0);
}
