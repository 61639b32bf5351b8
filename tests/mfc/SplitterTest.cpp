#include "platform/mfc/afxwin.h"

#include <gtest/gtest.h>

#include "tests/mfc/MfcTestRes.h"
#include "tests/support/Pump.h"

namespace {

class CPaneView : public CView {
    DECLARE_DYNCREATE(CPaneView)
public:
    void OnDraw(CDC* pDC) override
    {
        CRect r;
        GetClientRect(&r);
        pDC->FillSolidRect(&r, RGB(255, 255, 255));
    }
};
IMPLEMENT_DYNCREATE(CPaneView, CView)

// Narrow bars like the client's, counting the bars it draws; bars can be fixed.
class CCountingSplitter : public CSplitterWnd {
public:
    int barsDrawn = 0;
    bool fixed = false;
    CCountingSplitter()
    {
        m_cxSplitter = m_cySplitter = m_cxSplitterGap = m_cySplitterGap = 5;
        m_cxBorder = m_cyBorder = 1;
    }
    void OnDrawSplitter(CDC* pDC, ESplitType nType, const CRect& rect) override
    {
        if (pDC && nType == splitBar) ++barsDrawn;
        CSplitterWnd::OnDrawSplitter(pDC, nType, rect);
    }
    int HitTest(CPoint pt) const override { return fixed ? noHit : CSplitterWnd::HitTest(pt); }
};

// Outer 1 x 2; its right pane an inner 2 x 1: three views.
class CSplitFrame : public CFrameWnd {
public:
    CCountingSplitter outer, inner;

protected:
    BOOL OnCreateClient(LPCREATESTRUCTA, CCreateContext* pContext) override
    {
        return outer.CreateStatic(this, 1, 2) &&
               outer.CreateView(0, 0, RUNTIME_CLASS(CPaneView), CSize(200, 0), pContext) &&
               inner.CreateStatic(&outer, 2, 1, WS_CHILD | WS_VISIBLE, outer.IdFromRowCol(0, 1)) &&
               inner.CreateView(0, 0, RUNTIME_CLASS(CPaneView), CSize(0, 100), pContext) &&
               inner.CreateView(1, 0, RUNTIME_CLASS(CPaneView), CSize(0, 0), pContext);
    }
};

CRect RectIn(CWnd& parent, CWnd* pChild)
{
    CRect r;
    pChild->GetWindowRect(&r);
    parent.ScreenToClient(&r);
    return r;
}

}  // namespace

TEST(Splitter, NestedStaticSplittersLayOutThreeViews)
{
    auto* pFrame = new CSplitFrame;
    ASSERT_TRUE(pFrame->Create(nullptr, "split", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN));
    pFrame->SetWindowPos(nullptr, 0, 0, 600, 400, SWP_NOZORDER | SWP_SHOWWINDOW);
    CRect client;
    pFrame->GetClientRect(&client);
    CCountingSplitter& outer = pFrame->outer;
    CCountingSplitter& inner = pFrame->inner;
    EXPECT_EQ(RectIn(*pFrame, &outer), client);  // the splitter is the frame's pane
    // The active view is the splitter's first pane, which has the frame's pane id too.
    pFrame->InitialUpdateFrame(nullptr, FALSE);
    EXPECT_EQ(pFrame->GetActiveView(), outer.GetPane(0, 0));

    // Inside = client less the 1-pixel border; column 0 takes its ideal 200, then a 5-pixel gap.
    int cur = 0, min = 0;
    outer.GetColumnInfo(0, cur, min);
    EXPECT_EQ(cur, 200);
    outer.GetColumnInfo(1, cur, min);
    EXPECT_EQ(cur, client.Width() - 2 - 200 - 5);
    // Views have a client edge: one pixel more on every side.
    EXPECT_EQ(RectIn(outer, outer.GetPane(0, 0)), CRect(0, 0, 202, client.Height()));
    EXPECT_EQ(RectIn(outer, &inner), CRect(205, 0, client.Width(), client.Height()));
    inner.GetRowInfo(0, cur, min);
    EXPECT_EQ(cur, 100);
    EXPECT_EQ(RectIn(inner, inner.GetPane(1, 0)).top, 1 + 100 + 5 - 1);
    EXPECT_EQ(outer.HitTest(CPoint(1 + 200 + 2, 50)), CSplitterWnd::vSplitterBar1);
    EXPECT_EQ(inner.HitTest(CPoint(50, 1 + 100 + 2)), CSplitterWnd::hSplitterBar1);
    EXPECT_EQ(outer.HitTest(CPoint(50, 50)), CSplitterWnd::noHit);

    pFrame->UpdateWindow();
    outer.UpdateWindow();
    EXPECT_GE(outer.barsDrawn, 1);

    // Dragging the bar 40 pixels to the right widens the first column by 40.
    const LPARAM grip = MAKELPARAM(203, 50);
    outer.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, grip);
    outer.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(243, 50));
    outer.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(243, 50));
    outer.GetColumnInfo(0, cur, min);
    EXPECT_EQ(cur, 240);
    // A fixed bar does not move.
    outer.fixed = true;
    outer.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(243, 50));
    outer.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(300, 50));
    outer.GetColumnInfo(0, cur, min);
    EXPECT_EQ(cur, 240);

    // Too narrow for the second column's minimum: it goes and the first takes its room.
    outer.SetColumnInfo(0, 400, 0);
    outer.SetColumnInfo(1, 0, 300);
    outer.RecalcLayout();
    outer.GetColumnInfo(1, cur, min);
    EXPECT_EQ(cur, 0);
    outer.GetColumnInfo(0, cur, min);
    EXPECT_EQ(cur, 400 + (client.Width() - 2 - 400 - 5) + 2);
    pFrame->DestroyWindow();
}

