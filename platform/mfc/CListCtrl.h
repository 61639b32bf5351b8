/*
 * Wraps the list-view window so that callers use typed methods in place of messages. Short calls
 * are sent inline, while those that fill an item or column structure are in the source file. The
 * control itself holds the rows, texts and states; this class adds no fields, so its methods can
 * be const even where they change the control.
 */
#pragma once
// A list-view control.
#include <windows.h>
#include <commctrl.h>

#include "platform/mfc/CHeaderCtrl.h"
#include "platform/mfc/CImageList.h"
#include "platform/mfc/CWnd.h"

class CListCtrl : public CWnd {
public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
    { return CWnd::Create(WC_LISTVIEWA, nullptr, dwStyle, rect, pParentWnd, nID); }

    int InsertColumn(int nCol, LPCSTR lpszColumnHeading, int nFormat = LVCFMT_LEFT, int nWidth = -1, int nSubItem = -1) const;
    BOOL DeleteColumn(int nCol) const { return static_cast<BOOL>(SendMessage(LVM_DELETECOLUMN, static_cast<WPARAM>(nCol))); }
    int GetColumnWidth(int nCol) const { return static_cast<int>(SendMessage(LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(nCol))); }
    // Only the low 16 bits of cx are sent; LVSCW_AUTOSIZE (-1) travels as 0xFFFF.
    BOOL SetColumnWidth(int nCol, int cx) const
    { return static_cast<BOOL>(SendMessage(LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(nCol), MAKELPARAM(cx, 0))); }

    int GetItemCount() const { return static_cast<int>(SendMessage(LVM_GETITEMCOUNT)); }
    int InsertItem(int nItem, LPCSTR lpszItem, int nImage = -1) const;
    // Later rows move up by one, so delete several by index from the last to the first.
    BOOL DeleteItem(int nItem) const { return static_cast<BOOL>(SendMessage(LVM_DELETEITEM, static_cast<WPARAM>(nItem))); }
    BOOL DeleteAllItems() const { return static_cast<BOOL>(SendMessage(LVM_DELETEALLITEMS)); }
    BOOL SetItemText(int nItem, int nSubItem, LPCSTR lpszText) const;
    CString GetItemText(int nItem, int nSubItem) const;
    BOOL SetItemData(int nItem, DWORD_PTR dwData) const;
    DWORD_PTR GetItemData(int nItem) const;
    BOOL SetItemState(int nItem, UINT nState, UINT nMask) const;
    // Bits outside nMask are not reported.
    UINT GetItemState(int nItem, UINT nMask) const
    { return static_cast<UINT>(SendMessage(LVM_GETITEMSTATE, static_cast<WPARAM>(nItem), nMask)); }
    // The search begins after nItem and leaves it out; start with -1 to include row 0, and stop
    // when -1 comes back.
    int GetNextItem(int nItem, int nFlags) const
    { return static_cast<int>(SendMessage(LVM_GETNEXTITEM, static_cast<WPARAM>(nItem), MAKELPARAM(nFlags, 0))); }
    BOOL GetItemRect(int nItem, LPRECT lpRect, UINT nCode) const;
    // The caller fills in pt in client coordinates; the control writes the flags and the row, and
    // returns -1 when no row is hit.
    int HitTest(LVHITTESTINFO* pHitTestInfo) const
    { return static_cast<int>(SendMessage(LVM_HITTEST, 0, reinterpret_cast<LPARAM>(pHitTestInfo))); }
    int SubItemHitTest(LVHITTESTINFO* pInfo) const
    { return static_cast<int>(SendMessage(LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(pInfo))); }
    BOOL EnsureVisible(int nItem, BOOL bPartialOK) const
    { return static_cast<BOOL>(SendMessage(LVM_ENSUREVISIBLE, static_cast<WPARAM>(nItem), bPartialOK)); }
    // The callback receives the two rows' item data, as set by SetItemData, not their indexes;
    // dwData comes as its third argument.
    BOOL SortItems(PFNLVCOMPARE pfnCompare, DWORD_PTR dwData) const
    { return static_cast<BOOL>(SendMessage(LVM_SORTITEMS, dwData, reinterpret_cast<LPARAM>(pfnCompare))); }

    // The zero mask in wParam replaces all extended styles at once. To add one, combine it with
    // GetExtendedStyle first; the old styles are returned.
    DWORD SetExtendedStyle(DWORD dwNewStyle) const
    { return static_cast<DWORD>(SendMessage(LVM_SETEXTENDEDLISTVIEWSTYLE, 0, static_cast<LPARAM>(dwNewStyle))); }
    DWORD GetExtendedStyle() const { return static_cast<DWORD>(SendMessage(LVM_GETEXTENDEDLISTVIEWSTYLE)); }
    BOOL SetBkColor(COLORREF cr) const { return static_cast<BOOL>(SendMessage(LVM_SETBKCOLOR, 0, static_cast<LPARAM>(cr))); }
    BOOL SetTextBkColor(COLORREF cr) const { return static_cast<BOOL>(SendMessage(LVM_SETTEXTBKCOLOR, 0, static_cast<LPARAM>(cr))); }
    BOOL SetTextColor(COLORREF cr) const { return static_cast<BOOL>(SendMessage(LVM_SETTEXTCOLOR, 0, static_cast<LPARAM>(cr))); }
    CImageList* SetImageList(CImageList* pImageList, int nImageListType) const;
    CHeaderCtrl* GetHeaderCtrl() const
    { return static_cast<CHeaderCtrl*>(FromHandle(reinterpret_cast<HWND>(SendMessage(LVM_GETHEADER)))); }
    // Draws nothing by default; a list created with LVS_OWNERDRAWFIXED needs an override to show
    // its rows.
    virtual void DrawItem(LPDRAWITEMSTRUCT) {}

protected:
    DECLARE_MESSAGE_MAP()
};
