/*
 * Turns raw window messages into typed member calls. Each macro expands to one table entry with
 * its trailing comma, so it belongs between BEGIN_MESSAGE_MAP and END_MESSAGE_MAP, where ThisClass
 * is defined. FindMessageEntry picks the entry by message number, CallEntry runs its lambda, and
 * the lambda unpacks wParam and lParam for the member. The result starts at 0, so a handler that
 * returns nothing answers 0 unless its entry sets a.result afterwards, as the draw and measure
 * entries do.
 */
#pragma once
// The message-map entries of window messages (ON_WM_xxx): each calls the CWnd::OnXxx-shaped
// handler of the message with its arguments unpacked. Included by CWnd.h, which they need.
#include "platform/mfc/AfxMessageMap.h"

// Window-message entries. Each handler has the signature of the message's CWnd::OnXxx.
#define ON_WM_CREATE() AFX_MSG_ENTRY(WM_CREATE, a.result = p->OnCreate(reinterpret_cast<LPCREATESTRUCTA>(a.lParam)))
#define ON_WM_DESTROY() AFX_MSG_ENTRY(WM_DESTROY, p->OnDestroy())
// With a handler in place the window stays open unless the handler destroys it or passes the
// message on to the default procedure.
#define ON_WM_CLOSE() AFX_MSG_ENTRY(WM_CLOSE, p->OnClose())
// The handler has to validate the update region, normally through BeginPaint; otherwise Windows
// keeps sending WM_PAINT.
#define ON_WM_PAINT() AFX_MSG_ENTRY(WM_PAINT, p->OnPaint())
// A nonzero result tells Windows the background is done; with 0 it stays marked for erasing.
#define ON_WM_ERASEBKGND() \
    AFX_MSG_ENTRY(WM_ERASEBKGND, a.result = p->OnEraseBkgnd(CDC::FromHandle(reinterpret_cast<HDC>(a.wParam))))
#define ON_WM_TIMER() AFX_MSG_ENTRY(WM_TIMER, p->OnTimer(static_cast<UINT_PTR>(a.wParam)))
#define ON_WM_SIZE() \
    AFX_MSG_ENTRY(WM_SIZE, p->OnSize(static_cast<UINT>(a.wParam), static_cast<short>(LOWORD(a.lParam)), \
                                     static_cast<short>(HIWORD(a.lParam))))
// The casts to short keep the sign: a window 10 pixels left of the primary monitor has the low
// word 0xFFF6, which becomes -10 and not 65526.
#define ON_WM_MOVE() \
    AFX_MSG_ENTRY(WM_MOVE, p->OnMove(static_cast<short>(LOWORD(a.lParam)), static_cast<short>(HIWORD(a.lParam))))
#define ON_WM_SHOWWINDOW() \
    AFX_MSG_ENTRY(WM_SHOWWINDOW, p->OnShowWindow(static_cast<BOOL>(a.wParam), static_cast<UINT>(a.lParam)))
// The handler gets the system's own structure, so what it writes there changes the coming move or
// resize.
#define ON_WM_WINDOWPOSCHANGING() \
    AFX_MSG_ENTRY(WM_WINDOWPOSCHANGING, p->OnWindowPosChanging(reinterpret_cast<WINDOWPOS*>(a.lParam)))
// DefWindowProc sends WM_SIZE and WM_MOVE from this message, so a handler that does not pass it on
// stops both.
#define ON_WM_WINDOWPOSCHANGED() \
    AFX_MSG_ENTRY(WM_WINDOWPOSCHANGED, p->OnWindowPosChanged(reinterpret_cast<WINDOWPOS*>(a.lParam)))
#define ON_WM_GETMINMAXINFO() \
    AFX_MSG_ENTRY(WM_GETMINMAXINFO, p->OnGetMinMaxInfo(reinterpret_cast<MINMAXINFO*>(a.lParam)))
// Shared form of the mouse entries: wParam holds the button and modifier flags (MK_xxx), lParam
// the position in client coordinates.
#define AFX_MOUSE_ENTRY(message, memberFxn) \
    AFX_MSG_ENTRY(message, p->memberFxn(static_cast<UINT>(a.wParam), CPoint(a.lParam)))
