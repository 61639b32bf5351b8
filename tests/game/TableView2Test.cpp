// The collected-cards pane as a real child window: its rows across the pane's width, the point
// total of the cards it holds, and that the total is painted only when it is not 0.
#include <gtest/gtest.h>

#include <memory>

#include "framework/GameFrameWnd.h"
#include "game/TableView2.h"
#include "rules/CardTypes.h"
#include "platform/mfc/CDC.h"
#include "tests/platform/TestFiles.h"

namespace {

constexpr int kWidth = 900, kHeight = 140;
constexpr COLORREF FILL = RGB(255, 0, 255);
constexpr DWORD FILL_RGB = 0xff00ff;

// The pane and its frame, owned by the test.
class CTestTableView2 : public CTableView2 {
protected:
    void PostNcDestroy() override {}
};
class CTestFrame : public CGameFrameWnd {
protected:
    void PostNcDestroy() override {}
};

class TableView2Test : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(frame.CreateEx(0, nullptr, "pane", WS_OVERLAPPEDWINDOW, 0, 0, kWidth + 40, 300, nullptr, nullptr));
        ASSERT_TRUE(pane.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, kWidth, kHeight), &frame,
                                AFX_IDW_PANE_FIRST, nullptr));
        pane.SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(kWidth, kHeight));
    }
    void TearDown() override
    {
        pane.DestroyWindow();
        frame.DestroyWindow();
    }
    void Hold(int slot, CardId card)
    {
        pane.GetCard(slot).Card = card;
        pane.GetCard(slot).Used = 1;
    }
    // Pixels the total painted, and of them the yellow ones.
    void PaintTotal(int& changed, int& yellow)
    {
        CTestSurface surface(kWidth, kHeight, FILL);
        CDC dc;
        dc.Attach(surface.Dc());
        pane.DrawTotal(dc);
        dc.Detach();
        changed = yellow = 0;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                const DWORD p = surface.At(x, y);
                if (p == FILL_RGB) continue;
                ++changed;
                if ((p >> 16) > 200 && ((p >> 8) & 0xff) > 200 && (p & 0xff) < 80) ++yellow;
            }
        }
    }

    CTestFrame frame;
    CTestTableView2 pane;
};

TEST(TableView2Class, IsMadeByItsRuntimeClass)
{
    const CRuntimeClass* type = RUNTIME_CLASS(CTableView2);
    EXPECT_STREQ(type->m_lpszClassName, "CTableView2");
    const std::unique_ptr<CObject> made(type->CreateObject());
    EXPECT_NE(dynamic_cast<CTableView2*>(made.get()), nullptr);
}

TEST_F(TableView2Test, TwoRowsOfTwelveSpanThePane)
{
    // 900 wide: 827 to share, a step of 75 and a margin of 2; the size message lays them out.
    EXPECT_EQ(pane.GetCard(0).X, 2);
    EXPECT_EQ(pane.GetCard(1).X, 77);
    EXPECT_EQ(pane.GetCard(11).X, 827);  // its right edge at 898
    EXPECT_EQ(pane.GetCard(11).Y, 2);
    EXPECT_EQ(pane.GetCard(12).X, 2);
    EXPECT_EQ(pane.GetCard(12).Y, 34);
    EXPECT_EQ(pane.GetCard(23).X, 827);
    pane.LayoutCards(300);  // 227: step 20, margin (7 + 2) / 2
    EXPECT_EQ(pane.GetCard(0).X, 4);
    EXPECT_EQ(pane.GetCard(11).X, 224);
}

TEST_F(TableView2Test, TotalScoresFoursNinesAndQueensOfHeldCardsOnly)
{
    EXPECT_EQ(pane.SumPoints(), 0);
    Hold(0, 3);    // a 4: 5 points
    Hold(1, 8);    // a 9: 10
    Hold(5, 37);   // a queen of the second suit: 10
    Hold(7, 6);    // a 7: nothing
    Hold(23, 29);  // a 4 of the second suit: 5
    pane.GetCard(9).Card = 3;  // not held: not counted
    EXPECT_EQ(pane.SumPoints(), 30);
}

TEST_F(TableView2Test, TotalIsPaintedOnlyWhenNotZero)
{
    int changed, yellow;
    PaintTotal(changed, yellow);
    EXPECT_EQ(changed, 0);  // an empty list draws nothing at all
    Hold(0, 6);  // a 7 scores nothing
    PaintTotal(changed, yellow);
    EXPECT_EQ(changed, 0);
    Hold(1, 3);
    PaintTotal(changed, yellow);
    EXPECT_GT(changed, 0);
    EXPECT_GT(yellow, 0);
}

}  // namespace
