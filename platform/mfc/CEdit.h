/*
 * Creates a system EDIT control and turns the other calls into edit messages.
 */
#pragma once
// An edit control.
#include "platform/mfc/CWnd.h"

class CEdit : public CWnd {
public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
    { return CWnd::Create("EDIT", nullptr, dwStyle, rect, pParentWnd, nID); }
    void SetLimitText(UINT nMax) const { SendMessage(EM_LIMITTEXT, nMax); }
    // Zero means the control's largest limit, not an empty field.
    void LimitText(int nChars = 0) const { SendMessage(EM_LIMITTEXT, static_cast<WPARAM>(nChars)); }
    // The end is one past the selection: the first three characters give 0 and 3.
    void GetSel(int& nStartChar, int& nEndChar) const
    { SendMessage(EM_GETSEL, reinterpret_cast<WPARAM>(&nStartChar), reinterpret_cast<LPARAM>(&nEndChar)); }
    // 0 and -1 select all the text; a start of -1 removes the selection.
    void SetSel(int nStartChar, int nEndChar, BOOL bNoScroll = FALSE) const
    {
        SendMessage(EM_SETSEL, static_cast<WPARAM>(nStartChar), nEndChar);
        if (!bNoScroll) SendMessage(EM_SCROLLCARET);
    }
    void ReplaceSel(LPCSTR lpszNewText, BOOL bCanUndo = FALSE) const
    { SendMessage(EM_REPLACESEL, bCanUndo, reinterpret_cast<LPARAM>(lpszNewText)); }
    BOOL SetReadOnly(BOOL bReadOnly = TRUE) const { return static_cast<BOOL>(SendMessage(EM_SETREADONLY, bReadOnly)); }
    int GetLineCount() const { return static_cast<int>(SendMessage(EM_GETLINECOUNT)); }
    // The message takes characters first, so the arguments swap places.
    void LineScroll(int nLines, int nChars = 0) const { SendMessage(EM_LINESCROLL, static_cast<WPARAM>(nChars), nLines); }
};
