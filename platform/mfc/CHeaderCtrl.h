/*
 * Wraps the header control's messages in typed calls, and offers DrawItem as the place where a
 * derived class paints its items.
 */
#pragma once
// The header of a list control; an owner-drawn one (HDF_OWNERDRAW items) draws in DrawItem.
#include <windows.h>
#include <commctrl.h>

#include "platform/mfc/CWnd.h"

class CHeaderCtrl : public CWnd {
public:
    int GetItemCount() const { return static_cast<int>(SendMessage(HDM_GETITEMCOUNT)); }
    // The caller sets the mask in pHeaderItem first, as it tells the control which fields to fill.
    BOOL GetItem(int nPos, HDITEMA* pHeaderItem) const
    { return static_cast<BOOL>(SendMessage(HDM_GETITEMA, static_cast<WPARAM>(nPos), reinterpret_cast<LPARAM>(pHeaderItem))); }
    BOOL SetItem(int nPos, HDITEMA* pHeaderItem) const
    { return static_cast<BOOL>(SendMessage(HDM_SETITEMA, static_cast<WPARAM>(nPos), reinterpret_cast<LPARAM>(pHeaderItem))); }
    BOOL GetItemRect(int nIndex, LPRECT lpRect) const
    { return static_cast<BOOL>(SendMessage(HDM_GETITEMRECT, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(lpRect))); }
    // Draws nothing here, so owner-drawn items need an override.
    virtual void DrawItem(LPDRAWITEMSTRUCT) {}

protected:
    DECLARE_MESSAGE_MAP()
};
