/*
 * Fills, sizes and runs a message box that answers itself when its countdown ends. The setters
 * merely store values; OnInitDialog puts the text, captions, type and extra sizes into effect
 * once, so they have to be set before the box is created. From then on the one-second timer drives
 * OnTimer, which updates the number and at 0 sends the same command as a button press.
 */
#include "framework/GameBoxDlg.h"

#include "framework/GameApp.h"
#include "framework/GameUtil.h"
#include "platform/mfc/CDC.h"

BEGIN_MESSAGE_MAP(CGameBoxDlg, CDialog)
    ON_WM_TIMER()
    ON_WM_DESTROY()
    ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

CGameBoxDlg::CGameBoxDlg(CWnd* parent) : CDialog(IDD, parent) {}

void CGameBoxDlg::SetCaptions(const char* ok, const char* cancel)
{
    m_okCaption = ok ? ok : "";
    m_cancelCaption = cancel ? cancel : "";
}

LPCSTR CGameBoxDlg::IconOfType(int type)
{
    switch (type) {
    case 0:
    case 65: return IDI_ASTERISK;
    case 16: return IDI_HAND;
    case 33: return IDI_QUESTION;
    case 48: return IDI_EXCLAMATION;
    default: return nullptr;
    }
}

BOOL CGameBoxDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (CGameApp* app = CGameApp::GetCurrent()) SetWindowText(app->GetGameTitle());
    // Has a second effect: with Cancel disabled, PressByCountdown chooses OK when the time is up.
    if (IsCancelDisabledType(m_type)) DisableCancel();
    if (LPCSTR icon = IconOfType(m_type)) {
        SendDlgItemMessageA(m_hWnd, IDC_MSGBOX_ICON, STM_SETICON, reinterpret_cast<WPARAM>(LoadIconA(nullptr, icon)), 0);
    }
    SetDlgItemText(IDC_MSGBOX_TEXT, m_text);
    if (!m_okCaption.IsEmpty()) SetDlgItemText(IDOK, m_okCaption);
    if (!m_cancelCaption.IsEmpty()) SetDlgItemText(IDCANCEL, m_cancelCaption);
    // Stays 0 if no timer could be had; the number then stands still and OnDestroy has nothing to
    // stop.
    m_countdownTimer = SetTimer(TIMER_COUNTDOWN, 1000) ? TIMER_COUNTDOWN : 0;
    ::SetDlgItemInt(m_hWnd, IDC_MSGBOX_COUNTDOWN, static_cast<UINT>(m_countdown), TRUE);
    // The order matters: measuring supplies the extra height for growing, and HideCancel centres
    // OK in the final width at its final height.
    MeasureText();
    GrowHeight();
    GrowWidth();
    HideCancel();
    if (m_focusOnOk) ::SetFocus(::GetDlgItem(m_hWnd, IDOK));
    PlaySoundResource(SND_BOX);
    return TRUE;
}

