/*
 * Shows a static control in a link or a hover colour, chosen by m_bHovering. The first mouse move
 * sets the flag, repaints and takes the capture; a later move outside the client area releases it.
 * The release comes back as a capture change, and there the flag is cleared and the link colour
 * restored. Font and tooltip are set up when the window is attached.
 */
#include "controls/CLinkStatic.h"

BEGIN_MESSAGE_MAP(CLinkStatic, CStatic)
    ON_WM_CTLCOLOR_REFLECT()
    ON_WM_SETCURSOR()
    ON_WM_MOUSEMOVE()
    ON_WM_CAPTURECHANGED()
END_MESSAGE_MAP()

void CLinkStatic::SetColors(COLORREF crLink, COLORREF crVisited, COLORREF crHover)
{
    m_crLink = crLink;
    m_crVisited = crVisited;
    m_crHover = crHover == static_cast<COLORREF>(-1) ? ::GetSysColor(COLOR_HIGHLIGHT) : crHover;
    if (IsWindow()) Invalidate();
}

void CLinkStatic::PreSubclassWindow()
{
    // Without SS_NOTIFY a static control reports no clicks to its parent and lets the mouse
    // through to the window beneath.
    ModifyStyle(0, SS_NOTIFY);
    if (m_strLink.IsEmpty()) GetWindowText(m_strLink);
    LOGFONTA lf = {};
    // The control's own font is the model for m_font; the stock GUI font stands in when none is
    // set.
    if (CFont* pFont = GetFont()) pFont->GetLogFont(&lf);
    else ::GetObjectA(::GetStockObject(DEFAULT_GUI_FONT), sizeof lf, &lf);
    lf.lfUnderline = FALSE;
    m_font.DeleteObject();
    m_font.CreateFontIndirect(&lf);
    SetFont(&m_font, FALSE);
    LoadHandCursor();
    if (!m_toolTip.IsWindow() && m_toolTip.Create(this)) {
        CRect client;
        GetClientRect(&client);
        m_toolTip.AddTool(this, m_strLink, &client, 1);
    }
    CStatic::PreSubclassWindow();
}

void CLinkStatic::LoadHandCursor()
{
    if (!m_hCursor) m_hCursor = ::LoadCursorA(nullptr, IDC_HAND);
}

BOOL CLinkStatic::PreTranslateMessage(MSG* pMsg)
{
    // The tooltip learns of mouse movement from the messages relayed here.
    if (m_toolTip.IsWindow()) m_toolTip.RelayEvent(pMsg);
    return CStatic::PreTranslateMessage(pMsg);
}

HBRUSH CLinkStatic::CtlColor(CDC* pDC, UINT)
{
    pDC->SetTextColor(m_bHovering ? m_crHover : m_crLink);
    pDC->SetBkMode(TRANSPARENT);
    // A non-null brush tells the framework that the colours are settled here; the hollow one
    // leaves the background as it is under the text.
    return static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH));
}

BOOL CLinkStatic::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    if (!m_hCursor) return CStatic::OnSetCursor(pWnd, nHitTest, message);
    ::SetCursor(m_hCursor);
    return TRUE;
}

void CLinkStatic::OnMouseMove(UINT nFlags, CPoint point)
{
    CStatic::OnMouseMove(nFlags, point);
    if (!m_bHovering) {
        m_bHovering = true;
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        SetCapture();
        return;
    }
    CRect client;
    GetClientRect(&client);
    if (!client.PtInRect(point)) ::ReleaseCapture();  // ends the hover through the capture change
}

// Whoever takes the mouse away (the point left the link, a menu, a dialog, another window's
// capture) ends the hover, so the link never stays in its hover colour without the mouse.
void CLinkStatic::OnCaptureChanged(CWnd* pWnd)
{
    EndHover();
    CStatic::OnCaptureChanged(pWnd);
}

void CLinkStatic::EndHover()
{
    // A capture change can also arrive when no hover is on, and then nothing is repainted.
    if (!m_bHovering) return;
    m_bHovering = false;
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}
