#include "platform/mfc/CSplitterWnd.h"

#include <climits>

#include "platform/mfc/CDC.h"
#include "platform/mfc/CView.h"

IMPLEMENT_DYNAMIC(CSplitterWnd, CWnd)

BEGIN_MESSAGE_MAP(CSplitterWnd, CWnd)
    ON_WM_PAINT()
    ON_WM_SIZE()
    ON_WM_SETCURSOR()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

namespace {

constexpr int kBorder = 1;  // the one-pixel edge a gap keeps when it is squeezed

}  // namespace

BOOL CSplitterWnd::CreateStatic(CWnd* pParentWnd, int nRows, int nCols, DWORD dwStyle, UINT nID)
{
    if (nRows < 1 || nCols < 1 || nRows > 16 || nCols > 16) return FALSE;
    m_rows.assign(static_cast<size_t>(nRows), CRowColInfo());
    m_cols.assign(static_cast<size_t>(nCols), CRowColInfo());
    // The scroll bar styles ask for shared scroll bars, not for the splitter's own.
    m_bHasHScroll = (dwStyle & WS_HSCROLL) != 0;
    m_bHasVScroll = (dwStyle & WS_VSCROLL) != 0;
    dwStyle &= ~static_cast<DWORD>(WS_HSCROLL | WS_VSCROLL);
    if (!CreateEx(0, AfxWndClassName(), nullptr, dwStyle | WS_CHILD | WS_CLIPCHILDREN, CRect(0, 0, 0, 0), pParentWnd,
                  nID))
        return FALSE;
    auto scrollBar = [this](DWORD style, UINT id) {
        return ::CreateWindowExA(0, "SCROLLBAR", nullptr, WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0, m_hWnd,
                                 reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), nullptr,
                                 nullptr) != nullptr;
    };
    bool made = true;
    for (int col = 0; m_bHasHScroll && col < nCols; ++col) made = made && scrollBar(SBS_HORZ, AFX_IDW_HSCROLL_FIRST + col);
    for (int row = 0; m_bHasVScroll && row < nRows; ++row) made = made && scrollBar(SBS_VERT, AFX_IDW_VSCROLL_FIRST + row);
    // Where both meet, a box that only fills the corner.
    if (m_bHasHScroll && m_bHasVScroll) made = made && scrollBar(SBS_SIZEBOX | WS_DISABLED, AFX_IDW_SIZE_BOX);
    if (!made) DestroyWindow();
    return made;
}

BOOL CSplitterWnd::CreateView(int row, int col, CRuntimeClass* pViewClass, SIZE sizeInit, CCreateContext* pContext)
{
    if (row < 0 || col < 0 || row >= GetRowCount() || col >= GetColumnCount() || GetPane(row, col)) return FALSE;
    // This check is what makes the downcast from CObject below valid.
    if (!pViewClass || !pViewClass->IsDerivedFrom(RUNTIME_CLASS(CWnd))) return FALSE;
    auto* pWnd = static_cast<CWnd*>(pViewClass->CreateObject());
    if (!pWnd) return FALSE;
    // The sizes belong to the whole column and row, so the view created last in a column decides
    // its ideal width.
    m_cols[static_cast<size_t>(col)].nIdealSize = sizeInit.cx;
    m_rows[static_cast<size_t>(row)].nIdealSize = sizeInit.cy;
    // A view that failed has deleted itself with its window.
    return pWnd->Create(nullptr, nullptr, AFX_WS_DEFAULT_VIEW, CRect(0, 0, sizeInit.cx, sizeInit.cy), this,
                        static_cast<UINT>(IdFromRowCol(row, col)), pContext);
}

void CSplitterWnd::GetRowInfo(int row, int& cyCur, int& cyMin) const
{
    // at() throws std::out_of_range for a bad index, which includes any index before CreateStatic.
    cyCur = m_rows.at(static_cast<size_t>(row)).nCurSize;
    cyMin = m_rows.at(static_cast<size_t>(row)).nMinSize;
}

void CSplitterWnd::SetRowInfo(int row, int cyIdeal, int cyMin)
{
    // Only stored here; the panes move at the next RecalcLayout.
    m_rows.at(static_cast<size_t>(row)).nIdealSize = cyIdeal;
    m_rows.at(static_cast<size_t>(row)).nMinSize = cyMin;
}

void CSplitterWnd::GetColumnInfo(int col, int& cxCur, int& cxMin) const
{
    cxCur = m_cols.at(static_cast<size_t>(col)).nCurSize;
    cxMin = m_cols.at(static_cast<size_t>(col)).nMinSize;
}

void CSplitterWnd::SetColumnInfo(int col, int cxIdeal, int cxMin)
{
    m_cols.at(static_cast<size_t>(col)).nIdealSize = cxIdeal;
    m_cols.at(static_cast<size_t>(col)).nMinSize = cxMin;
}

