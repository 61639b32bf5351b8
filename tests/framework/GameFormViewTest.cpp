// The panes' base as a real child window: the size it accepts, its border outside the cell,
// no background of its own, showing and hiding, and the held interface released with it.
#include <gtest/gtest.h>

#include <vector>

#include "FrameworkTestRes.h"
#include "framework/GameFormView.h"
#include "platform/mfc/afxwin.h"
#include "tests/controls/TestRichEditOle.h"
#include "tests/support/Pump.h"

namespace {

// Records what the base's size step answered for every WM_SIZE, as a derived pane uses it.
class CSizedPane : public CGameFormView {
public:
    CSizedPane() : CGameFormView(IDD_TEST_PANE) {}
    struct Answer {
        int cx, cy;
        BOOL changed;
    };
    std::vector<Answer> answers;
    int paints = 0;
    int erases = 0;
    void Hold(IUnknown* unknown) { m_holder.Hold(unknown); }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_PAINT) ++paints;
        if (message == WM_ERASEBKGND) ++erases;
        return CGameFormView::WindowProc(message, wParam, lParam);
    }
    void OnSize(UINT type, int cx, int cy) { answers.push_back({cx, cy, CGameFormView::OnSize(type, cx, cy)}); }
    void PostNcDestroy() override {}  // the test owns the pane
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CSizedPane, CGameFormView)
    ON_WM_SIZE()
END_MESSAGE_MAP()

class GameFormView : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(parent.CreateEx(0, nullptr, "panes", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, 0, 400, 300,
                                    nullptr, nullptr));
        ASSERT_TRUE(pane.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), &parent,
                                AFX_IDW_PANE_FIRST, nullptr));
        pane.answers.clear();
    }
    void TearDown() override
    {
        if (pane.m_hWnd) pane.DestroyWindow();
        parent.DestroyWindow();
    }
    CRect RectInParent() const
    {
        CRect rect;
        GetWindowRect(pane.m_hWnd, &rect);
        MapWindowPoints(nullptr, parent.m_hWnd, reinterpret_cast<POINT*>(&rect), 2);
        return rect;
    }
    CWnd parent;
    CSizedPane pane;
};

}  // namespace

TEST_F(GameFormView, AcceptsOnlyNonEmptySizesThatDiffer)
{
    struct Row {
        int cx, cy;
        BOOL changed;
        int storedWidth, storedHeight;
    };
    // Made with an empty cell, the pane grew by its border to 2 x 2.
    const int w0 = pane.GetPaneWidth(), h0 = pane.GetPaneHeight();
    EXPECT_EQ(w0, 2);
    const Row rows[] = {
        {0, 50, FALSE, w0, h0},    // minimised
        {80, 0, FALSE, w0, h0},
        {80, 50, TRUE, 80, 50},
        {80, 50, FALSE, 80, 50},   // the same size again
        {81, 50, TRUE, 81, 50},    // one dimension
        {81, 49, TRUE, 81, 49},
        {0, 0, FALSE, 81, 49},
    };
    for (const Row& row : rows) {
        pane.answers.clear();
        pane.SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(row.cx, row.cy));
        ASSERT_EQ(pane.answers.size(), 1u);
        EXPECT_EQ(pane.answers[0].changed, row.changed) << row.cx << " x " << row.cy;
        EXPECT_EQ(pane.GetPaneWidth(), row.storedWidth) << row.cx << " x " << row.cy;
        EXPECT_EQ(pane.GetPaneHeight(), row.storedHeight) << row.cx << " x " << row.cy;
    }
}

TEST_F(GameFormView, EveryMoveEndsOnePixelBeyondTheCell)
{
    pane.MoveWindow(10, 20, 100, 50);
    EXPECT_EQ(RectInParent(), CRect(9, 19, 111, 71));
    SetWindowPos(pane.m_hWnd, nullptr, 30, 40, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    EXPECT_EQ(RectInParent().TopLeft(), CPoint(29, 39));
    // The real client size reached the pane's size step.
    pane.MoveWindow(0, 0, 60, 30);
    ASSERT_FALSE(pane.answers.empty());
    CRect client;
    pane.GetClientRect(&client);
    EXPECT_EQ(pane.GetPaneWidth(), client.Width());
    EXPECT_EQ(pane.GetPaneHeight(), client.Height());
}

TEST_F(GameFormView, ErasesNothingAndShowsOrHidesOnRequest)
{
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 8, 8);
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(dc, bitmap);
    SetPixel(dc, 2, 2, RGB(10, 200, 30));
    EXPECT_EQ(pane.SendMessage(WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc)), 1);
    EXPECT_EQ(GetPixel(dc, 2, 2), RGB(10, 200, 30));
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);

    pane.ShowPane(0);
    EXPECT_FALSE(IsWindowVisible(pane.m_hWnd));
    pane.ShowPane(1);
    parent.ShowWindow(SW_SHOW);
    EXPECT_TRUE(IsWindowVisible(pane.m_hWnd));
}

// A redraw repaints the whole pane, background first, before it returns.
TEST_F(GameFormView, RedrawPaintsTheWholePaneAtOnce)
{
    pane.MoveWindow(0, 0, 120, 80);
    parent.ShowWindow(SW_SHOW);
    PumpPending();
    EXPECT_FALSE(GetUpdateRect(pane.m_hWnd, nullptr, FALSE));
    pane.paints = 0;
    pane.erases = 0;
    pane.RedrawPane();
    EXPECT_EQ(pane.paints, 1);
    EXPECT_EQ(pane.erases, 1);
    EXPECT_FALSE(GetUpdateRect(pane.m_hWnd, nullptr, FALSE));
    parent.ShowWindow(SW_HIDE);
}

TEST(GameFormViewHolder, ReleasesTheHeldInterfaceWithThePane)
{
    CountedUnknown<IUnknown> unknown(IID_IUnknown);
    unknown.AddRef();  // the reference the pane takes over
    {
        CSizedPane pane;
        pane.Hold(&unknown);
        EXPECT_EQ(unknown.refs, 2);
    }
    EXPECT_EQ(unknown.refs, 1);
    CSizedPane empty;  // nothing held, nothing released
}
