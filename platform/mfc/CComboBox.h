/*
 * Wraps the COMBOBOX control: apart from Create and GetLBText, the plain members each send one
 * CB_xxx message and cast the answer. The window must exist first, and failures come back as
 * CB_ERR (-1).
 */
#pragma once
// A combo box; an owner-drawn one draws and measures its items in DrawItem and MeasureItem.
#include "platform/mfc/CWnd.h"

class CComboBox : public CWnd {
public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
    { return CWnd::Create("COMBOBOX", nullptr, dwStyle, rect, pParentWnd, nID); }
    int GetCount() const { return static_cast<int>(SendMessage(CB_GETCOUNT)); }
    int GetCurSel() const { return static_cast<int>(SendMessage(CB_GETCURSEL)); }
    // -1 clears the selection, and the control then answers CB_ERR although nothing failed.
    int SetCurSel(int nSelect) const { return static_cast<int>(SendMessage(CB_SETCURSEL, static_cast<WPARAM>(nSelect))); }
    int AddString(LPCSTR lpszString) const
    { return static_cast<int>(SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(lpszString))); }
    // Index -1 appends. Unlike AddString, this does not sort, even with CBS_SORT.
    int InsertString(int nIndex, LPCSTR lpszString) const
    { return static_cast<int>(SendMessage(CB_INSERTSTRING, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(lpszString))); }
    // Returns the number of items left; the items behind the deleted one move down by one index.
    int DeleteString(UINT nIndex) const { return static_cast<int>(SendMessage(CB_DELETESTRING, nIndex)); }
    void ResetContent() const { SendMessage(CB_RESETCONTENT); }
    int GetLBTextLen(int nIndex) const { return static_cast<int>(SendMessage(CB_GETLBTEXTLEN, static_cast<WPARAM>(nIndex))); }
    void GetLBText(int nIndex, CString& rString) const;
    // The search starts after nIndexStart and wraps round; -1 searches from the top. Case is
    // ignored.
    int FindStringExact(int nIndexStart, LPCSTR lpszFind) const
    { return static_cast<int>(SendMessage(CB_FINDSTRINGEXACT, static_cast<WPARAM>(nIndexStart), reinterpret_cast<LPARAM>(lpszFind))); }
    int SetItemData(int nIndex, DWORD_PTR dwItemData) const
    { return static_cast<int>(SendMessage(CB_SETITEMDATA, static_cast<WPARAM>(nIndex), static_cast<LPARAM>(dwItemData))); }
    // A stored value of -1 looks the same as CB_ERR.
    DWORD_PTR GetItemData(int nIndex) const { return static_cast<DWORD_PTR>(SendMessage(CB_GETITEMDATA, static_cast<WPARAM>(nIndex))); }
    BOOL LimitText(int nMaxChars) const { return static_cast<BOOL>(SendMessage(CB_LIMITTEXT, static_cast<WPARAM>(nMaxChars))); }
    // Index -1 sets the height of the selection field, not of a list item.
    int SetItemHeight(int nIndex, UINT cyItemHeight) const
    { return static_cast<int>(SendMessage(CB_SETITEMHEIGHT, static_cast<WPARAM>(nIndex), cyItemHeight)); }
    int GetItemHeight(int nIndex) const { return static_cast<int>(SendMessage(CB_GETITEMHEIGHT, static_cast<WPARAM>(nIndex))); }
    virtual void DrawItem(LPDRAWITEMSTRUCT) {}
    // Without an override the structure keeps the sizes it came with.
    virtual void MeasureItem(LPMEASUREITEMSTRUCT) {}

protected:
    DECLARE_MESSAGE_MAP()
};