void CGameBoxDlg::DisableCancel()
{
    ::EnableWindow(::GetDlgItem(m_hWnd, IDCANCEL), FALSE);
    ::EnableMenuItem(::GetSystemMenu(m_hWnd, FALSE), SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
}

void CGameBoxDlg::MeasureText()
{
    // Extra sizes set by the caller take precedence over measuring.
    if (m_extraHeight != 0 || m_extraWidth != 0) return;
    const HWND control = ::GetDlgItem(m_hWnd, IDC_MSGBOX_TEXT);
    RECT bounds = {};
    ::GetClientRect(control, &bounds);
    RECT needed = bounds;
    const HDC dc = ::GetDC(m_hWnd);
    // A fresh device context does not carry the control's font, and measuring with another would
    // give the wrong height.
    const HGDIOBJ oldFont = ::SelectObject(dc, reinterpret_cast<HGDIOBJ>(::SendMessageA(control, WM_GETFONT, 0, 0)));
    ::DrawTextA(dc, m_text, -1, &needed, DT_CALCRECT | DT_WORDBREAK | DT_LEFT);
    ::SelectObject(dc, oldFont);
    ::ReleaseDC(m_hWnd, dc);
    const int height = needed.bottom - needed.top;
    const int have = bounds.bottom - bounds.top;
    // The box grows but never shrinks: text 90 high in a control of 60 gives 30 extra.
    if (height > have) m_extraHeight = height - have;
}

// GetWindowRect answers in screen coordinates, while a child is placed in its parent's client
// coordinates, hence the mapping.
void CGameBoxDlg::MoveItem(int id, int dx, int dy)
{
    const HWND item = ::GetDlgItem(m_hWnd, id);
    RECT rect = {};
    ::GetWindowRect(item, &rect);
    ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&rect), 2);
    ::SetWindowPos(item, nullptr, rect.left + dx, rect.top + dy, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CGameBoxDlg::GrowItem(int id, int dx, int dy)
{
    const HWND item = id ? ::GetDlgItem(m_hWnd, id) : m_hWnd;
    RECT rect = {};
    ::GetWindowRect(item, &rect);
    ::SetWindowPos(item, nullptr, 0, 0, rect.right - rect.left + dx, rect.bottom - rect.top + dy,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CGameBoxDlg::GrowHeight()
{
    if (m_extraHeight == 0) return;
    GrowItem(0, 0, m_extraHeight);
    GrowItem(IDC_MSGBOX_TEXT, 0, m_extraHeight);
    for (const int id : {IDOK, IDCANCEL, IDC_MSGBOX_COUNTDOWN}) MoveItem(id, 0, m_extraHeight);
}

void CGameBoxDlg::GrowWidth()
{
    if (m_extraWidth == 0) return;
    GrowItem(0, m_extraWidth, 0);
    GrowItem(IDC_MSGBOX_TEXT, m_extraWidth, 0);
    for (const int id : {IDC_MSGBOX_COUNTDOWN, IDOK, IDCANCEL}) MoveItem(id, m_extraWidth, 0);
}

// Centres OK across the box and keeps its height: client width 300 and button width 80 give x =
// 110.
void CGameBoxDlg::HideCancel()
{
    if (!m_hideCancel) return;
    ::ShowWindow(::GetDlgItem(m_hWnd, IDCANCEL), SW_HIDE);
    const HWND ok = ::GetDlgItem(m_hWnd, IDOK);
    RECT client = {};
    ::GetClientRect(m_hWnd, &client);
    RECT rect = {};
    ::GetWindowRect(ok, &rect);
    ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&rect), 2);
    const int width = rect.right - rect.left;
    ::SetWindowPos(ok, nullptr, (client.right - width) / 2, rect.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CGameBoxDlg::PressByCountdown()
{
    // What counts is whether Cancel is enabled, not whether it is visible, so a hidden but enabled
    // Cancel is still pressed.
    const bool cancelEnabled = ::IsWindowEnabled(::GetDlgItem(m_hWnd, IDCANCEL)) != FALSE;
    SendMessage(WM_COMMAND, cancelEnabled ? IDCANCEL : IDOK);
}

void CGameBoxDlg::OnTimer(UINT_PTR id)
{
    if (id != TIMER_COUNTDOWN || !m_countdownTimer) {
        Default();
        return;
    }
    // Ticks after 0 are ignored, so the button is pressed once. From 10, the tenth tick presses
    // it.
    if (m_countdown <= 0) return;
    --m_countdown;
    if (m_countdown > 0) ::SetDlgItemInt(m_hWnd, IDC_MSGBOX_COUNTDOWN, static_cast<UINT>(m_countdown), TRUE);
    else PressByCountdown();
}

BOOL CGameBoxDlg::PreTranslateMessage(MSG* msg)
{
    // Caught before the focused control sees the key, so Enter and Space mean OK even with the
    // focus on Cancel.
    if (msg->message == WM_KEYDOWN && (msg->wParam == VK_RETURN || msg->wParam == VK_SPACE)) {
        SendMessage(WM_COMMAND, IDOK);
        return TRUE;
    }
    return CDialog::PreTranslateMessage(msg);
}

void CGameBoxDlg::OnDestroy()
{
    CDialog::OnDestroy();
    if (m_countdownTimer) KillTimer(m_countdownTimer);
    m_countdownTimer = 0;
}

HBRUSH CGameBoxDlg::OnCtlColor(CDC* dc, CWnd* wnd, UINT type)
{
    const HBRUSH brush = CDialog::OnCtlColor(dc, wnd, type);
    // Set after the base call, so that a colour chosen there does not replace it.
    if (wnd && ::GetDlgCtrlID(wnd->m_hWnd) == IDC_MSGBOX_TEXT) dc->SetTextColor(m_textColor);
    return brush;
}
