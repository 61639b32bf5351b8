// The connecting dialog: its wait bar's colours from the skin and wait texts that hide
// themselves after their time or stay.
#include <gtest/gtest.h>

#include <fstream>

#include "TestGameApp.h"
#include "TestSettings.h"
#include "framework/GameCommDlg.h"
#include "framework/GameMessages.h"
#include "tests/mfc/TestPump.h"

namespace {

// Goes from no skin to a skin with a colour and on to the same skin without it. The last step
// shows that a missing entry brings back the default and does not keep the colour loaded before.
TEST(CommDlg, WaitBarColoursComeFromTheSkinOrTheDefaults)
{
    CTestGameApp app;
    CGameCommDlg dialog;
    ASSERT_TRUE(dialog.Create(CGameCommDlg::IDD));
    // No skin: the defaults (segment 3 is the base colour).
    EXPECT_EQ(dialog.GetWaitBar().GetSegmentColor(3), CGameCommDlg::DEFAULT_BAR_BASE);

    const std::string skin = ScratchIniPath("comm-skin");
    WritePrivateProfileStringA("CommColors", "WaitBarfg", "10 20 30", skin.c_str());
    dialog.SendMessage(WM_SKIN_CHANGE, reinterpret_cast<WPARAM>(NewMessageText(skin.c_str())));
    EXPECT_EQ(dialog.GetWaitBar().GetSegmentColor(3), RGB(10, 20, 30));
    EXPECT_EQ(std::string(dialog.GetSkinIniPath()), skin);
    EXPECT_FALSE(dialog.HasBackground());  // no [BitmapResource] CommDlgBK

    // A null key name deletes the whole section, so the file remains but names no colour.
    WritePrivateProfileStringA("CommColors", nullptr, nullptr, skin.c_str());
    dialog.SendMessage(WM_SKIN_CHANGE, reinterpret_cast<WPARAM>(NewMessageText(skin.c_str())));
    EXPECT_EQ(dialog.GetWaitBar().GetSegmentColor(3), CGameCommDlg::DEFAULT_BAR_BASE);
    dialog.DestroyWindow();
    DeleteFileA(skin.c_str());
}

TEST(CommDlg, TextWithSecondsHidesItselfAndTextWithoutStays)
{
    CTestGameApp app;
    CGameCommDlg dialog;
    ASSERT_TRUE(dialog.Create(CGameCommDlg::IDD));
    dialog.ShowText("正在连接游戏服务器......", 1);
    EXPECT_TRUE(dialog.IsWindowVisible());
    char text[128] = "";
    GetDlgItemTextA(dialog.m_hWnd, IDC_COMM_TEXT, text, sizeof text);
    EXPECT_STREQ(text, "正在连接游戏服务器......");
    // Taken after ShowText, when the timer may already be running; the lower bound of 900 ms for a
    // 1-second text leaves room for that and for coarse ticks.
    const ULONGLONG start = GetTickCount64();
    EXPECT_TRUE(PumpUntil([&] { return !dialog.IsWindowVisible(); }, 6000));
    EXPECT_GE(GetTickCount64() - start, 900u);
    EXPECT_LT(GetTickCount64() - start, 5000u);

    dialog.ShowText("不会消失", 0);
    // 1500 ms is longer than the first text's second, so a timer left over from it would hide the
    // dialog within this wait.
    EXPECT_FALSE(PumpUntil([&] { return !dialog.IsWindowVisible(); }, 1500));
    dialog.DestroyWindow();
}

}  // namespace
