#include "platform/mfc/CRichEditCtrl.h"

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