// Hands out nSize from first to last, nSize being what is still free. With 300 pixels, a gap of 7
// and a first ideal size of 100, the first pane gets 100, the gap leaves 193, and the last pane
// takes it all.
void CSplitterWnd::LayoutRowCol(std::vector<CRowColInfo>& info, int nSize, int nSizeSplitter)
{
    if (info.empty()) return;
    if (nSize < 0) nSize = 0;
    for (size_t i = 0; i + 1 < info.size(); ++i) {
        // This overwrites the stored ideal size, so the pane stays closed even when the window
        // grows, until a drag or a Set...Info call gives it a new size.
        if (info[i].nIdealSize < info[i].nMinSize) info[i].nIdealSize = 0;  // too small to show
        info[i].nCurSize = info[i].nIdealSize;
    }
    // The last pane asks for everything and is cut to the free room below; its ideal size is not
    // used.
    info.back().nCurSize = INT_MAX;
    for (size_t i = 0; i < info.size(); ++i) {
        CRowColInfo& pane = info[i];
        if (nSize == 0) {
            pane.nCurSize = 0;  // no room left
            continue;
        }
        if (i > 0 && nSize < pane.nMinSize) {
            // Below its minimum the pane goes; its room returns to the previous one.
            pane.nCurSize = 0;
            // The gap was already taken off nSize. With 115 pixels, a first pane of 100 and a gap
            // of 7, 8 are left; if the last pane needs 20, the first grows to 100 + 8 + 2 = 110
            // and 5 pixels of the bar stay visible.
            info[i - 1].nCurSize += nSize + 2 * kBorder;
            nSize = 0;
            continue;
        }
        if (nSize < pane.nCurSize) pane.nCurSize = nSize;
        nSize -= pane.nCurSize;
        if (i + 1 == info.size()) continue;
        if (nSize > nSizeSplitter) {
            nSize -= nSizeSplitter;  // room for the bar
        } else {
            pane.nCurSize += nSize;
            // The rest is too small for a bar and another pane, so this pane ends nSizeSplitter -
            // 2 before the edge. With 105 pixels, an ideal size of 100 and a gap of 7, it grows to
            // 105 and gives back 5, ending at 100.
            if (pane.nCurSize > nSizeSplitter - 2 * kBorder) pane.nCurSize -= nSizeSplitter - 2 * kBorder;
            nSize = 0;
        }
    }
}

CRect CSplitterWnd::GetInsideRect() const
{
    CRect inside;
    GetClientRect(&inside);
    inside.DeflateRect(m_cxBorder, m_cyBorder);
    if (m_bHasVScroll) inside.right -= ::GetSystemMetrics(SM_CXVSCROLL);
    if (m_bHasHScroll) inside.bottom -= ::GetSystemMetrics(SM_CYHSCROLL);
    return inside;
}

void CSplitterWnd::RecalcLayout()
{
    const CRect inside = GetInsideRect();
    LayoutRowCol(m_cols, inside.Width(), m_cxSplitterGap);
    LayoutRowCol(m_rows, inside.Height(), m_cySplitterGap);
    PlacePanes(inside);
    DrawAllSplitBars(nullptr);
}

void CSplitterWnd::PlacePanes(const CRect& inside)
{
    HDWP hDwp = ::BeginDeferWindowPos(GetRowCount() * GetColumnCount() + GetRowCount() + GetColumnCount() + 1);
    auto move = [this, &hDwp](HWND hWnd, const CRect& rect) {
        CRect now;
        ::GetWindowRect(hWnd, &now);
        ScreenToClient(&now);
        if (!(now == rect) && hDwp)
            hDwp = ::DeferWindowPos(hDwp, hWnd, nullptr, rect.left, rect.top, rect.Width(), rect.Height(),
                                    SWP_NOZORDER | SWP_NOACTIVATE);
    };
    // The shared scroll bars line up with their column or row, outside the inside rectangle.
    const int cxScroll = ::GetSystemMetrics(SM_CXVSCROLL), cyScroll = ::GetSystemMetrics(SM_CYHSCROLL);
    for (int col = 0, x = inside.left; m_bHasHScroll && col < GetColumnCount(); ++col) {
        const int cx = m_cols[static_cast<size_t>(col)].nCurSize;
        if (HWND hBar = ::GetDlgItem(m_hWnd, static_cast<int>(AFX_IDW_HSCROLL_FIRST) + col))
            move(hBar, CRect(x, inside.bottom, x + cx, inside.bottom + cyScroll));
        x += cx + m_cxSplitterGap;
    }
    for (int row = 0, y = inside.top; m_bHasVScroll && row < GetRowCount(); ++row) {
        const int cy = m_rows[static_cast<size_t>(row)].nCurSize;
        if (HWND hBar = ::GetDlgItem(m_hWnd, static_cast<int>(AFX_IDW_VSCROLL_FIRST) + row))
            move(hBar, CRect(inside.right, y, inside.right + cxScroll, y + cy));
        y += cy + m_cySplitterGap;
    }
    if (HWND hBox = ::GetDlgItem(m_hWnd, static_cast<int>(AFX_IDW_SIZE_BOX)))
        move(hBox, CRect(inside.right, inside.bottom, inside.right + cxScroll, inside.bottom + cyScroll));
    int y = inside.top;
    for (int row = 0; row < GetRowCount(); ++row) {
        const int cy = m_rows[static_cast<size_t>(row)].nCurSize;
        int x = inside.left;
        for (int col = 0; col < GetColumnCount(); ++col) {
            const int cx = m_cols[static_cast<size_t>(col)].nCurSize;
            if (HWND hPane = ::GetDlgItem(m_hWnd, IdFromRowCol(row, col))) {
                CRect cell(x, y, x + cx, y + cy);
                if ((::GetWindowLongA(hPane, GWL_EXSTYLE) & WS_EX_CLIENTEDGE) ||
                    dynamic_cast<CSplitterWnd*>(FromHandlePermanent(hPane)))
                    cell.InflateRect(kBorder, kBorder);
                move(hPane, cell);
            }
            x += cx + m_cxSplitterGap;
        }
        y += cy + m_cySplitterGap;
    }
    if (hDwp) ::EndDeferWindowPos(hDwp);
}

