/*
 * Wraps the system tooltip control; adding a tool and changing its text both describe it through
 * ToolInfo, so the same window and id lead to the same tool.
 */
#include "platform/mfc/CToolTipCtrl.h"

BOOL CToolTipCtrl::Create(CWnd* pParentWnd, DWORD dwStyle)
{
    return CreateEx(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_NOPREFIX | dwStyle, CW_USEDEFAULT,
                    CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, pParentWnd ? pParentWnd->m_hWnd : nullptr, nullptr);
}

TOOLINFOA CToolTipCtrl::ToolInfo(CWnd* pWnd, UINT_PTR nIDTool, LPCSTR lpszText) const
{
    TOOLINFOA ti = {};
    ti.cbSize = TTTOOLINFOA_V1_SIZE;  // understood by every version of the control
    ti.hwnd = pWnd->m_hWnd;
    ti.uId = nIDTool ? nIDTool : reinterpret_cast<UINT_PTR>(pWnd->m_hWnd);
    // With id 0 the window handle is the id, and TTF_SUBCLASS lets the control watch that window's
    // mouse messages itself. Tools with an id lack the flag and depend on RelayEvent.
    ti.uFlags = nIDTool ? 0 : TTF_IDISHWND | TTF_SUBCLASS;
    ti.lpszText = const_cast<LPSTR>(lpszText);
    return ti;
}

BOOL CToolTipCtrl::AddTool(CWnd* pWnd, LPCSTR lpszText, LPCRECT lpRectTool, UINT_PTR nIDTool) const
{
    TOOLINFOA ti = ToolInfo(pWnd, nIDTool, lpszText ? lpszText : LPSTR_TEXTCALLBACKA);
    if (lpRectTool) ti.rect = *lpRectTool;
    return static_cast<BOOL>(SendMessage(TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&ti)));
}

void CToolTipCtrl::UpdateTipText(LPCSTR lpszText, CWnd* pWnd, UINT_PTR nIDTool) const
{
    TOOLINFOA ti = ToolInfo(pWnd, nIDTool, lpszText);
    SendMessage(TTM_UPDATETIPTEXTA, 0, reinterpret_cast<LPARAM>(&ti));
}
