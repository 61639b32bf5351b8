#pragma once
// A rich edit control. Create makes a Rich Edit 2.0 control ("RichEdit20A"; the program loads
// RICHED20.DLL first); a control of a dialog template may be of any rich edit class.
#include <windows.h>
#include <richedit.h>
#include <richole.h>

#include "platform/mfc/CWnd.h"

// Loads the Rich Edit 1.0 library (its window class "RICHEDIT") once for the program; FALSE when
// it cannot be loaded.
BOOL AfxInitRichEdit();

class CRichEditCtrl : public CWnd {
public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
    { return CWnd::Create(RICHEDIT_CLASSA, nullptr, dwStyle, rect, pParentWnd, nID); }

    BOOL SetReadOnly(BOOL bReadOnly = TRUE) const { return static_cast<BOOL>(SendMessage(EM_SETREADONLY, bReadOnly)); }
    void SetSel(long nStartChar, long nEndChar) const;
    void GetSel(long& nStartChar, long& nEndChar) const;
    void SetSel(CHARRANGE& cr) const { SendMessage(EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&cr)); }
    void GetSel(CHARRANGE& cr) const { SendMessage(EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&cr)); }
    void ReplaceSel(LPCSTR lpszNewText, BOOL bCanUndo = FALSE) const
    { SendMessage(EM_REPLACESEL, bCanUndo, reinterpret_cast<LPARAM>(lpszNewText)); }
    CString GetSelText() const;
    long GetTextLength() const { return static_cast<long>(SendMessage(WM_GETTEXTLENGTH)); }
    // GTL_ flags; GTL_NUMCHARS gives the end's character position.
    long GetTextLengthEx(DWORD dwFlags, UINT nCodePage = CP_ACP) const
    {
        GETTEXTLENGTHEX length = {dwFlags, nCodePage};
        return static_cast<long>(SendMessage(EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&length)));
    }
    DWORD GetEventMask() const { return static_cast<DWORD>(SendMessage(EM_GETEVENTMASK)); }
    DWORD SetEventMask(DWORD dwEventMask) const
    { return static_cast<DWORD>(SendMessage(EM_SETEVENTMASK, 0, static_cast<LPARAM>(dwEventMask))); }
    COLORREF SetBackgroundColor(BOOL bSysColor, COLORREF cr) const
    { return static_cast<COLORREF>(SendMessage(EM_SETBKGNDCOLOR, bSysColor, static_cast<LPARAM>(cr))); }
    DWORD GetDefaultCharFormat(CHARFORMATA& cf) const
    { return static_cast<DWORD>(SendMessage(EM_GETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&cf))); }
    BOOL SetDefaultCharFormat(CHARFORMATA& cf) const
    { return static_cast<BOOL>(SendMessage(EM_SETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&cf))); }
    BOOL SetSelectionCharFormat(CHARFORMATA& cf) const
    { return static_cast<BOOL>(SendMessage(EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&cf))); }
    DWORD GetSelectionCharFormat(CHARFORMATA& cf) const
    { return static_cast<DWORD>(SendMessage(EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&cf))); }
    BOOL SetAutoURLDetect(BOOL bEnable = TRUE) const { return SendMessage(EM_AUTOURLDETECT, bEnable) == 0; }
    void HideSelection(BOOL bHide, BOOL bPerm) const { SendMessage(EM_HIDESELECTION, bHide, bPerm); }
    UINT SetOptions(WORD wOp, DWORD dwFlags) const
    { return static_cast<UINT>(SendMessage(EM_SETOPTIONS, wOp, static_cast<LPARAM>(dwFlags))); }
    int GetLineCount() const { return static_cast<int>(SendMessage(EM_GETLINECOUNT)); }
    int LineIndex(int nLine = -1) const { return static_cast<int>(SendMessage(EM_LINEINDEX, static_cast<WPARAM>(nLine))); }
    void LineScroll(int nLines, int nChars = 0) const { SendMessage(EM_LINESCROLL, static_cast<WPARAM>(nChars), nLines); }
    // The control's OLE interface, with a reference the caller releases; null when it has none.
    IRichEditOle* GetIRichEditOle() const;
};
