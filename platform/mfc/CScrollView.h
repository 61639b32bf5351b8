#pragma once
// A view whose content may be larger than its window: scroll bars appear when the window is
// smaller than the total size (none when the total size is zero, as for panes that never scroll).
#include "platform/mfc/CView.h"

class CScrollView : public CView {
    DECLARE_DYNAMIC(CScrollView)
public:
    static const SIZE sizeDefault;  // a tenth (page) and a hundredth (line) of the total
    void SetScrollSizes(int nMapMode, SIZE sizeTotal, const SIZE& sizePage = sizeDefault,
                        const SIZE& sizeLine = sizeDefault);
    CSize GetTotalSize() const { return m_totalLog; }
    CPoint GetScrollPosition() const;

protected:
    int m_nMapMode = MM_TEXT;
    CSize m_totalLog, m_pageDev, m_lineDev;

    void UpdateBars();
    void ScrollBy(int nBar, UINT nSBCode, int nTrackPos);
    void OnSize(UINT nType, int cx, int cy);
    void OnHScroll(UINT nSBCode, UINT nPos, CWnd* pScrollBar);
    void OnVScroll(UINT nSBCode, UINT nPos, CWnd* pScrollBar);
    DECLARE_MESSAGE_MAP()
};
