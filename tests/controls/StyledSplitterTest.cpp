#include "controls/CStyledSplitterWnd.h"
#include "tests/controls/ControlsTestSupport.h"

#include <gtest/gtest.h>

namespace {

constexpr COLORREF kUntouched = RGB(1, 2, 3);

// A 4 x 3 tile whose every pixel has its own colour: (x, y) is RGB(base + x, y, 0).
HBITMAP MakeTile(int base)
{
    HDC screen = ::GetDC(nullptr);
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, 4, 3);
    ::ReleaseDC(nullptr, screen);
    HDC dc = ::CreateCompatibleDC(nullptr);
    HGDIOBJ old = ::SelectObject(dc, bitmap);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) ::SetPixel(dc, x, y, RGB(base + x, y, 0));
    ::SelectObject(dc, old);
    ::DeleteDC(dc);
    return bitmap;
}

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

// The sizes the styled splitter lays out with.
class CLayoutProbe : public CStyledSplitterWnd {
public:
    using CStyledSplitterWnd::CRowColInfo;
    using CStyledSplitterWnd::LayoutRowCol;
    int Gap() const { return m_cxSplitterGap; }
};

}  // namespace

TEST(StyledSplitter, LaysOutWithFivePixelGaps)
{
    struct Row {
        int size, firstIdeal, secondMin;
        int wantFirst, wantSecond;
    };
    const Row rows[] = {
        {300, 100, 0, 100, 195},    // the last column takes what the gap leaves
        {140, 100, 50, 137, 0},     // the second no longer reaches its minimum: the first takes its room + 2
        {103, 100, 0, 100, 0},      // no room for a gap: the rest goes to the first, which gives back gap - 2
        {80, 100, 0, 77, 0},         // the first shrinks to the space, less gap - 2
    };
    const CLayoutProbe probe;
    EXPECT_EQ(probe.Gap(), 5);
    for (const Row& row : rows) {
        std::vector<CLayoutProbe::CRowColInfo> cols(2);
        cols[0].nIdealSize = row.firstIdeal;
        cols[1].nMinSize = row.secondMin;
        CLayoutProbe::LayoutRowCol(cols, row.size, probe.Gap());
        EXPECT_EQ(cols[0].nCurSize, row.wantFirst) << row.size;
        EXPECT_EQ(cols[1].nCurSize, row.wantSecond) << row.size;
    }
}

TEST(StyledSplitter, EachStyleDrawsItsBorderAndBars)
{
    HBITMAP vertical = MakeTile(100), horizontal = MakeTile(200);
    const COLORREF face = ::GetSysColor(COLOR_BTNFACE), shadow = ::GetSysColor(COLOR_BTNSHADOW);
    const COLORREF light = ::GetSysColor(COLOR_BTNHIGHLIGHT), grey = ::GetSysColor(COLOR_GRAYTEXT);
    struct Row {
        int style;
        COLORREF borderTopLeft, borderBottomRight;  // of the frame around (0, 0, 60, 40)
        COLORREF verticalBar, horizontalBar;        // at (12, 5) and (21, 22)
    };
    const Row rows[] = {
        {0, shadow, light, face, face},
        {1, grey, light, shadow, shadow},
        {2, kUntouched, kUntouched, RGB(100 + 0, 2, 0), RGB(200 + 1, 1, 0)},
        {3, kUntouched, kUntouched, RGB(100 + 0, 2, 0), RGB(200 + 1, 1, 0)},
        {4, shadow, shadow, shadow, shadow},
        {5, kUntouched, kUntouched, kUntouched, kUntouched},
    };
    for (const Row& row : rows) {
        CStyledSplitterWnd splitter;
        splitter.SetBarStyle(row.style);
        splitter.SetBarBitmaps(vertical, horizontal);
        CTestSurface surface(60, 40, kUntouched);
        CDC* pDC = CDC::FromHandle(surface.Dc());
        splitter.OnDrawSplitter(pDC, CSplitterWnd::splitBorder, CRect(0, 0, 60, 40));
        splitter.OnDrawSplitter(pDC, CSplitterWnd::splitBar, CRect(10, 1, 15, 39));
        splitter.OnDrawSplitter(pDC, CSplitterWnd::splitBar, CRect(16, 20, 59, 25));
        EXPECT_EQ(surface.At(0, 0), ToRgb(row.borderTopLeft)) << row.style;
        EXPECT_EQ(surface.At(59, 39), ToRgb(row.borderBottomRight)) << row.style;
        EXPECT_EQ(surface.At(30, 10), ToRgb(kUntouched)) << row.style;
        EXPECT_EQ(surface.At(12, 5), ToRgb(row.verticalBar)) << row.style;
        EXPECT_EQ(surface.At(21, 22), ToRgb(row.horizontalBar)) << row.style;
    }
    ::DeleteObject(vertical);
    ::DeleteObject(horizontal);
}

