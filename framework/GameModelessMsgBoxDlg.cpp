/*
 * Centres the countdown box over the main window and ends its life. OnOK and OnCancel both stop
 * the timer and destroy the window, which leads to PostNcDestroy, where the main window is told to
 * close.
 */
#include "framework/GameModelessMsgBoxDlg.h"

#include "framework/GameApp.h"
#include "platform/mfc/CWinThread.h"

BOOL CGameModelessMsgBoxDlg::OnInitDialog()
{
    CGameBoxDlg::OnInitDialog();
    // With an owner from 100 to 900 and a box 300 wide, left is 100 + (800 - 300) / 2 = 350.
    if (CWnd* main = AfxGetMainWnd(); main && main->m_hWnd) {
        RECT owner = {};
        RECT box = {};
        ::GetWindowRect(main->m_hWnd, &owner);
        ::GetWindowRect(m_hWnd, &box);
        const int width = box.right - box.left;
        const int height = box.bottom - box.top;
        ::SetWindowPos(m_hWnd, nullptr, owner.left + (owner.right - owner.left - width) / 2,
                       owner.top + (owner.bottom - owner.top - height) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    return TRUE;
}

void CGameModelessMsgBoxDlg::OnOK()
{
    if (m_countdownTimer) KillTimer(m_countdownTimer);
    m_countdownTimer = 0;
    if (!m_url.IsEmpty()) {
        if (CGameApp* app = CGameApp::GetCurrent()) app->OpenUrlNow(m_url, m_sign);
    }
    DestroyWindow();
}

void CGameModelessMsgBoxDlg::OnCancel()
{
    if (m_countdownTimer) KillTimer(m_countdownTimer);
    m_countdownTimer = 0;
    DestroyWindow();
}

void CGameModelessMsgBoxDlg::PostNcDestroy()
{
    if (CWnd* main = AfxGetMainWnd(); main && main->m_hWnd) ::PostMessageA(main->m_hWnd, WM_CLOSE, 0, 0);
    // Must come before the delete, since m_deleted is itself a member.
    if (m_deleted) *m_deleted = true;
    delete this;
}
