// The countdown boxes as real dialogs: the button the countdown presses, the keys, and the
// layout that grows, shrinks or hides Cancel.
#include <gtest/gtest.h>

#include "TestGameApp.h"
#include "framework/GameModelessMsgBoxDlg.h"
#include "framework/GameMsgBoxDlg.h"
#include "tests/mfc/TestPump.h"

namespace {

// A modal box that notes its layout once it is made, then presses a key or ends.
class ProbeBox : public CGameMsgBoxDlg {
public:
    // Takes precedence over endAtOnce: with a key set, the box gets no IDCANCEL command of its
    // own.
    UINT pressKey = 0;  // posted once the box is up; 0: the box ends itself at once
    bool endAtOnce = true;
    // Copies, because the windows are gone once DoModal returns. box is in screen coordinates, the
    // others are in client coordinates.
    RECT box = {}, text = {}, ok = {}, cancel = {}, client = {};
    bool cancelVisible = true;

    BOOL OnInitDialog() override
    {
        // The base class goes first, so that the rectangles below come from the finished layout.
        CGameMsgBoxDlg::OnInitDialog();
        ::GetWindowRect(m_hWnd, &box);
        ::GetClientRect(m_hWnd, &client);
        Rect(IDC_MSGBOX_TEXT, text);
        Rect(IDOK, ok);
        Rect(IDCANCEL, cancel);
        cancelVisible = ::IsWindowVisible(::GetDlgItem(m_hWnd, IDCANCEL)) != FALSE;
        // Posted rather than sent, so the modal loop handles it after this method has returned.
        if (pressKey) ::PostMessageA(::GetDlgItem(m_hWnd, IDOK), WM_KEYDOWN, pressKey, 0);
        else if (endAtOnce) ::PostMessageA(m_hWnd, WM_COMMAND, IDCANCEL, 0);
        return TRUE;
    }

private:
    // Maps both corners to client coordinates, so controls of two boxes can be compared wherever
    // each box opened.
    void Rect(int id, RECT& rect)
    {
        ::GetWindowRect(::GetDlgItem(m_hWnd, id), &rect);
        ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&rect), 2);
    }
};

TEST(MsgBox, CountdownPressesCancelWhenEnabledElseOk)
{
    CTestGameApp app;
    // Type 0 must end with OK, type 33 with Cancel.
    for (const auto& [type, expected] : {std::pair{0, IDOK}, std::pair{33, IDCANCEL}}) {
        ProbeBox box;
        box.endAtOnce = false;
        box.SetType(type);
        box.SetCountdown(1);
        box.SetText("倒计时");
        const ULONGLONG start = GetTickCount64();
        EXPECT_EQ(box.DoModal(), expected) << type;
        // The limit is a little under the full second because GetTickCount64 moves in coarse
        // steps.
        EXPECT_GE(GetTickCount64() - start, 900u) << type;
        EXPECT_LT(GetTickCount64() - start, 5000u) << type;
        EXPECT_EQ(box.GetCountdown(), 0) << type;
    }
}

TEST(MsgBox, SpaceActsAsOkWhenCancelIsDisabled)
{
    CTestGameApp app;
    ProbeBox box;
    box.SetType(0);
    box.SetCountdown(10);
    box.pressKey = VK_SPACE;
    EXPECT_EQ(box.DoModal(), IDOK);
    EXPECT_GT(box.GetCountdown(), 5);  // the key, not the countdown
}

TEST(MsgBox, LayoutGrowsForTheTextShrinksByTheWidthAndHidesCancel)
{
    CTestGameApp app;
    ProbeBox plain;
    plain.SetText("短");
    plain.DoModal();

    ProbeBox tall;
    tall.SetText("第一行\r\n第二行\r\n第三行\r\n第四行\r\n第五行\r\n第六行");
    tall.DoModal();
    // The one-line box is the baseline; the text must gain exactly this height, and both buttons
    // must move down by it.
    const LONG grown = (tall.box.bottom - tall.box.top) - (plain.box.bottom - plain.box.top);
    EXPECT_GT(grown, 0);
    EXPECT_EQ((tall.text.bottom - tall.text.top) - (plain.text.bottom - plain.text.top), grown);
    EXPECT_EQ(tall.ok.top - plain.ok.top, grown);
    EXPECT_EQ(tall.cancel.top - plain.cancel.top, grown);

    ProbeBox narrow;
    narrow.SetText("短");
    narrow.SetExtraWidth(-50);
    narrow.DoModal();
    EXPECT_EQ((narrow.box.right - narrow.box.left) - (plain.box.right - plain.box.left), -50);
    // OK follows the right edge: a box 50 narrower puts the button 50 further left.
    EXPECT_EQ(narrow.ok.left - plain.ok.left, -50);

    ProbeBox single;
    single.SetText("短");
    single.SetHideCancel(TRUE);
    single.DoModal();
    EXPECT_FALSE(single.cancelVisible);
    // Compares the centre of OK with that of the client area, whose left is 0. Each halving may
    // drop half a pixel, hence the tolerance of 1.
    EXPECT_LE(std::abs((single.ok.left + single.ok.right) / 2 - single.client.right / 2), 1);
}

// Counts the WM_CLOSE a modeless box sends the main window.
class MainWindow : public CWnd {
public:
    int closes = 0;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // Swallowed here, since the default handling would destroy the window and the second box
        // would have no main window to close.
        if (message == WM_CLOSE) {
            ++closes;
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

TEST(MsgBox, ModelessBoxClosesTheMainWindowHoweverItEnds)
{
    CTestGameApp app;
    MainWindow main;
    ASSERT_TRUE(main.CreateEx(0, AfxRegisterWndClass(0), "main", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr, nullptr));
    app.m_pMainWnd = &main;
    for (const UINT command : {IDOK, IDCANCEL}) {
        auto* box = new CGameModelessMsgBoxDlg(&main);
        box->SetType(65);
        box->SetText("结束");
        ASSERT_TRUE(box->Create(CGameBoxDlg::IDD, &main));
        // Kept because only the handle is used once the command is posted; the box object may go
        // with its window.
        const HWND hwnd = box->m_hWnd;
        ::PostMessageA(hwnd, WM_COMMAND, command, 0);
        EXPECT_TRUE(PumpUntil([&] { return !::IsWindow(hwnd); }));
    }
    // One WM_CLOSE for OK and one for Cancel.
    EXPECT_TRUE(PumpUntil([&] { return main.closes == 2; }));
    // Cleared first, so the application holds no pointer to a window that is about to go.
    app.m_pMainWnd = nullptr;
    main.DestroyWindow();
}

}  // namespace
