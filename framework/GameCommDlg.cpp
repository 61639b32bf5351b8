/*
 * Runs the wait dialog: its skinned background, its text, the animated bar and the timer that
 * hides it again. A skin path arrives by WM_SKIN_CHANGE, which OnInitDialog also sends to itself
 * once, and LoadSkin turns it into a bitmap and two bar colours or falls back to the defaults.
 * ShowText brings the window up; the bar starts and stops with the window's show messages, whoever
 * causes them. Copy-data messages go on to the application as sign replies.
 */
#include "framework/GameCommDlg.h"

#include "framework/GameApp.h"
#include "framework/GameMessages.h"
#include "framework/GameUtil.h"
#include "platform/mfc/CDC.h"

BEGIN_MESSAGE_MAP(CGameCommDlg, CDialog)
    ON_MESSAGE(WM_SKIN_CHANGE, OnSkinChange)
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
    ON_WM_SHOWWINDOW()
    ON_WM_TIMER()
    ON_WM_DESTROY()
    ON_WM_CTLCOLOR()
    ON_WM_COPYDATA()
END_MESSAGE_MAP()

CGameCommDlg::CGameCommDlg(CWnd* parent) : CDialog(IDD, parent) {}

BOOL CGameCommDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_waitBar.SubclassDlgItem(IDC_COMM_WAIT_BAR, this);
    m_waitBar.Start(WAIT_BAR_INTERVAL_MS);
    CString skinPath;
    if (CGameApp* app = CGameApp::GetCurrent()) skinPath = app->GetSkinIniPath();
    // Sent, not posted, so the skin is loaded before OnInitDialog returns. The handler frees the
    // copy.
    SendMessage(WM_SKIN_CHANGE, reinterpret_cast<WPARAM>(NewMessageText(skinPath)));
    return TRUE;
}

LRESULT CGameCommDlg::OnSkinChange(WPARAM wParam, LPARAM)
{
    // The handler owns the path, which must come from new[] as NewMessageText makes it. Null or
    // empty brings back the default look.
    char* path = reinterpret_cast<char*>(wParam);
    m_skinIniPath = path ? path : "";
    delete[] path;
    LoadSkin();
    Invalidate();
    return 0;
}

void CGameCommDlg::LoadSkin()
{
    // The old bitmap goes first, so a skin without one, or with one that fails to load, leaves the
    // plain background.
    m_background.DeleteObject();
    COLORREF base = DEFAULT_BAR_BASE;
    COLORREF background = DEFAULT_BAR_BACKGROUND;
    if (!m_skinIniPath.IsEmpty()) {
        char name[259] = "";
        GetPrivateProfileStringA("BitmapResource", "CommDlgBK", "", name, sizeof name, m_skinIniPath);
        if (name[0]) {
            // The bitmap is looked for beside the skin file. If the path has no backslash, slash
            // is -1, Left(0) is empty and the bare name is used.
            const int slash = m_skinIniPath.ReverseFind('\\');
            const CString file = m_skinIniPath.Left(slash + 1) + name;
            m_background.Attach(LoadImageA(nullptr, file, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
        }
        char colour[64] = "";
        GetPrivateProfileStringA("CommColors", "WaitBarfg", "", colour, sizeof colour, m_skinIniPath);
        base = ParseRgb(colour, DEFAULT_BAR_BASE);
        GetPrivateProfileStringA("CommColors", "WaitBarbg", "", colour, sizeof colour, m_skinIniPath);
        background = ParseRgb(colour, DEFAULT_BAR_BACKGROUND);
    }
    m_waitBar.SetColors(base, background);
}

void CGameCommDlg::DrawBackground(CDC* dc)
{
    CRect client;
    GetClientRect(&client);
    if (!HasBackground()) {
        ::FillRect(dc->m_hDC, &client, GetSysColorBrush(COLOR_BTNFACE));
        return;
    }
    BITMAP info = {};
    GetObjectA(m_background.GetSafeHandle(), sizeof info, &info);
    CDC memory;
    memory.CreateCompatibleDC(dc);
    CBitmap* old = memory.SelectObject(&m_background);
    ::StretchBlt(dc->m_hDC, 0, 0, client.Width(), client.Height(), memory.m_hDC, 0, 0, info.bmWidth, info.bmHeight,
                 SRCCOPY);
    // The bitmap must not stay selected in a device context, or a later DeleteObject on it would
    // fail.
    memory.SelectObject(old);
}

BOOL CGameCommDlg::OnEraseBkgnd(CDC* dc)
{
    if (!HasBackground()) return CDialog::OnEraseBkgnd(dc);
    DrawBackground(dc);
    return TRUE;
}

void CGameCommDlg::OnPaint()
{
    CPaintDC dc(this);
    DrawBackground(&dc);
    // The background has just been drawn over the whole client area, so the bar has to draw itself
    // again.
    m_waitBar.Invalidate(FALSE);
}

void CGameCommDlg::ShowText(const char* text, int seconds)
{
    // The text control has no background of its own, so the dialog must repaint to wipe the
    // previous text.
    Invalidate();
    SetDlgItemText(IDC_COMM_TEXT, text);
    SetForegroundWindow();
    ShowWindow(SW_SHOW);
    // Setting the same timer id again restarts the wait: a new call with 3 seconds hides the
    // dialog 3000 ms from then.
    if (seconds > 0 && SetTimer(TIMER_AUTO_HIDE, static_cast<UINT>(seconds) * 1000)) m_autoHideTimer = TIMER_AUTO_HIDE;
}

void CGameCommDlg::OnShowWindow(BOOL show, UINT status)
{
    CDialog::OnShowWindow(show, status);
    if (show) m_waitBar.Start(WAIT_BAR_INTERVAL_MS);
    else m_waitBar.Stop();
}

void CGameCommDlg::OnTimer(UINT_PTR id)
{
    if (m_autoHideTimer && id == m_autoHideTimer) {
        ShowWindow(SW_HIDE);
        // Windows timers repeat, so this one is ended after its first tick.
        KillTimer(m_autoHideTimer);
        m_autoHideTimer = 0;
    }
    Default();
}

void CGameCommDlg::OnDestroy()
{
    m_background.DeleteObject();
    if (m_autoHideTimer) KillTimer(m_autoHideTimer);
    m_autoHideTimer = 0;
    CDialog::OnDestroy();
}

HBRUSH CGameCommDlg::OnCtlColor(CDC* dc, CWnd* wnd, UINT type)
{
    if (type != CTLCOLOR_STATIC) return CDialog::OnCtlColor(dc, wnd, type);
    // A transparent mode and an empty brush let the skin show through behind the text.
    dc->SetBkMode(TRANSPARENT);
    return static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
}

BOOL CGameCommDlg::OnCopyData(CWnd* from, COPYDATASTRUCT* data)
{
    if (CGameApp* app = CGameApp::GetCurrent()) app->AcceptSignReply(data);
    return CDialog::OnCopyData(from, data);
}
