// The start-up chain up to a failed connection: OLE on the starting thread, the text in the
// connecting dialog, the report to the hall after the pause, and the end of the program.
#include <gtest/gtest.h>

#include <objbase.h>

#include <thread>

#include "FakeHall.h"
#include "framework/GameCommThread.h"
#include "framework/GameConnection.h"
#include "framework/FrameworkRes.h"

namespace {

class CStartingApp : public CHallApp {
public:
    using CHallApp::CHallApp;
    CGameConnection connection;
    CGameConnection* GetConnection() override { return &connection; }
};

CString LaunchLine(HWND hall, int port)
{
    CString line;
    line.Format("\"7|127.0.0.1|3|%u|0|5001|4|1|0|0|包王|%d|0|0|0\"", static_cast<unsigned>(reinterpret_cast<UINT_PTR>(hall)),
                port);
    return line;
}

// A port nothing listens on.
int ClosedPort()
{
    WSADATA data;
    WSAStartup(MAKEWORD(2, 2), &data);
    SOCKET s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = inet_addr("127.0.0.1");
    bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
    int length = sizeof address;
    getsockname(s, reinterpret_cast<sockaddr*>(&address), &length);
    closesocket(s);
    return ntohs(address.sin_port);
}

TEST(StartUp, FailedConnectionShowsItsTextReportsAfterThePauseAndEnds)
{
    FakeHall hall;
    CStartingApp app(hall.Window());
    const int port = ClosedPort();
    BOOL started = TRUE;
    bool oleOnStartingThread = false;
    CString shownText;
    ULONGLONG took = 0;
    // A thread of its own, so that the apartment it finds is the one start-up made.
    std::thread starter([&] {
        const ULONGLONG start = GetTickCount64();
        started = app.StartUp(LaunchLine(hall.Window(), port));
        took = GetTickCount64() - start;
        APTTYPE type;
        APTTYPEQUALIFIER qualifier;
        oleOnStartingThread = CoGetApartmentType(&type, &qualifier) == S_OK && type != APTTYPE_MTA;
        char text[256] = "";
        if (CGameCommThread* thread = GetCommThread()) GetDlgItemTextA(thread->GetDialogWindow(), IDC_COMM_TEXT, text, sizeof text);
        shownText = text;
        app.ExitInstance();
    });
    starter.join();

    EXPECT_FALSE(started);
    EXPECT_TRUE(oleOnStartingThread);
    // The hall's settings of this machine decide whether the way goes through a proxy.
    const ProxyConfig& proxy = app.connection.GetProxyConfig();
    CString expected = "无法连接游戏服务器，请稍后再试。";
    if (proxy.need) expected.Format("无法连接代理服务器【%s】，请检查设置是否正确。", proxy.host);
    EXPECT_EQ(std::string(shownText), std::string(expected));
    EXPECT_GE(took, CGameApp::START_FAILURE_PAUSE_MS);
    ASSERT_EQ(hall.reports.size(), 1u);
    EXPECT_EQ(hall.reports[0].type, COPYDATA_REPORT);
    EXPECT_EQ(hall.reports[0].report.senderWnd, 0u);
    EXPECT_EQ(hall.reports[0].report.userId, 5001);
}

TEST(StartUp, MissingHallKeyIsAStartUpFailureThatNamesTheSetting)
{
    FakeHall hall;
    CStartingApp app(hall.Window());
    WritePrivateProfileStringA(KEY_SETTINGS_SECTION, KEY_HALL, nullptr, app.GetGameIniPath());
    CString shownText;
    std::thread starter([&] {
        EXPECT_FALSE(app.StartUp(LaunchLine(hall.Window(), ClosedPort())));
        char text[256] = "";
        if (CGameCommThread* thread = GetCommThread()) GetDlgItemTextA(thread->GetDialogWindow(), IDC_COMM_TEXT, text, sizeof text);
        shownText = text;
        app.ExitInstance();
    });
    starter.join();
    WritePrivateProfileStringA(KEY_SETTINGS_SECTION, KEY_HALL, kTestHallKeyHex, app.GetGameIniPath());
    EXPECT_NE(std::string(shownText).find("HallKey"), std::string::npos) << shownText.GetString();
    EXPECT_EQ(hall.reports.size(), 1u);
}

}  // namespace
