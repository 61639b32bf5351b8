/*
 * Gives the card-table view its timers, cursor, background and server requests. Both timers go
 * through m_timers but sit on different windows, the clock on the view and the idle time-out on
 * the main window; a stored id of 0 means not running. The subsidy and reward requests share one
 * shape: leave without a connection, put up a wait text, make the call, end the wait text, report
 * the outcome. A real size change rebuilds the stretched background from the original bitmap,
 * which is kept for that purpose.
 */
#include "framework/GameTableView.h"

#include "controls/TileBitmap.h"
#include "framework/GameApp.h"
#include "framework/GameConnection.h"
#include "framework/GameFrameWnd.h"

namespace {

constexpr int SUBSIDY_CONFIG_SIZE = 124;
constexpr DWORD SILVER_REWARD_PAUSE_MS = 100;

}  // namespace

IMPLEMENT_DYNAMIC(CGameTableView, CGameFormView)

BEGIN_MESSAGE_MAP(CGameTableView, CGameFormView)
    ON_WM_SETCURSOR()
    ON_WM_SIZE()
END_MESSAGE_MAP()

CGameTableView::CGameTableView(UINT templateId)
    : CGameFormView(templateId),
      m_handCursor(LoadCursorA(nullptr, IDC_HAND)),
      m_arrowCursor(LoadCursorA(nullptr, IDC_ARROW)),
      m_sizeAllCursor(LoadCursorA(nullptr, IDC_SIZEALL))
{
}

CGameTableView::~CGameTableView()
{
    // The cursors are the system's shared ones and are not destroyed.
    if (m_background) DeleteObject(m_background);
    if (m_stretched) DeleteObject(m_stretched);
}

void CGameTableView::OnInitialUpdate()
{
    CGameFormView::OnInitialUpdate();
    // A zero extent leaves the view nothing to scroll.
    SetScrollSizes(MM_TEXT, CSize(0, 0));
}

void CGameTableView::StartClockTimer()
{
    // Stopping first keeps a single clock timer and makes a restart begin a full interval.
    StopClockTimer();
    m_clockTimer = m_timers->Set(m_hWnd, TIMER_TABLE_CLOCK, TABLE_CLOCK_MS);
}

void CGameTableView::StopClockTimer()
{
    if (m_clockTimer == 0) return;
    m_timers->Kill(m_hWnd, m_clockTimer);
    m_clockTimer = 0;
}

bool CGameTableView::IsIdleRoom() const
{
    const CGameApp* app = CGameApp::GetCurrent();
    return app && app->HasRoomFlag6() && app->AllowsTableChange();
}

// Only stores the seconds. It has to come before StartIdleTimer, which refuses to start while
// m_idleTimeout is below 1.
bool CGameTableView::InitIdleTimeout()
{
    if (!IsIdleRoom()) return false;
    m_idleTimeout = TABLE_IDLE_SECONDS;
    return true;
}

UINT_PTR CGameTableView::RestartIdleTimer()
{
    return StartIdleTimer();
}

UINT_PTR CGameTableView::StartIdleTimer()
{
    // Stopped before the checks, so a refused start also leaves no old timer running.
    StopIdleTimer();
    CWnd* main = AfxGetMainWnd();
    if (!main || !IsIdleRoom() || m_idleTimeout < 1) return 0;
    // Seconds become milliseconds: 120 gives 120000.
    m_idleTimer = m_timers->Set(main->m_hWnd, TIMER_IDLE_KICK, static_cast<UINT>(m_idleTimeout) * 1000);
    return m_idleTimer;
}

void CGameTableView::StopIdleTimer()
{
    if (m_idleTimer == 0) return;
    // Without a main window there is nothing to kill the timer on, but the id is still cleared so
    // that the state reads as stopped.
    if (CWnd* main = AfxGetMainWnd()) m_timers->Kill(main->m_hWnd, m_idleTimer);
    m_idleTimer = 0;
}

BOOL CGameTableView::RequestChangeTable()
{
    CGameConnection* connection = Connection();
    // A connection implies an application, because Connection returns null without one; GetGameApp
    // therefore needs no check of its own here or in the other requests.
    if (!connection || !IsIdleRoom() || GetGameApp()->IsRandomSeatRoom()) return FALSE;
    CString text;  // the failure's text is not shown
    if (!connection->ChangeTable(text)) return FALSE;
    // Only a successful change starts a fresh idle period; after a failure the running timer goes
    // on.
    RestartIdleTimer();
    return TRUE;
}

BOOL CGameTableView::RequestRandomTable()
{
    CGameConnection* connection = Connection();
    if (!connection || !GetGameApp()->IsRandomSeatRoom()) return FALSE;
    CString text;
    return connection->RandomTable(text);
}

CGameConnection* CGameTableView::Connection()
{
    CGameApp* app = GetGameApp();
    return app ? app->GetConnection() : nullptr;
}

