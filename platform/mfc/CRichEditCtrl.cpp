#include "platform/mfc/CRichEditCtrl.h"

BOOL AfxInitRichEdit()
{
    // Kept loaded until the program ends: its controls may live that long.
    static const HMODULE hRichEdit = ::LoadLibraryA("RICHED32.DLL");
    return hRichEdit != nullptr;
}

void CRichEditCtrl::SetSel(long nStartChar, long nEndChar) const
{
    CHARRANGE cr = {nStartChar, nEndChar};
    SetSel(cr);
}

void CRichEditCtrl::GetSel(long& nStartChar, long& nEndChar) const
{
    CHARRANGE cr = {0, 0};
    GetSel(cr);
    nStartChar = cr.cpMin;
    nEndChar = cr.cpMax;
}

CString CRichEditCtrl::GetSelText() const
{
    CHARRANGE cr = {0, 0};
    GetSel(cr);
    // Room for the selection even when every character takes two bytes.
    const int room = cr.cpMax > cr.cpMin ? 2 * (cr.cpMax - cr.cpMin) : 0;
    CString text;
    SendMessage(EM_GETSELTEXT, 0, reinterpret_cast<LPARAM>(text.GetBuffer(room)));
    text.ReleaseBuffer();
    return text;
}

IRichEditOle* CRichEditCtrl::GetIRichEditOle() const
{
    IRichEditOle* pOle = nullptr;
    SendMessage(EM_GETOLEINTERFACE, 0, reinterpret_cast<LPARAM>(&pOle));
    return pOle;
}
