#pragma once
// A static control shown as a clickable link: link colour, the hover colour while the mouse is
// over it (the control holds the capture meanwhile), a hand cursor and a tooltip; a click
// reaches the parent as the static's STN_CLICKED. Attach it to its window by subclassing (a
// dialog's control), so that it finds its text and font. User-interface thread only; the
// control owns its font and tooltip, not the cursors.
#include "platform/mfc/afxwin.h"

class CLinkStatic : public CStatic {
public:
    CLinkStatic() = default;

    // hover -1: the system's highlight colour.
    void SetColors(COLORREF crLink, COLORREF crVisited, COLORREF crHover = static_cast<COLORREF>(-1));
    // Null: the cursor is left as the window class has it.
    void SetHoverCursor(HCURSOR hCursor) { m_hCursor = hCursor; }
    HCURSOR GetHoverCursor() const { return m_hCursor; }
    bool IsHovering() const { return m_bHovering; }
    const CString& GetLinkText() const { return m_strLink; }
    const CToolTipCtrl& GetToolTip() const { return m_toolTip; }

    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    void PreSubclassWindow() override;
    // The system's hand, unless a cursor was set.
    void LoadHandCursor();
    void EndHover();

    HBRUSH CtlColor(CDC* pDC, UINT nCtlColor);
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnCaptureChanged(CWnd* pWnd);
    DECLARE_MESSAGE_MAP()

private:
    COLORREF m_crLink = RGB(0, 0, 0xEE);
    COLORREF m_crVisited = 0x8B1A55;
    COLORREF m_crHover = ::GetSysColor(COLOR_HIGHLIGHT);
    bool m_bHovering = false;
    CString m_strLink;
    CFont m_font;
    HCURSOR m_hCursor = nullptr;
    CToolTipCtrl m_toolTip;
};