void CGameTableView::RequestSubsidyConfig(int value)
{
    CGameConnection* connection = Connection();
    if (!connection) return;
    CGameApp* app = GetGameApp();
    app->ShowWaitText("正在获取低保配置，请稍等......", TRUE);
    CString text;
    uint8_t config[SUBSIDY_CONFIG_SIZE] = {};
    const BOOL ok = connection->GetSubsidyConfig(text, value, config);
    // Runs after success and failure alike, and before the outcome is reported, so the wait text
    // does not outlast the request.
    app->ShowWaitText(nullptr, FALSE);
    app->ShowSubsidyConfigError(ok, text);
}

// Shared body of the two claims, which differ only in the connection method that claim points to.
// The amount starts at 0 and is passed on even when the claim fails.
void CGameTableView::ClaimSubsidyBy(SubsidyClaim claim, int value, int choice)
{
    CGameConnection* connection = Connection();
    if (!connection) return;
    CGameApp* app = GetGameApp();
    app->ShowWaitText("正在领取低保，请稍等......", TRUE);
    CString text;
    int amount = 0;
    const BOOL ok = (connection->*claim)(text, value, choice, amount);
    app->ShowWaitText(nullptr, FALSE);
    app->ShowSubsidyResult(ok, text, amount);
}

void CGameTableView::ClaimSubsidy(int value, int choice)
{
    ClaimSubsidyBy(&CGameConnection::ClaimSubsidy, value, choice);
}

void CGameTableView::ClaimSubsidyEx(int value, int choice)
{
    ClaimSubsidyBy(&CGameConnection::ClaimSubsidyEx, value, choice);
}

void CGameTableView::ClaimSilverReward(int value)
{
    CGameConnection* connection = Connection();
    if (!connection) return;
    CGameApp* app = GetGameApp();
    app->ShowWaitText("正在领取银子奖励，请稍等......", TRUE);
    CString text;
    const BOOL ok = connection->ClaimSilverReward(text, value);
    app->ShowWaitText(nullptr, FALSE);
    // Blocks the user-interface thread for 100 ms whether or not the claim succeeded; success then
    // shows no message here.
    Sleep(SILVER_REWARD_PAUSE_MS);
    if (!ok) ::MessageBoxA(m_hWnd, text, app->GetGameTitle(), MB_ICONINFORMATION);
}

void CGameTableView::SetBackgroundBitmap(HBITMAP bitmap)
{
    // Setting the same handle again must not delete it, or the view would keep a dead handle. The
    // stretched copy stays as it was until StretchBackground runs.
    if (m_background && m_background != bitmap) DeleteObject(m_background);
    m_background = bitmap;
}

BOOL CGameTableView::StretchBackground()
{
    if (!m_background) return FALSE;
    if (m_stretched) DeleteObject(m_stretched);
    m_stretched = nullptr;
    BITMAP info = {};
    GetObjectA(m_background, sizeof info, &info);
    const int width = GetViewWidth();
    const int height = GetViewHeight();
    HDC screen = ::GetDC(m_hWnd);
    // Made from the screen's context: a fresh memory context holds a monochrome bitmap, and a
    // bitmap compatible with it would lose the colours.
    m_stretched = CreateCompatibleBitmap(screen, width, height);
    HDC source = CreateCompatibleDC(screen);
    HDC target = CreateCompatibleDC(screen);
    const HGDIOBJ oldSource = SelectObject(source, m_background);
    const HGDIOBJ oldTarget = SelectObject(target, m_stretched);
    // Shrinking drops pixel rows and columns instead of combining them. The mode belongs to the
    // target context, so it is set there.
    SetStretchBltMode(target, COLORONCOLOR);
    StretchBlt(target, 0, 0, width, height, source, 0, 0, info.bmWidth, info.bmHeight, SRCCOPY);
    // The original objects go back before the contexts are deleted; a bitmap still selected into a
    // context cannot be deleted later.
    SelectObject(target, oldTarget);
    SelectObject(source, oldSource);
    DeleteDC(target);
    DeleteDC(source);
    ::ReleaseDC(m_hWnd, screen);
    return TRUE;
}

void CGameTableView::DrawBackground(CDC* dc, const CRect& rect)
{
    TileBitmap(dc->m_hDC, rect, m_background, m_backgroundColor);
}

BOOL CGameTableView::OnSetCursor(CWnd*, UINT, UINT)
{
    switch (m_cursorState) {
    case TABLE_CURSOR_ARROW: SetCursor(m_arrowCursor); break;
    case TABLE_CURSOR_HAND: SetCursor(m_handCursor); break;
    case TABLE_CURSOR_SIZEALL: SetCursor(m_sizeAllCursor); break;
    // SetCursorState takes any int; an unknown value leaves the cursor as it is.
    default: break;
    }
    return TRUE;  // the default cursor handling never runs over the table
}

BOOL CGameTableView::OnSize(UINT type, int cx, int cy)
{
    // The base goes first because StretchBackground works from the stored pane size, not from cx
    // and cy.
    if (!CGameFormView::OnSize(type, cx, cy)) return FALSE;
    const CRect all(0, 0, cx, cy);
    InvalidateRect(&all, TRUE);
    StretchBackground();
    return TRUE;
}
