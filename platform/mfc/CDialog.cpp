/*
 * Runs template dialogs, modal or modeless. DoModal disables the owner, creates the window and
 * loops until EndDialog, then enables the owner and destroys the window. WM_INITDIALOG leads
 * through HandleInitDialog to OnInitDialog, which fills the controls, and OnOK reads them back
 * before closing.
 */
#include "platform/mfc/CDialog.h"

#include "platform/mfc/CWinThread.h"

IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
    ON_MESSAGE(WM_INITDIALOG, HandleInitDialog)
    ON_COMMAND(IDOK, OnOK)
    ON_COMMAND(IDCANCEL, OnCancel)
END_MESSAGE_MAP()

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : m_lpszTemplateName(MAKEINTRESOURCEA(nIDTemplate)), m_pParentWnd(pParentWnd)
{
}

CDialog::CDialog(LPCSTR lpszTemplateName, CWnd* pParentWnd)
    : m_lpszTemplateName(lpszTemplateName), m_pParentWnd(pParentWnd)
{
}

BOOL CDialog::Create(UINT nIDTemplate, CWnd* pParentWnd)
{
    return Create(MAKEINTRESOURCEA(nIDTemplate), pParentWnd);
}

BOOL CDialog::Create(LPCSTR lpszTemplateName, CWnd* pParentWnd)
{
    m_lpszTemplateName = lpszTemplateName;
    m_pParentWnd = pParentWnd;
    return CreateDlg(lpszTemplateName, pParentWnd ? pParentWnd->m_hWnd : nullptr);
}

INT_PTR CDialog::DoModal()
{
    // The owner is the top-level window of the parent, or the main window; it is disabled meanwhile.
    HWND hWndParent = m_pParentWnd ? m_pParentWnd->m_hWnd : nullptr;
    if (!hWndParent) {
        CWnd* pMain = AfxGetMainWnd();
        hWndParent = pMain ? pMain->m_hWnd : nullptr;
    }
    while (hWndParent && (::GetWindowLongA(hWndParent, GWL_STYLE) & WS_CHILD)) hWndParent = ::GetParent(hWndParent);
    // An owner that was already disabled is not enabled at the end.
    const bool enableParent = hWndParent && ::IsWindowEnabled(hWndParent);
    if (enableParent) ::EnableWindow(hWndParent, FALSE);

    // The result stays -1 if creation fails. The flag is set before creation so that an EndDialog
    // call from OnInitDialog already reaches EndModalLoop.
    m_nModalResult = -1;
    m_nFlags |= WF_CONTINUEMODAL;
    if (CreateDlg(m_lpszTemplateName, hWndParent)) {
        if (ContinueModal()) RunModalLoop(MLF_SHOWONIDLE);
        if (m_hWnd)
            ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                           SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER);
    }
    m_nFlags &= ~WF_CONTINUEMODAL;
    // The owner must be enabled before the dialog goes, or Windows would activate some other
    // window.
    if (enableParent) ::EnableWindow(hWndParent, TRUE);
    if (hWndParent && ::GetActiveWindow() == m_hWnd) ::SetActiveWindow(hWndParent);
    DestroyWindow();
    return m_nModalResult;
}

void CDialog::EndDialog(int nResult)
{
    if (m_nFlags & (WF_MODALLOOP | WF_CONTINUEMODAL)) EndModalLoop(nResult);
    ::EndDialog(m_hWnd, nResult);
}

LRESULT CDialog::HandleInitDialog(WPARAM, LPARAM)
{
    Default();
    return OnInitDialog();
}

BOOL CDialog::OnInitDialog()
{
    UpdateData(FALSE);
    // TRUE lets Windows set the initial focus; an override that sets it itself returns FALSE.
    return TRUE;
}

void CDialog::OnOK()
{
    // A failed validation keeps the dialog open.
    if (UpdateData(TRUE)) EndDialog(IDOK);
}

void CDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

BOOL CDialog::PreTranslateMessage(MSG* pMsg)
{
    return PreTranslateInput(pMsg);
}
