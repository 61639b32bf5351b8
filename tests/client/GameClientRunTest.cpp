// The game's own client started by the test hall against the test game server, as processes.
#include "game/MainFrame.h"
#include "res/ZelkRes.h"
#include "rules/protocol/GameRequests.h"
#include "tests/client/GameClientRun.h"
#include "tests/mfc/TestPump.h"
#include "tools/snap/WindowCapture.h"

// The game client enters the table with its panes laid out: the operation pane's buttons in
// the right-hand column beside the table's, the advert pane's tab strip and the chat pane's log. Its leave button closes it in order, and the
// settings it started without are written at exit.
TEST_F(GameClientRun, EntersWithItsPanesAndLeavesByTheLeaveButton)
{
    StartServer();
    StartHall("--title 包王测试");
    HWND frame = GameWindow();
    ASSERT_TRUE(IsWindow(frame));
    ASSERT_TRUE(PumpUntil([&] { return ServerRequests(REQ_ENTER_GAME) == 1; }, kRunWaitMs));
    char title[64] = "";
    ASSERT_TRUE(PumpUntil(
        [&] {
            GetWindowTextA(frame, title, sizeof title);
            return std::string(title) == "包王测试";
        },
        kRunWaitMs))
        << title;

    HWND leave = FindEnabledControl(frame, IDC_OPERATE_LEAVE);
    ASSERT_NE(leave, nullptr);
    char caption[16] = "";
    GetWindowTextA(leave, caption, sizeof caption);
    EXPECT_STREQ(caption, "离开");
    RECT frameRect, button;
    GetWindowRect(frame, &frameRect);
    GetWindowRect(leave, &button);
    EXPECT_GE(button.left, frameRect.left + CMainFrame::TableViewWidth(GetSystemMetrics(SM_CXSCREEN)));
    EXPECT_LT(button.right, frameRect.right);
    EXPECT_NE(FindEnabledControl(frame, IDC_ADVERT_TABS), nullptr);
    HWND log = FindEnabledControl(frame, IDC_CHAT_LOG);
    ASSERT_NE(log, nullptr);
    char logClass[32] = "";
    GetClassNameA(log, logClass, sizeof logClass);
    EXPECT_STREQ(logClass, "RichEdit20A");

    PostMessageA(leave, BM_CLICK, 0, 0);
    EXPECT_EQ(WaitHall("report").Number("type"), 2);
    EXPECT_EQ(WaitForClientExit().Number("code"), 0);
    EXPECT_EQ(ServerRequests(REQ_LEAVE_TABLE), 1);
    const std::string settings = m_clientDir + "\\Zelk.ini";
    EXPECT_EQ(GetPrivateProfileIntA("GAMESET", "BankerColor", -1, settings.c_str()), 0x3B40);
    for (const char* key : {"Silence", "SilenceForPass", "RejectKanPaiAsk"})
        EXPECT_EQ(GetPrivateProfileIntA("GAMESET", key, -1, settings.c_str()), 0) << key;
}
