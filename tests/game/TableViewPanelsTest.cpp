// The table view's own panels: the waiting animation on its timer, the phone panel with the
// server's QR code and its buttons, the phone link it opens, and the result box of a game end.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "framework/GameUtil.h"
#include "game/TableButtons.h"
#include "tests/game/TableViewFixture.h"
#include "tests/platform/TestFiles.h"

using namespace table_test;

namespace {

constexpr COLORREF FILL = RGB(255, 0, 255);
constexpr DWORD FILL_RGB = 0xff00ff;

class TablePanelsViewTest : public TableViewTest {
protected:
    static void SetUpTestSuite()
    {
        // The view loads its pictures from the program's folder.
        const std::string from = BinDir() + "skins\\skin1\\";
        const std::string to = std::string(GetProgramDir()) + "skins\\";
        CreateDirectoryA(to.c_str(), nullptr);
        CreateDirectoryA((to + "skin1\\").c_str(), nullptr);
        for (const char* name : {"waitsolo0.png", "waitsolo1.png", "waitsolo2.png", "waitsolo3.png", "phone_erweima.png"})
            ASSERT_TRUE(CopyFileA((from + name).c_str(), (to + "skin1\\" + name).c_str(), FALSE)) << name;
    }
    void SetUp() override
    {
        TableViewTest::SetUp();
        view.LoadSkin();
    }
    // The table background the view paints, in a surface of its size.
    void PaintTable(CTestSurface& surface)
    {
        CDC dc;
        dc.Attach(surface.Dc());
        view.DrawTable(dc, RECT{0, 0, kWidth, kHeight});
        dc.Detach();
    }
    void Click(int id)
    {
        view.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(view.GetDlgItem(id)->m_hWnd));
    }
    // Pixels of the rectangle the two paintings differ in.
    static int Differences(const CTestSurface& a, const CTestSurface& b, const RECT& rect)
    {
        int n = 0;
        for (int y = rect.top; y < rect.bottom; y += 2)
            for (int x = rect.left; x < rect.right; x += 2) n += a.At(x, y) != b.At(x, y) ? 1 : 0;
        return n;
    }
    bool Called(const std::string& call) const
    {
        return std::find(timers.calls.begin(), timers.calls.end(), call) != timers.calls.end();
    }
};

std::vector<uint8_t> QrBody(int32_t count, const std::string& text, bool terminated = true)
{
    std::vector<uint8_t> body(32 + text.size() + (terminated ? 1 : 0), 0);
    std::memcpy(body.data(), &count, 4);
    std::memcpy(body.data() + 32, text.data(), text.size());
    return body;
}

TEST_F(TablePanelsViewTest, WaitingAnimationStepsOnItsTimerAndIsPaintedWithTheTable)
{
    CTestSurface off(kWidth, kHeight, FILL);
    PaintTable(off);
    view.ShowWaitAnimation(true);
    EXPECT_TRUE(Called("set 21 500"));
    EXPECT_TRUE(view.GetWaitAnimation().IsOn());
    view.OnTimer(TIMER_WAIT_ANIMATION);
    view.OnTimer(TIMER_WAIT_ANIMATION);
    EXPECT_EQ(view.GetWaitAnimation().GetFrame(), 2);
    CTestSurface on(kWidth, kHeight, FILL);
    PaintTable(on);
    const RECT rect = view.GetWaitAnimationRect();
    EXPECT_EQ(rect.left, kWidth / 2 - 147);
    EXPECT_EQ(rect.top, 3 * kHeight / 4 - 14);
    EXPECT_GT(Differences(off, on, rect), 0);
    EXPECT_EQ(Differences(off, on, RECT{0, 0, kWidth, rect.top}), 0);

    // The random-seating result stops it; a tick after that changes nothing.
    timers.calls.clear();
    view.OnRandomSeating(nullptr, 0);
    EXPECT_TRUE(Called("kill 21"));
    EXPECT_FALSE(view.GetWaitAnimation().IsOn());
    view.OnTimer(TIMER_WAIT_ANIMATION);
    EXPECT_EQ(view.GetWaitAnimation().GetFrame(), 2);
    CTestSurface stopped(kWidth, kHeight, FILL);
    PaintTable(stopped);
    EXPECT_EQ(Differences(off, stopped, rect), 0);
    // Switched on again it starts from the first picture.
    view.ShowWaitAnimation(true);
    EXPECT_EQ(view.GetWaitAnimation().GetFrame(), 0);
}

