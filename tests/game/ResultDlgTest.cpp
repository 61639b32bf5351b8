// The result box: its texts from the result record, and how it ends (OK, Start, time-out).
#include "game/ResultDlg.h"
#include "game/ResultRows.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/game/TestZelkApp.h"
#include "tests/support/Pump.h"

namespace {

GameResultRecord MakeResult()
{
    GameResultRecord result{};
    result.Banker = 1;
    result.BaseScore = 5;
    result.ScoreChanges[0] = -10;
    result.ScoreChanges[1] = 20;
    result.ScoreChanges[2] = -10;
    result.Rewards[1] = 3;
    return result;
}

// A window that counts the closes and confirmations it is sent and refuses to close.
class CCountingWnd : public CWnd {
public:
    int closes = 0;
    int confirmed = 0;

protected:
    LRESULT OnCloseAsked(WPARAM, LPARAM)
    {
        ++closes;
        return 0;
    }
    LRESULT OnResultClosed(WPARAM, LPARAM)
    {
        ++confirmed;
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CCountingWnd, CWnd)
    ON_MESSAGE(WM_CLOSE, OnCloseAsked)
    ON_MESSAGE(WM_RESULT_CLOSED, OnResultClosed)
END_MESSAGE_MAP()

}  // namespace

TEST(ResultRows, TextsPerChair)
{
    const GameResultRecord result = MakeResult();
    EXPECT_STREQ(FormatBaseScoreLine(result), "基础分：5分");
    struct Row {
        int chair;
        const char* name;
        const char* reward;
        const char* score;
    };
    // 3 rewards at base score 5 are worth 3 x (5 / 2) = 6; no rewards leave the column empty.
    const Row rows[] = {
        {0, "amy", "", "-10分"},
        {1, "bo(包王)", "3赏（6分）", "20分"},
        {2, "cy", "", "-10分"},
    };
    for (const Row& row : rows) {
        const ResultRowTexts texts = FormatResultRow(result, row.chair, row.name[0] == 'b' ? "bo" : row.name);
        EXPECT_STREQ(texts.name, row.name) << row.chair;
        EXPECT_STREQ(texts.reward, row.reward) << row.chair;
        EXPECT_STREQ(texts.score, row.score) << row.chair;
    }
}

TEST(ResultRows, NegativeRewardCountShowsNothing)
{
    GameResultRecord result = MakeResult();
    result.Rewards[0] = -2;
    EXPECT_STREQ(FormatResultRow(result, 0, "amy").reward, "");
}

class ResultDlg : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(main.CreateEx(0, nullptr, "main", WS_OVERLAPPEDWINDOW, 0, 0, 800, 600, nullptr, nullptr));
        ASSERT_TRUE(owner.CreateEx(0, nullptr, "table", WS_CHILD, 0, 0, 600, 500, main.m_hWnd, nullptr));
        app.m_pMainWnd = &main;
        dlg.GetRecord() = MakeResult();
    }
    void TearDown() override
    {
        dlg.Destroy();
        app.m_pMainWnd = nullptr;
        main.DestroyWindow();
    }
    bool ShownNow() const { return dlg.m_hWnd && ::IsWindowVisible(dlg.m_hWnd); }

    CTestZelkApp app{0};
    CCountingWnd main;
    CCountingWnd owner;
    CResultDlg dlg;
};

TEST_F(ResultDlg, ShowsRowsAndOkTellsTheOwner)
{
    dlg.Show(0, 0, &owner);
    ASSERT_TRUE(ShownNow());
    char base[64] = "";
    ::GetDlgItemTextA(dlg.m_hWnd, 1072, base, sizeof base);
    EXPECT_STREQ(base, "基础分：5分");
    ASSERT_EQ(dlg.GetList().GetItemCount(), 3);
    EXPECT_STREQ(dlg.GetList().GetItemText(0, 0), app.GetSeatName(0));
    EXPECT_STREQ(dlg.GetList().GetItemText(1, 0), "other(包王)");
    EXPECT_STREQ(dlg.GetList().GetItemText(1, 1), "3赏（6分）");
    EXPECT_STREQ(dlg.GetList().GetItemText(2, 2), "-10分");
    for (int chair = 0; chair < 3; ++chair) EXPECT_STREQ(dlg.GetRowName(chair), dlg.GetList().GetItemText(chair, 0));
    // A second game end while it is open shows nothing new.
    const HWND first = dlg.m_hWnd;
    dlg.Show(0, 0, &owner);
    EXPECT_EQ(dlg.m_hWnd, first);

    dlg.SendMessage(WM_COMMAND, IDOK);
    EXPECT_EQ(owner.confirmed, 1);
    EXPECT_FALSE(dlg.IsShown());
    EXPECT_EQ(dlg.m_hWnd, nullptr);
}

// The box borrows the application's portraits: closing it leaves them to the next result and
// to the player list's menu.
TEST_F(ResultDlg, ClosingLeavesTheApplicationsPortraits)
{
    const HIMAGELIST portraits = app.GetPortraitList(false)->GetSafeHandle();
    ASSERT_NE(portraits, nullptr);
    for (int round = 0; round < 2; ++round) {
        dlg.Show(0, 0, &owner);
        ASSERT_TRUE(ShownNow());
        EXPECT_EQ(ListView_GetImageList(dlg.GetList().m_hWnd, LVSIL_SMALL), portraits);
        dlg.SendMessage(WM_COMMAND, IDOK);
        ASSERT_EQ(dlg.m_hWnd, nullptr);
        int cx = 0, cy = 0;
        EXPECT_TRUE(ImageList_GetIconSize(portraits, &cx, &cy)) << round;
        EXPECT_EQ(cx, 16);
    }
}

TEST_F(ResultDlg, StartClosesWithoutConfirmingAndEscapeKeepsItOpen)
{
    dlg.Show(0, 0, &owner);
    ASSERT_TRUE(ShownNow());
    dlg.SendMessage(WM_COMMAND, IDCANCEL);
    EXPECT_TRUE(ShownNow());
    EXPECT_TRUE(dlg.Close());
    EXPECT_EQ(owner.confirmed, 0);
    EXPECT_EQ(dlg.m_hWnd, nullptr);
    EXPECT_FALSE(dlg.Close());
}

TEST_F(ResultDlg, TimeOutClosesTheClientAndARefusedCloseLetsTheNextResultShow)
{
    dlg.Show(0, 0, &owner);
    ASSERT_TRUE(ShownNow());
    // The time-out as the timer delivers it; the main window refuses to close.
    dlg.SendMessage(WM_TIMER, CResultDlg::TIMER_RESULT_CLOSE);
    EXPECT_EQ(main.closes, 1);
    EXPECT_EQ(owner.confirmed, 0);
    EXPECT_FALSE(dlg.IsShown());
    dlg.Show(0, 0, &owner);
    EXPECT_TRUE(ShownNow());
    // Another timer id is not the time-out.
    dlg.SendMessage(WM_TIMER, CResultDlg::TIMER_RESULT_CLOSE + 1);
    EXPECT_EQ(main.closes, 1);
    EXPECT_TRUE(ShownNow());
}
