/*
 * Finds a dialog's control by its id and subclasses it with a C++ object that has no window yet.
 */
#include "platform/mfc/DDX.h"

#include "platform/mfc/CWnd.h"

HWND CDataExchange::PrepareCtrl(int nIDC)
{
    return ::GetDlgItem(m_pDlgWnd->m_hWnd, nIDC);
}

void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl)
{
    if (rControl.m_hWnd) return;
    if (HWND hWndCtrl = pDX->PrepareCtrl(nIDC)) rControl.SubclassWindow(hWndCtrl);
}
