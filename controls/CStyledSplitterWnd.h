#pragma once
// A splitter with narrow bars and gaps and one of five bar styles: 0 a 3-D border, 1 a grey
// border and filled bars, 2 and 3 bars tiled with skin bitmaps and no border, 4 a one-pixel
// border and filled bars. Layout, dragging and hit-testing are the platform splitter's.
// User-interface thread only; the bar bitmaps stay their owner's (the skin library's).
#include "platform/mfc/afxwin.h"

class CStyledSplitterWnd : public CSplitterWnd {
public:
    CStyledSplitterWnd();

    void SetBarStyle(int nStyle) { m_nBarStyle = nStyle; }
    // The tiles of vertical and of horizontal bars; not owned.
    void SetBarBitmaps(HBITMAP hVertical, HBITMAP hHorizontal) { m_hVerticalBar = hVertical, m_hHorizontalBar = hHorizontal; }

    void OnDrawSplitter(CDC* pDC, ESplitType nType, const CRect& rect) override;
    // Tiles the bitmap over the rectangle on a grid from the window's origin; nothing for a
    // bitmap without width or height.
    static void TileBitmap(CDC* pDC, HBITMAP hBitmap, const CRect& rect);
    // Copies the whole bitmap to the rectangle's top-left corner.
    static void DrawBitmapAt(CDC* pDC, HBITMAP hBitmap, const CRect& rect);

private:
    int m_nBarStyle = 0;
    COLORREF m_crBar = ::GetSysColor(COLOR_BTNSHADOW);
    HBITMAP m_hVerticalBar = nullptr;
    HBITMAP m_hHorizontalBar = nullptr;
};
