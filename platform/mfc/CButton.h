/*
 * Wraps the BUTTON control: most members send one BM_xxx message and cast the answer, so the
 * window must exist before they are called.
 */
#pragma once
// A button control; an owner-drawn one (BS_OWNERDRAW) draws itself in DrawItem.
#include "platform/mfc/CWnd.h"

class CButton : public CWnd {
public:
    BOOL Create(LPCSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
    { return CWnd::Create("BUTTON", lpszCaption, dwStyle, rect, pParentWnd, nID); }
    int GetCheck() const { return static_cast<int>(SendMessage(BM_GETCHECK)); }
    void SetCheck(int nCheck) const { SendMessage(BM_SETCHECK, static_cast<WPARAM>(nCheck)); }
    UINT GetState() const { return static_cast<UINT>(SendMessage(BM_GETSTATE)); }
    void SetState(BOOL bHighlight) const { SendMessage(BM_SETSTATE, bHighlight); }
    // The low byte holds the button's own style bits: 0x4000000B (WS_CHILD with BS_OWNERDRAW)
    // gives 0x0B.
    UINT GetButtonStyle() const { return GetStyle() & 0xFF; }
    void SetButtonStyle(UINT nStyle, BOOL bRedraw = TRUE) const { SendMessage(BM_SETSTYLE, nStyle, bRedraw); }
    // Returns the previous icon. The button destroys neither, so the caller keeps ownership of
    // both.
    HICON SetIcon(HICON hIcon) const
    { return reinterpret_cast<HICON>(SendMessage(BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(hIcon))); }
    HBITMAP SetBitmap(HBITMAP hBitmap) const
    { return reinterpret_cast<HBITMAP>(SendMessage(BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(hBitmap))); }
    // Does nothing by default, so an owner-drawn button without an override stays blank.
    virtual void DrawItem(LPDRAWITEMSTRUCT) {}

protected:
    DECLARE_MESSAGE_MAP()
};
