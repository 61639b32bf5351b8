/*
 * Paints the borders itself, but lets the base class paint the other parts first and then covers
 * the bars with a colour or a tiled bitmap. The constructor only sets the measures the base class
 * lays out with.
 */
#include "controls/CStyledSplitterWnd.h"

#include "controls/TileBitmap.h"

CStyledSplitterWnd::CStyledSplitterWnd()
{
    m_cxSplitter = m_cySplitter = 5;
    m_cxSplitterGap = m_cySplitterGap = 5;
    m_cxBorder = m_cyBorder = 1;
    m_cxBorderShare = m_cyBorderShare = 0;
}

void CStyledSplitterWnd::OnDrawSplitter(CDC* pDC, ESplitType nType, const CRect& rect)
{
    // A null dc goes on to the base class, which in MFC invalidates the rectangle instead of
    // drawing; an unknown style draws nothing.
    if (!pDC || m_nBarStyle < 0 || m_nBarStyle > 4) {
        if (!pDC) CSplitterWnd::OnDrawSplitter(pDC, nType, rect);
        return;
    }
    if (nType == splitBorder) {
        switch (m_nBarStyle) {
        case 0: pDC->Draw3dRect(&rect, ::GetSysColor(COLOR_BTNSHADOW), ::GetSysColor(COLOR_BTNHIGHLIGHT)); break;
        case 1: pDC->Draw3dRect(&rect, ::GetSysColor(COLOR_GRAYTEXT), ::GetSysColor(COLOR_BTNHIGHLIGHT)); break;
        case 4: pDC->Draw3dRect(&rect, m_crBar, m_crBar); break;
        default: break;  // the skinned styles have no border
        }
        return;
    }
    CSplitterWnd::OnDrawSplitter(pDC, nType, rect);
    if (nType != splitBar) return;
    // The rectangle's shape picks the tile: 200 x 5 takes the horizontal one, 5 x 200 or a square
    // the vertical one.
    if (m_nBarStyle == 1 || m_nBarStyle == 4) pDC->FillSolidRect(&rect, m_crBar);
    else if (m_nBarStyle == 2 || m_nBarStyle == 3)
        TileBitmap(pDC, rect.Width() > rect.Height() ? m_hHorizontalBar : m_hVerticalBar, rect);
}

void CStyledSplitterWnd::TileBitmap(CDC* pDC, HBITMAP hBitmap, const CRect& rect)
{
    BITMAP info = {};
    // Returning here also keeps the global TileBitmap from filling the rectangle with its fallback
    // colour.
    if (!hBitmap || !::GetObjectA(hBitmap, sizeof info, &info) || info.bmWidth <= 0 || info.bmHeight <= 0) return;
    ::TileBitmap(pDC->m_hDC, rect, hBitmap, 0);
}

void CStyledSplitterWnd::DrawBitmapAt(CDC* pDC, HBITMAP hBitmap, const CRect& rect)
{
    BITMAP info = {};
    if (!hBitmap || !::GetObjectA(hBitmap, sizeof info, &info)) return;
    CDC source;
    if (!source.CreateCompatibleDC(pDC)) return;
    HGDIOBJ old = source.SelectObject(hBitmap);
    pDC->BitBlt(rect.left, rect.top, info.bmWidth, info.bmHeight, &source, 0, 0, SRCCOPY);
    source.SelectObject(old);
}