CRect CSplitterWnd::ColumnBarRect(int col) const
{
    const CRect inside = GetInsideRect();
    int x = inside.left;
    // Adds the columns up to this one and the gaps between them: widths 100 and 50 with a gap of 7
    // put bar 0 at left + 100 and bar 1 at left + 157.
    for (int c = 0; c <= col; ++c) x += m_cols[static_cast<size_t>(c)].nCurSize + (c < col ? m_cxSplitterGap : 0);
    return CRect(x, inside.top - m_cyBorderShare, x + m_cxSplitter, inside.bottom + m_cyBorderShare);
}

CRect CSplitterWnd::RowBarRect(int row) const
{
    const CRect inside = GetInsideRect();
    int y = inside.top;
    for (int r = 0; r <= row; ++r) y += m_rows[static_cast<size_t>(r)].nCurSize + (r < row ? m_cySplitterGap : 0);
    return CRect(inside.left - m_cxBorderShare, y, inside.right + m_cxBorderShare, y + m_cySplitter);
}

void CSplitterWnd::DrawAllSplitBars(CDC* pDC)
{
    for (int col = 0; col + 1 < GetColumnCount(); ++col) OnDrawSplitter(pDC, splitBar, ColumnBarRect(col));
    for (int row = 0; row + 1 < GetRowCount(); ++row) OnDrawSplitter(pDC, splitBar, RowBarRect(row));
}

void CSplitterWnd::OnDrawSplitter(CDC* pDC, ESplitType nType, const CRect& rect)
{
    if (!pDC) {
        InvalidateRect(&rect);
        return;
    }
    CRect r = rect;
    // Two one-pixel rings, matching the default border of 2; the inside is not filled.
    if (nType == splitBorder) {
        pDC->Draw3dRect(&r, ::GetSysColor(COLOR_BTNSHADOW), ::GetSysColor(COLOR_BTNHIGHLIGHT));
        r.DeflateRect(1, 1);
        pDC->Draw3dRect(&r, ::GetSysColor(COLOR_WINDOWFRAME), ::GetSysColor(COLOR_BTNFACE));
        return;
    }
    // A box gets two raised rings first, then shares the plain fill below with the bars.
    if (nType == splitBox) {
        pDC->Draw3dRect(&r, ::GetSysColor(COLOR_BTNFACE), ::GetSysColor(COLOR_WINDOWFRAME));
        r.DeflateRect(1, 1);
        pDC->Draw3dRect(&r, ::GetSysColor(COLOR_BTNHIGHLIGHT), ::GetSysColor(COLOR_BTNSHADOW));
        r.DeflateRect(1, 1);
    }
    pDC->FillSolidRect(&r, ::GetSysColor(COLOR_BTNFACE));
}

void CSplitterWnd::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    if (m_cxBorder > 0 || m_cyBorder > 0) OnDrawSplitter(&dc, splitBorder, client);
    DrawAllSplitBars(&dc);
}

void CSplitterWnd::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    // A minimized or empty window keeps its last layout instead of collapsing its panes.
    if (nType != SIZE_MINIMIZED && cx > 0 && cy > 0) RecalcLayout();
}