#define ON_WM_MOUSEMOVE() AFX_MOUSE_ENTRY(WM_MOUSEMOVE, OnMouseMove)
#define ON_WM_LBUTTONDOWN() AFX_MOUSE_ENTRY(WM_LBUTTONDOWN, OnLButtonDown)
#define ON_WM_LBUTTONUP() AFX_MOUSE_ENTRY(WM_LBUTTONUP, OnLButtonUp)
// Arrives in place of the second WM_LBUTTONDOWN, and only for window classes with CS_DBLCLKS.
#define ON_WM_LBUTTONDBLCLK() AFX_MOUSE_ENTRY(WM_LBUTTONDBLCLK, OnLButtonDblClk)
#define ON_WM_RBUTTONDOWN() AFX_MOUSE_ENTRY(WM_RBUTTONDOWN, OnRButtonDown)
#define ON_WM_RBUTTONUP() AFX_MOUSE_ENTRY(WM_RBUTTONUP, OnRButtonUp)
// Windows sends this only after a TrackMouseEvent request, which has to be repeated after each
// notice.
#define ON_WM_MOUSELEAVE() AFX_MSG_ENTRY(WM_MOUSELEAVE, p->OnMouseLeave())
#define ON_WM_GETDLGCODE() AFX_MSG_ENTRY(WM_GETDLGCODE, a.result = p->OnGetDlgCode())
#define ON_WM_ENABLE() AFX_MSG_ENTRY(WM_ENABLE, p->OnEnable(static_cast<BOOL>(a.wParam)))
#define ON_WM_CANCELMODE() AFX_MSG_ENTRY(WM_CANCELMODE, p->OnCancelMode())
#define ON_WM_SYSCOLORCHANGE() AFX_MSG_ENTRY(WM_SYSCOLORCHANGE, p->OnSysColorChange())
#define ON_WM_CAPTURECHANGED() \
    AFX_MSG_ENTRY(WM_CAPTURECHANGED, p->OnCaptureChanged(CWnd::FromHandle(reinterpret_cast<HWND>(a.lParam))))
#define ON_WM_MOUSEACTIVATE() \
    AFX_MSG_ENTRY(WM_MOUSEACTIVATE, a.result = p->OnMouseActivate(CWnd::FromHandle(reinterpret_cast<HWND>(a.wParam)), \
                                                                  LOWORD(a.lParam), HIWORD(a.lParam)))
#define ON_WM_SETCURSOR() \
    AFX_MSG_ENTRY(WM_SETCURSOR, a.result = p->OnSetCursor(CWnd::FromHandle(reinterpret_cast<HWND>(a.wParam)), \
                                                          LOWORD(a.lParam), HIWORD(a.lParam)))
#define ON_WM_SETFOCUS() AFX_MSG_ENTRY(WM_SETFOCUS, p->OnSetFocus(CWnd::FromHandle(reinterpret_cast<HWND>(a.wParam))))
// The window passed here is the one gaining the focus; in WM_SETFOCUS it is the one losing it.
#define ON_WM_KILLFOCUS() AFX_MSG_ENTRY(WM_KILLFOCUS, p->OnKillFocus(CWnd::FromHandle(reinterpret_cast<HWND>(a.wParam))))
// The low word is the repeat count, the high word the scan code and key flags: lParam 0x001E0001
// gives count 1 and flags 0x1E.
#define AFX_KEY_ENTRY(message, memberFxn) \
    AFX_MSG_ENTRY(message, p->memberFxn(static_cast<UINT>(a.wParam), LOWORD(a.lParam), HIWORD(a.lParam)))
#define ON_WM_KEYDOWN() AFX_KEY_ENTRY(WM_KEYDOWN, OnKeyDown)
#define ON_WM_CHAR() AFX_KEY_ENTRY(WM_CHAR, OnChar)
#define ON_WM_ACTIVATE() \
    AFX_MSG_ENTRY(WM_ACTIVATE, p->OnActivate(LOWORD(a.wParam), CWnd::FromHandle(reinterpret_cast<HWND>(a.lParam)), \
                                             HIWORD(a.wParam)))