TEST(Splitter, LayoutOfRowsAndColumns)
{
    // The first pane keeps its ideal size, the last takes the rest; what does not fit is 0.
    CCountingSplitter splitter;
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "p", WS_OVERLAPPEDWINDOW, 0, 0, 300, 300, nullptr, nullptr));
    ASSERT_TRUE(splitter.CreateStatic(&parent, 3, 1));
    splitter.SetRowInfo(0, 50, 10);
    splitter.SetRowInfo(1, 5, 10);  // below its minimum: not shown
    splitter.MoveWindow(0, 0, 100, 202);
    int cur = 0, min = 0;
    splitter.GetRowInfo(0, cur, min);
    EXPECT_EQ(cur, 50);
    splitter.GetRowInfo(1, cur, min);
    EXPECT_EQ(cur, 0);
    splitter.GetRowInfo(2, cur, min);
    EXPECT_EQ(cur, 200 - 50 - 5 - 0 - 5);
    EXPECT_FALSE(splitter.CreateView(3, 0, RUNTIME_CLASS(CPaneView), CSize(1, 1), nullptr));
}

TEST(Splitter, SharedScrollBarsLineUpWithTheColumnsAndRows)
{
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "p", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr, nullptr));
    const struct {
        DWORD style;
        bool horizontal, vertical;
    } rows[] = {
        {WS_HSCROLL | WS_VSCROLL, true, true},
        {WS_HSCROLL, true, false},
        {WS_VSCROLL, false, true},
        {0, false, false},
    };
    const int cx = ::GetSystemMetrics(SM_CXVSCROLL), cy = ::GetSystemMetrics(SM_CYHSCROLL);
    for (const auto& row : rows) {
        CCountingSplitter splitter;
        ASSERT_TRUE(splitter.CreateStatic(&parent, 1, 2, WS_CHILD | WS_VISIBLE | row.style));
        ASSERT_TRUE(splitter.CreateView(0, 0, RUNTIME_CLASS(CPaneView), CSize(100, 0), nullptr));
        ASSERT_TRUE(splitter.CreateView(0, 1, RUNTIME_CLASS(CPaneView), CSize(0, 0), nullptr));
        splitter.MoveWindow(0, 0, 302, 202);
        // The splitter has no scroll bars of its own; the panes give up the bars' room.
        EXPECT_FALSE(splitter.GetStyle() & (WS_HSCROLL | WS_VSCROLL)) << row.style;
        const int width = 300 - (row.vertical ? cx : 0), height = 200 - (row.horizontal ? cy : 0);
        int cur = 0, min = 0;
        splitter.GetColumnInfo(1, cur, min);
        EXPECT_EQ(cur, width - 100 - 5) << row.style;
        splitter.GetRowInfo(0, cur, min);
        EXPECT_EQ(cur, height) << row.style;

        CWnd* pFirst = splitter.GetDlgItem(AFX_IDW_HSCROLL_FIRST);
        CWnd* pSecond = splitter.GetDlgItem(AFX_IDW_HSCROLL_FIRST + 1);
        CWnd* pRight = splitter.GetDlgItem(AFX_IDW_VSCROLL_FIRST);
        CWnd* pBox = splitter.GetDlgItem(AFX_IDW_SIZE_BOX);
        EXPECT_EQ(pFirst != nullptr, row.horizontal) << row.style;
        EXPECT_EQ(pSecond != nullptr, row.horizontal) << row.style;
        EXPECT_EQ(pRight != nullptr, row.vertical) << row.style;
        EXPECT_EQ(pBox != nullptr, row.horizontal && row.vertical) << row.style;
        // Under each column, right of the row, and the box in the corner.
        if (pFirst) {
            EXPECT_EQ(RectIn(splitter, pFirst), CRect(1, 1 + height, 101, 1 + height + cy));
        }
        if (pSecond) {
            EXPECT_EQ(RectIn(splitter, pSecond), CRect(106, 1 + height, 1 + width, 1 + height + cy));
        }
        if (pRight) {
            EXPECT_EQ(RectIn(splitter, pRight), CRect(1 + width, 1, 1 + width + cx, 1 + height));
        }
        if (pBox) {
            EXPECT_EQ(RectIn(splitter, pBox), CRect(1 + width, 1 + height, 1 + width + cx, 1 + height + cy));
        }
        splitter.DestroyWindow();
    }
    parent.DestroyWindow();
}