int CSplitterWnd::HitTest(CPoint pt) const
{
    int col = -1, row = -1;
    for (int c = 0; c + 1 < GetColumnCount() && col < 0; ++c) {
        if (ColumnBarRect(c).PtInRect(pt)) col = c;
    }
    for (int r = 0; r + 1 < GetRowCount() && row < 0; ++r) {
        if (RowBarRect(r).PtInRect(pt)) row = r;
    }
    // Crossings come first, since such a point lies in both bars. Row 1 and column 2 give 301 + 16
    // + 2 = 319.
    if (col >= 0 && row >= 0) return splitterIntersection1 + row * 16 + col;
    if (col >= 0) return vSplitterBar1 + col;
    if (row >= 0) return hSplitterBar1 + row;
    return noHit;
}

BOOL CSplitterWnd::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    // A pane passes this message up to its parent with its own window as pWnd; only the splitter's
    // own area gets a sizing cursor.
    if (nHitTest == HTCLIENT && pWnd == this) {
        CPoint pt;
        ::GetCursorPos(&pt);
        ScreenToClient(&pt);
        const int ht = HitTest(pt);
        // The code ranges rise from vertical bars to horizontal bars to crossings, so the tests
        // must run from the highest down; OnLButtonDown and TrackTo rely on the same order.
        LPCSTR cursor = ht >= splitterIntersection1 ? IDC_SIZEALL
                        : ht >= hSplitterBar1       ? IDC_SIZENS
                        : ht >= vSplitterBar1       ? IDC_SIZEWE
                                                    : nullptr;
        if (cursor) {
            ::SetCursor(::LoadCursorA(nullptr, cursor));
            return TRUE;
        }
    }
    return CWnd::OnSetCursor(pWnd, nHitTest, message);
}

void CSplitterWnd::OnLButtonDown(UINT, CPoint point)
{
    const int ht = HitTest(point);
    if (ht == noHit) return;
    m_htTrack = ht;
    // The grip's offset from the bar's own edge, so the bar does not jump to the pointer.
    CPoint origin = point;
    if (ht >= splitterIntersection1) {
        origin = CPoint(ColumnBarRect((ht - splitterIntersection1) % 16).left, RowBarRect((ht - splitterIntersection1) / 16).top);
    } else if (ht >= hSplitterBar1) {
        origin.y = RowBarRect(ht - hSplitterBar1).top;
    } else {
        origin.x = ColumnBarRect(ht - vSplitterBar1).left;
    }
    // A bar at x = 100 gripped at 103 gives an offset of 3, so a pointer at 153 later puts the bar
    // at 150. The axis that does not move gets 0.
    m_ptTrackOffset = CPoint(point.x - origin.x, point.y - origin.y);
    // Keeps the mouse messages coming while the pointer is over a pane or outside the window.
    SetCapture();
}

void CSplitterWnd::OnMouseMove(UINT, CPoint point)
{
    if (m_htTrack != noHit) TrackTo(point);
}

void CSplitterWnd::OnLButtonUp(UINT, CPoint point)
{
    if (m_htTrack == noHit) return;
    // The last move must come before m_htTrack is cleared, because TrackTo reads the dragged bar
    // from it.
    TrackTo(point);
    m_htTrack = noHit;
    ::ReleaseCapture();
}

void CSplitterWnd::TrackTo(CPoint pt)
{
    // The dragged bar's new place sets the ideal size of the column before it and/or the row above.
    const CRect inside = GetInsideRect();
    // Walks start to the near edge of the pane before the bar; the distance from there to pos is
    // the new size. With widths 100 and 50, a gap of 7 and start 2, bar 1 dragged to 189 gives 189
    // - 109 = 80. Below the minimum, or before the pane's start, the size becomes 0 and the pane
    // closes.
    auto resize = [](std::vector<CRowColInfo>& info, int index, int start, int gap, int pos) {
        for (int i = 0; i < index; ++i) start += info[static_cast<size_t>(i)].nCurSize + gap;
        CRowColInfo& pane = info[static_cast<size_t>(index)];
        pane.nIdealSize = pos - start < pane.nMinSize ? 0 : pos - start;
    };
    if (m_htTrack >= splitterIntersection1) {
        const int cell = m_htTrack - splitterIntersection1;
        resize(m_cols, cell % 16, inside.left, m_cxSplitterGap, pt.x - m_ptTrackOffset.x);
        resize(m_rows, cell / 16, inside.top, m_cySplitterGap, pt.y - m_ptTrackOffset.y);
    } else if (m_htTrack >= hSplitterBar1) {
        resize(m_rows, m_htTrack - hSplitterBar1, inside.top, m_cySplitterGap, pt.y - m_ptTrackOffset.y);
    } else {
        resize(m_cols, m_htTrack - vSplitterBar1, inside.left, m_cxSplitterGap, pt.x - m_ptTrackOffset.x);
    }
    RecalcLayout();
}