#define ON_WM_CONTEXTMENU() \
    AFX_MSG_ENTRY(WM_CONTEXTMENU, p->OnContextMenu(CWnd::FromHandle(reinterpret_cast<HWND>(a.wParam)), CPoint(a.lParam)))
// Windows uses the low four bits of wParam itself, so handlers compare nID & 0xFFF0: 0xF012 masks
// to SC_MOVE (0xF010).
#define ON_WM_SYSCOMMAND() AFX_MSG_ENTRY(WM_SYSCOMMAND, p->OnSysCommand(static_cast<UINT>(a.wParam), a.lParam))
#define ON_WM_INITMENUPOPUP() \
    AFX_MSG_ENTRY(WM_INITMENUPOPUP, p->OnInitMenuPopup(CMenu::FromHandle(reinterpret_cast<HMENU>(a.wParam)), \
                                                       LOWORD(a.lParam), HIWORD(a.lParam)))
// The structure and its data are valid only during the call; a handler that needs them later must
// copy them.
#define ON_WM_COPYDATA() \
    AFX_MSG_ENTRY(WM_COPYDATA, a.result = p->OnCopyData(CWnd::FromHandle(reinterpret_cast<HWND>(a.wParam)), \
                                                        reinterpret_cast<COPYDATASTRUCT*>(a.lParam)))
// The point is in screen coordinates, unlike that of the client mouse messages.
#define ON_WM_NCHITTEST() AFX_MSG_ENTRY(WM_NCHITTEST, a.result = p->OnNcHitTest(CPoint(a.lParam)))
#define ON_WM_DRAWITEM() \
    AFX_MSG_ENTRY(WM_DRAWITEM, p->OnDrawItem(static_cast<int>(a.wParam), reinterpret_cast<LPDRAWITEMSTRUCT>(a.lParam)); \
                  a.result = TRUE)
#define ON_WM_MEASUREITEM() \
    AFX_MSG_ENTRY(WM_MEASUREITEM, p->OnMeasureItem(static_cast<int>(a.wParam), \
                                                   reinterpret_cast<LPMEASUREITEMSTRUCT>(a.lParam)); \
                  a.result = TRUE)
// HBRUSH OnCtlColor(CDC*, CWnd*, UINT nCtlColor) for every WM_CTLCOLORxxx
#define ON_WM_CTLCOLOR() \
    AFX_MSG_ENTRY(WM_CTLCOLOR, a.result = reinterpret_cast<LRESULT>(p->OnCtlColor( \
                                   CDC::FromHandle(reinterpret_cast<HDC>(a.wParam)), \
                                   CWnd::FromHandle(reinterpret_cast<HWND>(a.lParam)), a.id)))
// Reflected to the control: void DrawItem(LPDRAWITEMSTRUCT), void MeasureItem(LPMEASUREITEMSTRUCT),
// HBRUSH CtlColor(CDC*, UINT nCtlColor) (a null brush leaves the message to the parent).
#define ON_WM_DRAWITEM_REFLECT() \
    AFX_MSG_ENTRY(WM_REFLECT_BASE + WM_DRAWITEM, p->DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(a.lParam)); a.result = TRUE)
// Adding WM_REFLECT_BASE gives the control's own entry a separate key (0xBC00 + 0x2C = 0xBC2C), so
// it cannot match a WM_MEASUREITEM that the same window gets as a parent.
#define ON_WM_MEASUREITEM_REFLECT() \
    AFX_MSG_ENTRY(WM_REFLECT_BASE + WM_MEASUREITEM, p->MeasureItem(reinterpret_cast<LPMEASUREITEMSTRUCT>(a.lParam)); \
                  a.result = TRUE)
#define ON_WM_CTLCOLOR_REFLECT() \
    AFX_MSG_ENTRY(WM_REFLECT_BASE + WM_CTLCOLOR, a.result = reinterpret_cast<LRESULT>( \
                                                     p->CtlColor(CDC::FromHandle(reinterpret_cast<HDC>(a.wParam)), a.id)))
