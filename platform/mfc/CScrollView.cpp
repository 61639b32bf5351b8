/*
 * Scrolls a view's window over content larger than its client area. SetScrollSizes stores the
 * extent and steps, and UpdateBars turns the extent and the client size into bar ranges, again
 * after each resize. Scroll messages end in ScrollBy, which moves the bar and shifts the window's
 * pixels by the same distance. The current position is read back from the system's scroll bars.
 */
#include "platform/mfc/CScrollView.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CScrollView, CView)

BEGIN_MESSAGE_MAP(CScrollView, CView)
    ON_WM_SIZE()
    AFX_MSG_ENTRY(WM_HSCROLL, p->OnHScroll(LOWORD(a.wParam), HIWORD(a.wParam), nullptr))
    AFX_MSG_ENTRY(WM_VSCROLL, p->OnVScroll(LOWORD(a.wParam), HIWORD(a.wParam), nullptr))
END_MESSAGE_MAP()

const SIZE CScrollView::sizeDefault = {0, 0};

void CScrollView::SetScrollSizes(int nMapMode, SIZE sizeTotal, const SIZE& sizePage, const SIZE& sizeLine)
{
    m_nMapMode = nMapMode;
    m_totalLog = sizeTotal;
    // A zero step takes a tenth: a total of 1000 with no sizes given makes a page of 100 and a
    // line of 10.
    m_pageDev = CSize(sizePage.cx ? sizePage.cx : sizeTotal.cx / 10, sizePage.cy ? sizePage.cy : sizeTotal.cy / 10);
    m_lineDev = CSize(sizeLine.cx ? sizeLine.cx : m_pageDev.cx / 10, sizeLine.cy ? sizeLine.cy : m_pageDev.cy / 10);
    if (m_hWnd) UpdateBars();
}

CPoint CScrollView::GetScrollPosition() const
{
    return CPoint(::GetScrollPos(m_hWnd, SB_HORZ), ::GetScrollPos(m_hWnd, SB_VERT));
}

void CScrollView::UpdateBars()
{
    CRect client;
    GetClientRect(&client);
    // SB_HORZ is 0 and SB_VERT is 1, so the bar constants index both arrays.
    const int totals[2] = {m_totalLog.cx, m_totalLog.cy};
    const int pages[2] = {client.Width(), client.Height()};
    for (int bar : {SB_HORZ, SB_VERT}) {
        const bool needed = totals[bar] > pages[bar];
        // A window without the bar that needs none is left alone: the system redraws a bar's
        // frame for every range it is given, shown or not.
        if (!needed && !(GetStyle() & (bar == SB_HORZ ? WS_HSCROLL : WS_VSCROLL))) continue;
        // A bar only where the content does not fit; a hidden bar scrolls the content back.
        SCROLLINFO si = {sizeof si, SIF_ALL, 0, 0, 0, 0, 0};
        if (needed) {
            // The range is inclusive: a total of 500 in a client of 200 gives nMax 499 and a last
            // position of 300.
            si.nMax = totals[bar] - 1;
            si.nPage = static_cast<UINT>(pages[bar]);
            si.nPos = ::GetScrollPos(m_hWnd, bar);
        } else {
            const int pos = ::GetScrollPos(m_hWnd, bar);
            if (pos) ::ScrollWindow(m_hWnd, bar == SB_HORZ ? pos : 0, bar == SB_VERT ? pos : 0, nullptr, nullptr);
        }
        ::SetScrollInfo(m_hWnd, bar, &si, TRUE);
    }
}

void CScrollView::ScrollBy(int nBar, UINT nSBCode, int nTrackPos)
{
    SCROLLINFO si = {sizeof si, SIF_ALL, 0, 0, 0, 0, 0};
    if (!::GetScrollInfo(m_hWnd, nBar, &si) || si.nMax <= 0) return;
    const int line = nBar == SB_HORZ ? m_lineDev.cx : m_lineDev.cy;
    const int page = static_cast<int>(si.nPage);
    int pos = si.nPos;
    switch (nSBCode) {
    case SB_LINEUP: pos -= line ? line : 1; break;
    case SB_LINEDOWN: pos += line ? line : 1; break;
    case SB_PAGEUP: pos -= page; break;
    case SB_PAGEDOWN: pos += page; break;
    case SB_TOP: pos = si.nMin; break;
    case SB_BOTTOM: pos = si.nMax; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: pos = nTrackPos; break;
    default: return;
    }
    // SB_BOTTOM overshoots on purpose of this clamp, which keeps a full page in view: 499 with
    // nMax 499 and page 200 becomes 300.
    pos = std::max(si.nMin, std::min(pos, si.nMax - std::max(page - 1, 0)));
    if (pos == si.nPos) return;
    ::SetScrollPos(m_hWnd, nBar, pos, TRUE);
    // Positive when scrolling back: going from 100 to 60 moves the content 40 down or right.
    const int delta = si.nPos - pos;
    ::ScrollWindow(m_hWnd, nBar == SB_HORZ ? delta : 0, nBar == SB_VERT ? delta : 0, nullptr, nullptr);
}

void CScrollView::OnSize(UINT nType, int cx, int cy)
{
    CView::OnSize(nType, cx, cy);
    UpdateBars();
}

void CScrollView::OnHScroll(UINT nSBCode, UINT nPos, CWnd*)
{
    ScrollBy(SB_HORZ, nSBCode, static_cast<int>(nPos));
}

void CScrollView::OnVScroll(UINT nSBCode, UINT nPos, CWnd*)
{
    ScrollBy(SB_VERT, nSBCode, static_cast<int>(nPos));
}