TEST_F(TablePanelsViewTest, QrCodeOfTheServerIsMadeButShownOnlyByItsButton)
{
    // A count of 0 makes no code.
    std::vector<uint8_t> body = QrBody(0, "HELLO");
    view.OnShowQrCode(body.data(), static_cast<int>(body.size()));
    EXPECT_FALSE(view.GetQrPanel().GetCode().IsValid());
    // A text of a version-1 code (21 modules) is a picture of 168 x 168 pixels; a text that runs
    // to the end of the body ends there, whatever lies beyond.
    body = QrBody(1, "HELLO" + std::string(60, 'x'), false);
    view.OnShowQrCode(body.data(), 32 + 5);
    ASSERT_TRUE(view.GetQrPanel().GetCode().IsValid());
    EXPECT_EQ(view.GetQrPanel().GetCode().GetWidth(), 168);
    EXPECT_EQ(view.GetQrPanel().GetCode().GetHeight(), 168);
    EXPECT_FALSE(view.GetQrPanel().IsShown());
    EXPECT_FALSE(Visible(IDC_TABLE_PHONE));

    CTestSurface hidden(kWidth, kHeight, FILL);
    PaintTable(hidden);
    Click(IDC_TABLE_QR);
    EXPECT_TRUE(view.GetQrPanel().IsShown());
    EXPECT_TRUE(Visible(IDC_TABLE_PHONE));
    EXPECT_TRUE(Visible(IDC_TABLE_QR_CLOSE));
    CTestSurface shown(kWidth, kHeight, FILL);
    PaintTable(shown);
    const RECT phone = view.GetQrPanel().GetPhoneRect(kHeight);
    EXPECT_EQ(phone.left, 85);
    EXPECT_EQ(phone.bottom, kHeight - 30);
    const RECT code = view.GetQrPanel().GetCodeRect(kHeight);
    EXPECT_GT(Differences(hidden, shown, phone), 0);
    EXPECT_EQ(shown.At(code.left + 1, code.top + 1), 0u);  // the finder's black corner
    EXPECT_EQ(Differences(hidden, shown, RECT{phone.right, 0, kWidth, kHeight}), 0);

    Click(IDC_TABLE_QR_CLOSE);
    EXPECT_FALSE(view.GetQrPanel().IsShown());
    EXPECT_FALSE(Visible(IDC_TABLE_PHONE));
    EXPECT_FALSE(Visible(IDC_TABLE_QR_CLOSE));
    CTestSurface closed(kWidth, kHeight, FILL);
    PaintTable(closed);
    EXPECT_EQ(Differences(hidden, closed, phone), 0);
    // The toggle opens and closes it alike.
    Click(IDC_TABLE_QR);
    Click(IDC_TABLE_QR);
    EXPECT_FALSE(view.GetQrPanel().IsShown());
    EXPECT_FALSE(Visible(IDC_TABLE_PHONE));
}

TEST_F(TablePanelsViewTest, PhoneButtonOpensOnlyAWebLinkUnsigned)
{
    Click(IDC_TABLE_PHONE);
    view.SetPhoneLink("file:///c:/windows/system32/calc.exe", 36);
    Click(IDC_TABLE_PHONE);
    const std::string link = "https://m.example.org/app";
    view.SetPhoneLink(link.data(), static_cast<int>(link.size()));
    Click(IDC_TABLE_PHONE);
    EXPECT_EQ(app.opened, (std::vector<std::string>{CPhoneLink::DEFAULT_ADDRESS, CPhoneLink::DEFAULT_ADDRESS, link}));
}

TEST_F(TablePanelsViewTest, GameEndShowsTheResultOverTheViewAndItsOkPreparesTheNextGame)
{
    GameResultRecord result = {};
    result.BaseScore = 5;
    result.ScoreChanges[1] = -12;
    result.HalfRewards[1] = 3;
    view.OnGameEnd(result);
    // The plates keep the game's score and rewards.
    EXPECT_EQ(view.GetSeats().GetPlate(SEAT_LEFT).Score, -12);
    EXPECT_EQ(view.GetSeats().GetPlate(SEAT_LEFT).Rewards, 3);
    EXPECT_EQ(view.GetSeats().GetPlate(SEAT_OWN).Score, 0);
    CResultDlg& box = view.GetResultDialog();
    ASSERT_TRUE(box.IsShown());
    ASSERT_TRUE(box.m_hWnd);
    EXPECT_TRUE(box.IsWindowVisible());
    EXPECT_EQ(::GetWindow(box.m_hWnd, GW_OWNER), frame.m_hWnd);
    EXPECT_EQ(box.GetList().GetItemCount(), 3);
    EXPECT_TRUE(Visible(IDC_TABLE_START));  // the next game may start before OK
    // Centred across the view.
    CRect client;
    view.GetClientRect(&client);
    view.ClientToScreen(&client);
    CRect placed;
    box.GetWindowRect(&placed);
    EXPECT_NEAR(placed.left + placed.Width() / 2, client.left + client.Width() / 2, 1);

    timers.calls.clear();
    box.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    EXPECT_FALSE(box.IsShown());
    EXPECT_TRUE(Called("set 14 30000"));
    EXPECT_NE(view.GetStartWaitTimer(), 0u);
    // The next game's end shows it again.
    view.OnGameEnd(result);
    EXPECT_TRUE(box.IsShown());
}

}  // namespace
