// The table-setup box: its controls, the stake's colour, its background without a skin, and
// that 不玩 closes the client.
#include <gtest/gtest.h>

#include "framework/GameFrameWnd.h"
#include "game/TableSetupDlg.h"
#include "res/ZelkRes.h"
#include "tests/game/TestZelkApp.h"
#include "tests/platform/TestFiles.h"
#include "tests/support/Pump.h"

namespace {

// Counts WM_CLOSE without passing it on, so the window survives the close and the test can still
// read the count and destroy it itself.
class CClosingFrame : public CGameFrameWnd {
public:
    int closes = 0;

protected:
    void PostNcDestroy() override {}  // the test owns the frame
    void OnClose() { ++closes; }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CClosingFrame, CGameFrameWnd)
    ON_WM_CLOSE()
END_MESSAGE_MAP()

class CTestSetupDlg : public CTableSetupDlg {
public:
    using CTableSetupDlg::CTableSetupDlg;
    // The colours it sets for one control's text, on a DC of the test's.
    COLORREF TextColorOf(int id)
    {
        // The DC starts with a colour of its own, so a control whose text the box does not colour
        // gives back RGB(1, 2, 3) and not a leftover value.
        CTestSurface surface(4, 4, RGB(0, 0, 0));
        SetTextColor(surface.Dc(), RGB(1, 2, 3));
        SendMessage(WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(surface.Dc()),
                    reinterpret_cast<LPARAM>(GetDlgItem(id)->m_hWnd));
        return GetTextColor(surface.Dc());
    }
};

TEST(TableSetupDlg, StakeInOrangePlainBackgroundAndNoPlayClosesTheClient)
{
    CTestZelkApp app(0);
    CClosingFrame frame;
    ASSERT_TRUE(frame.CreateEx(0, nullptr, "table", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr, nullptr));
    // The frame is both the main window and the box's parent, so a close sent to either one is
    // counted.
    app.m_pMainWnd = &frame;
    CTestSetupDlg box(&frame);
    ASSERT_TRUE(box.Create(IDD_TABLE_SETUP, &frame));
    char caption[32] = {};
    box.GetWindowText(caption, sizeof caption);
    EXPECT_STREQ(caption, "对局设置");
    for (const int id : {IDC_TABLE_SETUP_STAKE, IDC_TABLE_SETUP_TOTAL_TIME, IDC_TABLE_SETUP_STEP_TIME,
                         IDC_TABLE_SETUP_TAKE_BACK, IDC_TABLE_SETUP_SEPARATOR, IDC_TABLE_SETUP_NO_PLAY, IDOK})
        EXPECT_NE(box.GetDlgItem(id), nullptr) << id;

    // A COLORREF holds red in its low byte: 0x0060ff is red 255, green 96, blue 0.
    EXPECT_EQ(box.TextColorOf(IDC_TABLE_SETUP_STAKE), 0x0060ffu);
    EXPECT_NE(box.TextColorOf(IDC_TABLE_SETUP_TOTAL_TIME), 0x0060ffu);

    // No skin: the face colour of buttons.
    CTestSurface surface(40, 40, RGB(255, 0, 255));
    EXPECT_TRUE(box.SendMessage(WM_ERASEBKGND, reinterpret_cast<WPARAM>(surface.Dc())));
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    // RGB() gets blue first because At() returns red in the high byte, the reverse of a COLORREF.
    EXPECT_EQ(surface.At(5, 5), static_cast<DWORD>(RGB(GetBValue(face), GetGValue(face), GetRValue(face))));

    box.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_TABLE_SETUP_NO_PLAY, BN_CLICKED),
                    reinterpret_cast<LPARAM>(box.GetDlgItem(IDC_TABLE_SETUP_NO_PLAY)->m_hWnd));
    // Handles what is still queued, so that a close that was posted and not sent is counted too.
    PumpPending();
    EXPECT_EQ(frame.closes, 1);
    // The box goes before its parent, and the application drops its pointer before the frame is
    // destroyed, so neither is left referring to a dead window.
    box.DestroyWindow();
    app.m_pMainWnd = nullptr;
    frame.DestroyWindow();
}

}  // namespace