TEST(StyledSplitter, TilingSkipsABitmapWithoutSize)
{
    CTestSurface surface(20, 20, kUntouched);
    CDC* pDC = CDC::FromHandle(surface.Dc());
    HBITMAP gone = MakeTile(0);
    ::DeleteObject(gone);  // a handle that no longer has a size
    CStyledSplitterWnd::TileBitmap(pDC, gone, CRect(0, 0, 20, 20));
    CStyledSplitterWnd::TileBitmap(pDC, nullptr, CRect(0, 0, 20, 20));
    EXPECT_EQ(surface.At(5, 5), ToRgb(kUntouched));
}

TEST(StyledSplitter, ABitmapIsDrawnWholeAtTheCornerOfTheRectangle)
{
    CTestSurface surface(20, 20, kUntouched);
    CDC* pDC = CDC::FromHandle(surface.Dc());
    HBITMAP tile = MakeTile(100);
    // The rectangle's size does not matter: the bitmap's does, from the top-left corner.
    CStyledSplitterWnd::DrawBitmapAt(pDC, tile, CRect(5, 6, 7, 7));
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(surface.At(5 + x, 6 + y), ToRgb(RGB(100 + x, y, 0))) << x << "," << y;
    EXPECT_EQ(surface.At(4, 6), ToRgb(kUntouched));
    EXPECT_EQ(surface.At(9, 6), ToRgb(kUntouched));
    EXPECT_EQ(surface.At(5, 9), ToRgb(kUntouched));
    ::DeleteObject(tile);
    CStyledSplitterWnd::DrawBitmapAt(pDC, nullptr, CRect(0, 0, 20, 20));
    EXPECT_EQ(surface.At(0, 0), ToRgb(kUntouched));
}

TEST(StyledSplitter, SkinnedBarsBetweenTwoPanesOnTheScreen)
{
    HBITMAP vertical = MakeTile(100), horizontal = MakeTile(200);
    CTestHost host(300, 200);
    CStyledSplitterWnd splitter;
    splitter.SetBarStyle(2);
    splitter.SetBarBitmaps(vertical, horizontal);
    ASSERT_TRUE(splitter.CreateStatic(&host, 1, 2));
    ASSERT_TRUE(splitter.CreateView(0, 0, RUNTIME_CLASS(CPaneView), CSize(120, 0), nullptr));
    ASSERT_TRUE(splitter.CreateView(0, 1, RUNTIME_CLASS(CPaneView), CSize(0, 0), nullptr));
    splitter.MoveWindow(0, 0, 300, 200);
    int cur = 0, min = 0;
    splitter.GetColumnInfo(0, cur, min);
    EXPECT_EQ(cur, 120);
    splitter.GetColumnInfo(1, cur, min);
    EXPECT_EQ(cur, 300 - 2 - 120 - 5);

    // The bar lies after the 1-pixel border and the first column, x 121..125, tiled from the
    // splitter's origin; the panes' client edges cover its outer pixels.
    for (int x = 122; x < 125; ++x) {
        const DWORD want = ToRgb(RGB(100 + x % 4, 50 % 3, 0));
        EXPECT_EQ(AwaitPixel(splitter, x, 50, want), want) << x;
    }
    splitter.DestroyWindow();
    ::DeleteObject(vertical);
    ::DeleteObject(horizontal);
}
