#pragma once
// A static splitter: panes in rows and columns (views or nested splitters) separated by bars
// that the user drags. A derived splitter changes the bar sizes (the m_c... members), draws the
// bars and the border in OnDrawSplitter, lays out in RecalcLayout, and fixes bars by answering
// noHit from HitTest. Created with WS_HSCROLL or WS_VSCROLL, the splitter has shared scroll bars:
// one under each column, one right of each row, and a size box where they meet.
#include <vector>

#include "platform/mfc/CWnd.h"

struct CCreateContext;

// Child ids of the shared scroll bars: the first column's or row's bar, and the size box.
constexpr UINT AFX_IDW_HSCROLL_FIRST = 0xEA00;
constexpr UINT AFX_IDW_VSCROLL_FIRST = 0xEA10;
constexpr UINT AFX_IDW_SIZE_BOX = 0xEA20;

class CSplitterWnd : public CWnd {
    DECLARE_DYNAMIC(CSplitterWnd)
public:
    enum ESplitType { splitBox, splitBar, splitIntersection, splitBorder };
    // HitTest results: a vertical bar after column c is vSplitterBar1 + c, a horizontal bar after
    // row r is hSplitterBar1 + r, their crossing splitterIntersection1 + r * 16 + c.
    enum { noHit = 0, vSplitterBar1 = 101, hSplitterBar1 = 201, splitterIntersection1 = 301 };

    CSplitterWnd() = default;

    BOOL CreateStatic(CWnd* pParentWnd, int nRows, int nCols, DWORD dwStyle = WS_CHILD | WS_VISIBLE,
                      UINT nID = 0xE900);
    virtual BOOL CreateView(int row, int col, CRuntimeClass* pViewClass, SIZE sizeInit, CCreateContext* pContext);

    int GetRowCount() const { return static_cast<int>(m_rows.size()); }
    int GetColumnCount() const { return static_cast<int>(m_cols.size()); }
    void GetRowInfo(int row, int& cyCur, int& cyMin) const;
    void SetRowInfo(int row, int cyIdeal, int cyMin);
    void GetColumnInfo(int col, int& cxCur, int& cxMin) const;
    void SetColumnInfo(int col, int cxIdeal, int cxMin);
    int IdFromRowCol(int row, int col) const { return 0xE900 + row * 16 + col; }
    CWnd* GetPane(int row, int col) const { return GetDlgItem(IdFromRowCol(row, col)); }

    virtual void RecalcLayout();
    // Without a DC only invalidates the rectangle.
    virtual void OnDrawSplitter(CDC* pDC, ESplitType nType, const CRect& rect);
    virtual int HitTest(CPoint pt) const;

protected:
    struct CRowColInfo {
        int nMinSize = 0;
        int nIdealSize = 0;
        int nCurSize = 0;
    };

    // Sizes of the rows or columns over nSize pixels with gaps of nSizeSplitter: every one but
    // the last at its ideal size, the last the rest; what does not fit gets 0.
    static void LayoutRowCol(std::vector<CRowColInfo>& info, int nSize, int nSizeSplitter);
    // The client area less the border and the shared scroll bars.
    CRect GetInsideRect() const;
    // Moves the shared scroll bars, then the panes to their cells, in one batch; panes with a
    // client edge and nested splitters get one pixel more on every side.
    void PlacePanes(const CRect& inside);
    void DrawAllSplitBars(CDC* pDC);
    // The bar after column c or row r.
    CRect ColumnBarRect(int col) const;
    CRect RowBarRect(int row) const;
    virtual void TrackTo(CPoint pt);

    int m_cxSplitter = 7, m_cySplitter = 7;          // bar sizes
    int m_cxSplitterGap = 7, m_cySplitterGap = 7;    // space between panes
    int m_cxBorder = 2, m_cyBorder = 2;              // frame around the panes
    int m_cxBorderShare = 0, m_cyBorderShare = 0;    // overlap of bars and border
    std::vector<CRowColInfo> m_rows, m_cols;
    bool m_bHasHScroll = false, m_bHasVScroll = false;  // shared scroll bars
    int m_htTrack = noHit;                           // the bar being dragged
    CPoint m_ptTrackOffset;                          // the grip's offset inside the bar

    void OnPaint();
    void OnSize(UINT nType, int cx, int cy);
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    DECLARE_MESSAGE_MAP()
};
