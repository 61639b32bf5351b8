/*
 * Drives the client from its main window: records from the hall, notices from the socket, timers
 * and closing all arrive as window messages. Start data from the hall leads by posted messages to
 * OnStartDataApplied and OnEnterGame, and a successful entry starts the latency reports. Socket
 * notices go to the notify handler, or to OnDisconnected, which closes the connection; later steps
 * therefore test the connection for null. Stored timer ids are 0 while a timer is not running, and
 * OnTimer depends on that.
 */
#include "framework/GameFrameWnd.h"

#include "framework/GameApp.h"
#include "framework/GameConnection.h"
#include "framework/GameHallLink.h"
#include "framework/GameMessages.h"
#include "framework/GameNotifyHandler.h"
#include "framework/GameSkinManager.h"
#include "framework/SkinLibrary.h"
#include "net/PvkLog.h"
#include "net/PvkRequest.h"
#include "net/PvkSocketWindow.h"
#include "net/PvkVersion.h"

#include <algorithm>
#include <cstring>
#include <vector>

IMPLEMENT_DYNCREATE(CGameFrameWnd, CFrameWnd)

BEGIN_MESSAGE_MAP(CGameFrameWnd, CFrameWnd)
    ON_WM_CREATE()
    ON_WM_COPYDATA()
    ON_WM_TIMER()
    ON_WM_DESTROY()
    ON_WM_CLOSE()
    ON_WM_SIZE()
    ON_MESSAGE(WM_START_DATA_APPLIED, OnStartDataApplied)
    ON_MESSAGE(WM_ENTER_GAME, OnEnterGame)
    ON_MESSAGE(WM_URL_OPENED, OnUrlOpened)
    ON_MESSAGE(WM_NOTICE_READY, OnNoticeReadyMessage)
    ON_MESSAGE(WM_SKIN_MENU_BUTTON, OnSkinMenuButton)
    ON_MESSAGE(WM_SKIN_CHANGE, OnSkinChange)
    ON_MESSAGE(WM_SOCKET_DATA, OnSocketData)
END_MESSAGE_MAP()

namespace {
// Dereferenced without a test, so the functions that use it may run only while an application
// object exists.
CGameApp& App()
{
    return *CGameApp::GetCurrent();
}
}  // namespace

CGameFrameWnd::CGameFrameWnd() = default;

CGameFrameWnd::~CGameFrameWnd()
{
    FreeNoticeJobs();
}

CGameFrameWnd* CGameFrameWnd::GetMainFrame()
{
    CWnd* main = AfxGetMainWnd();
    // The cast also gives null when the main window is of some other class.
    return main ? dynamic_cast<CGameFrameWnd*>(main) : nullptr;
}

UINT_PTR CGameFrameWnd::GetTimerId(UINT_PTR timer) const
{
    switch (timer) {
    case TIMER_HALL_CHECK: return m_hallCheckTimer;
    case TIMER_NOTICE: return m_noticeTimer;
    case TIMER_AUTO_CLOSE: return m_autoCloseTimer;
    case TIMER_LATENCY_REPORT: return m_latencyTimer;
    case TIMER_APPLY_SKIN: return m_applySkinTimer;
    default: return 0;
    }
}

// Without a window the result is 0, the same value that marks a timer as not running.
UINT_PTR CGameFrameWnd::SetFrameTimer(UINT_PTR id, UINT elapse)
{
    return m_hWnd ? SetTimer(id, elapse) : 0;
}

void CGameFrameWnd::KillFrameTimer(UINT_PTR& stored)
{
    if (stored && m_hWnd) KillTimer(stored);
    // KillTimer does not remove a WM_TIMER already in the queue. With the id zeroed, OnTimer no
    // longer matches such a late message to its action.
    stored = 0;
}

BOOL CGameFrameWnd::PreCreateWindow(CREATESTRUCTA& cs)
{
    if (!CFrameWnd::PreCreateWindow(cs)) return FALSE;
    // Keeps MFC from adding the document's title to the caption.
    cs.style &= ~FWS_ADDTOTITLE;
    // The frame is shown maximised: made at that size, its panes are laid out once, hidden, and
    // showing it moves nothing.
    const RECT maximised = MaximisedRect();
    cs.x = maximised.left;
    cs.y = maximised.top;
    cs.cx = maximised.right - maximised.left;
    cs.cy = maximised.bottom - maximised.top;
    return TRUE;
}

// The borders are placed outside the work area. A work area of 0,0 to 1920,1040 with 8-pixel
// frames gives -8,-8 to 1928,1048, so the window is 1936 by 1056.
RECT CGameFrameWnd::MaximisedRect()
{
    RECT work = {};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    const int bx = GetSystemMetrics(SM_CXFRAME);
    const int by = GetSystemMetrics(SM_CYFRAME);
    return RECT{work.left - bx, work.top - by, work.right + bx, work.bottom + by};
}

// The menu goes before the frame is shown, so its removal does not shift the panes in view of the
// user.
void CGameFrameWnd::ActivateFrame(int nCmdShow)
{
    ::SetMenu(m_hWnd, nullptr);
    CFrameWnd::ActivateFrame(nCmdShow);
}

int CGameFrameWnd::OnCreate(LPCREATESTRUCTA lpcs)
{
    if (CFrameWnd::OnCreate(lpcs) == -1) return -1;
    CSkinLibrary::Get().RegisterFrame(m_hWnd);
    m_hallCheckTimer = SetFrameTimer(TIMER_HALL_CHECK, HALL_CHECK_MS);
    return 0;
}

void CGameFrameWnd::OnDestroy()
{
    // The timers are stopped while the window handle still exists; later KillFrameTimer could only
    // clear the stored ids.
    KillFrameTimer(m_hallCheckTimer);
    KillFrameTimer(m_noticeTimer);
    KillFrameTimer(m_autoCloseTimer);
    KillFrameTimer(m_latencyTimer);
    KillFrameTimer(m_applySkinTimer);
    CFrameWnd::OnDestroy();
}

void CGameFrameWnd::OnSize(UINT type, int cx, int cy)
{
    OSVERSIONINFOW version = {};
    version.dwOSVersionInfoSize = sizeof version;
    // Major versions above 5 are Windows Vista and later. There a maximised frame is put at the
    // rectangle that PreCreateWindow used and taken out of the topmost windows.
    if (type == SIZE_MAXIMIZED && PvkRtlGetVersion(&version) && version.dwMajorVersion > 5) {
        const RECT place = MaximisedRect();
        ::SetWindowPos(m_hWnd, HWND_NOTOPMOST, place.left, place.top, place.right - place.left,
                       place.bottom - place.top, SWP_NOACTIVATE);
    }
    CFrameWnd::OnSize(type, cx, cy);
}

// --- Hall records ---

BOOL CGameFrameWnd::OnCopyData(CWnd* from, COPYDATASTRUCT* data)
{
    // Records that are not for the frame, or that cannot be deciphered, go on to the base class.
    if (data && HandleHallRecord(data->dwData, data->lpData, data->cbData)) return TRUE;
    return CFrameWnd::OnCopyData(from, data);
}

bool CGameFrameWnd::HandleHallRecord(ULONG_PTR type, const void* payload, DWORD length)
{
    if (!IsFrameHallRecord(type)) return false;
    std::vector<uint8_t> plain;
    if (!App().DecipherHallRecord(type, payload, length, plain)) return false;
    const int size = static_cast<int>(length);
    switch (type) {
    case COPYDATA_START_DATA:
        // Each record the hall sends is applied and starts the enter sequence.
        if (App().ApplyStartData(plain.data(), size) && m_hWnd) PostMessage(WM_START_DATA_APPLIED);
        return true;
    case COPYDATA_LOOKER_ENTERED: {
        UserRecord user;
        std::memcpy(&user, plain.data(), sizeof user);
        // The views are given the application's stored record, not the local one, which ends with
        // this block. A null result means nothing was stored and no view is told.
        UserRecord* stored = App().AddLookerOn(user);
        if (!stored) return true;
        if (CGamePlayerHooks* players = GetPlayerView()) players->AddUser(stored);
        if (CGameChatHooks* chat = GetChatView()) chat->OnLookerEntered(stored);
        return true;
    }
    case COPYDATA_PLAYER_LEFT:
        OnHallPlayerLeft(plain.data(), size);
        return true;
    case COPYDATA_USER_DETAILS:
        // Sent, not posted: the pointer leads into plain, which is gone once this function
        // returns.
        if (m_hWnd) SendMessage(WM_SHOW_USER_INFO, reinterpret_cast<WPARAM>(plain.data()));
        return true;
    case COPYDATA_FRAME_HOOK:
        OnFrameHookData(plain.data(), size);
        return true;
    default:
        return false;
    }
}

void CGameFrameWnd::OnHallPlayerLeft(const void* data, int length)
{
    if (length < static_cast<int>(sizeof(HallLeaveNotice))) return;
    HallLeaveNotice notice;
    std::memcpy(&notice, data, sizeof notice);
    CGameApp& app = App();
    // The notice carries the hall's window as 32 bits, so the own handle is narrowed for the
    // comparison. Window handles have only 32 significant bits on 64-bit Windows too.
    if (!m_autoClose || notice.tableNo != app.GetTableNo() ||
        notice.hallWnd != static_cast<uint32_t>(reinterpret_cast<UINT_PTR>(app.GetHallWnd()))) {
        return;
    }
    // Only chairs from 0 to MAX_SEATS - 1 go further; a chair of -1 is dropped.
    if (notice.chairNo < 0 || notice.chairNo >= MAX_SEATS) return;
    if (!app.IsLookerOn()) {
        // A seated client reports the leave for the other player, which FillLeaveBody marks as
        // onBehalf when the ids differ. A looker-on reports nothing.
        if (CGameConnection* connection = app.GetConnection()) connection->LeaveTable(notice.userId, notice.chairNo);
    }
    if (CGameTableHooks* table = GetTableView()) table->ResetTable();
    OnPlayerQuit(notice.chairNo);
}

void CGameFrameWnd::OnFrameHookData(const void*, int) {}

void CGameFrameWnd::OnPlayerQuit(int chair)
{
    CString text;
    text.Format("%s已经退出,游戏结束。", App().GetSeatDisplayName(chair).GetString());
    App().ShowWaitTextFor(text, 3);
    // If another player quits during the wait, the full delay starts again.
    KillFrameTimer(m_autoCloseTimer);
    m_autoCloseTimer = SetFrameTimer(TIMER_AUTO_CLOSE, AUTO_CLOSE_MS);
}

// --- Enter sequence ---

LRESULT CGameFrameWnd::OnStartDataApplied(WPARAM, LPARAM)
{
    // Start data can arrive more than once, so the timer of the previous data is stopped even if
    // the new period switches notices off.
    KillFrameTimer(m_noticeTimer);
    // The hall switches the notices off with a period of 0 or less.
    const int period = App().GetRoomInfo().noticePeriod;
    // The period is in seconds and is capped before the multiplication; 30 gives 30000 ms if the
    // cap allows it.
    if (period > 0) m_noticeTimer = SetFrameTimer(TIMER_NOTICE, static_cast<UINT>(std::min(period, NOTICE_PERIOD_MAX)) * 1000);
    App().LoadSeatPortraits();
    // Posted so that this handler returns before the blocking enter request begins.
    PostMessage(WM_ENTER_GAME);
    return 0;
}

LRESULT CGameFrameWnd::OnEnterGame(WPARAM, LPARAM)
{
    CGameApp& app = App();
    CGameConnection* connection = app.GetConnection();
    CString text;
    if (connection && connection->EnterGame(text)) {
        PvkLogPrintf("entered table %d chair %d", app.GetTableNo(), app.GetChairNo());
        // Sent, so its handling is complete before the latency reports start.
        SendMessage(WM_GAME_ENTERED);
        StartLatencyReport();
        return 0;
    }
    PvkLogPrintf("enter failed: %s", text.GetString());
    app.ShowWaitText(text, TRUE);
    // Blocks the window's thread so that the failure text stays up for a while before the close.
    Sleep(ENTER_FAILURE_PAUSE_MS);
    PostMessage(WM_CLOSE);
    return 0;
}

LRESULT CGameFrameWnd::OnUrlOpened(WPARAM wParam, LPARAM)
{
    // The job's ownership came with the message, so whoever posted it must not use it afterwards.
    delete reinterpret_cast<OpenUrlJob*>(wParam);
    App().ShowWaitText(nullptr, FALSE);
    return 0;
}

// --- Socket data ---

LRESULT CGameFrameWnd::OnSocketData(WPARAM wParam, LPARAM lParam)
{
    HandleSocketData(reinterpret_cast<MessageContext*>(wParam), reinterpret_cast<RequestRecord*>(lParam));
    return 0;
}

// Takes ownership of context and record, both made with new, and frees them on every path,
// including when the notice is ignored.
void CGameFrameWnd::HandleSocketData(MessageContext* context, RequestRecord* record)
{
    CGameApp& app = App();
    CGameConnection* connection = app.GetConnection();
    // The object id singles out notices of the current connection; those of an earlier one may
    // still be queued and are dropped.
    if (context && record && connection && context->objectId == connection->GetObjectId()) {
        const uint32_t id = record->head.id;
        if (id == NTF_SOCKET_CLOSED || id == NTF_SOCKET_ERROR) {
            // This closes the connection, so the local connection pointer must not be used after
            // it.
            OnDisconnected();
        } else if (CGameNotifyHandler* handler = app.GetNotifyHandler()) {
            handler->Dispatch(id, record->data, record->data ? record->length : 0);
        }
    }
    // The data hangs on the record and has to be released before the record itself.
    if (record) PvkFreeRequestData(record);
    delete record;
    delete context;
}

void CGameFrameWnd::OnDisconnected()
{
    CGameApp& app = App();
    // Read first, because closing the connection and resetting the table could change the answer.
    const bool playing = app.IsGamePlaying() != FALSE;
    app.SetDroppedWhilePlaying(playing);
    app.CloseConnection();
    CString text;
    int extraHeight = 0;
    // Only a seated player in a running game is urged to come back. The text then names the place,
    // as area A and room B give 【A_B】, and the box gets 16 more in height.
    if (playing && !app.IsLookerOn()) {
        text.Format("断线了！请尽快重入房间续玩。\r\n\r\n您的位置【%s_%s】。", app.GetAreaName().GetString(),
                    app.GetRoomName().GetString());
        extraHeight = 16;
    } else {
        text = "与服务器连接断开。";
    }
    if (CGameTableHooks* table = GetTableView()) table->ResetTable();
    if (AfxGetMainWnd()) app.ShowModelessBox(text, "确定", "取消", 30, 65, extraHeight, 0, FALSE, FALSE);
}

// --- Timers ---

void CGameFrameWnd::StartLatencyTimer(int seconds)
{
    // Stopping the old timer first makes a new call start a full period.
    KillFrameTimer(m_latencyTimer);
    m_latencyTimer = SetFrameTimer(TIMER_LATENCY_REPORT, static_cast<UINT>(seconds) * 1000);
}

void CGameFrameWnd::StartLatencyReport()
{
    StartLatencyTimer(LATENCY_REPORT_SECONDS);
}

bool CGameFrameWnd::CheckHallAlive()
{
    CGameApp& app = App();
    if (app.IsStandalone() || ::IsWindow(app.GetHallWnd())) return true;
    PvkLogWrite("hall window gone");
    // Ends the message loop directly. No WM_CLOSE is involved, so this path neither asks the user
    // nor sends a leave request.
    PostQuitMessage(0);
    return false;
}

// The timers kept in members count only while their stored id is non-zero. Windows timers repeat,
// so the one-shot ones are stopped before they act.
void CGameFrameWnd::OnTimer(UINT_PTR id)
{
    CGameApp& app = App();
    if (id == TIMER_HALL_CHECK && m_hallCheckTimer) {
        CheckHallAlive();
    } else if (id == TIMER_NOTICE && m_noticeTimer) {
        StartNoticeDownload();
    } else if (id == TIMER_AUTO_CLOSE && m_autoCloseTimer) {
        KillFrameTimer(m_autoCloseTimer);
        if (m_autoClose && AfxGetMainWnd()) PostMessage(WM_CLOSE);
    } else if (id == TIMER_APPLY_SKIN && m_applySkinTimer) {
        KillFrameTimer(m_applySkinTimer);
        if (CGameSkinManager* skin = app.GetSkin()) ApplySkin(skin->GetPendingPath());
    } else if (id == TIMER_LATENCY_REPORT && m_latencyTimer) {
        if (CGameConnection* connection = app.GetConnection()) connection->ReportLatency();
    } else if (id == TIMER_IDLE_KICK) {
        // This timer has no member in the frame, so it is stopped by its id and the table pane is
        // told to forget it.
        KillTimer(TIMER_IDLE_KICK);
        if (CGameTableHooks* table = GetTableView()) table->ClearIdleTimer();
        app.ShowModelessBox("由于您长时间没有开始，系统请您离开游戏！", "确定", "取消", 10, 65, 0, 0, FALSE, FALSE);
    } else {
        Default();
    }
}

// --- Closing ---

void CGameFrameWnd::OnClose()
{
    // On false the base class is not reached and the window stays open.
    if (!RunCloseSequence()) return;
    CFrameWnd::OnClose();
}

// The order matters: the questions and the leave request need the connection, so the hall is told
// and the communication thread stopped only once nothing can refuse any more. A refused close has
// changed neither.
bool CGameFrameWnd::RunCloseSequence()
{
    CGameApp& app = App();
    CGameConnection* connection = app.GetConnection();
    if (connection) {
        // Lookers-on are never asked. The confirmation appears only when the server reports a game
        // in progress.
        if (!app.IsLookerOn() && connection->QueryLeave() && !ConfirmExit()) return false;
        if (app.HasRoomFlag6()) {
            CString text;
            // This request waits for an answer and may be refused, in which case its text is shown
            // and closing stops. LeaveTable below only sends and cannot hold the client back.
            if (connection->LeaveGame(text, app.GetUserId(), app.GetChairNo())) {
                int countdown = 5;
                app.ShowModalBox(text, "确定", "取消", countdown, 0, 0, 0, FALSE, FALSE);
                return false;
            }
        } else {
            connection->LeaveTable(app.GetUserId(), app.GetChairNo());
        }
    }
    app.ReportToHall(m_hWnd);
    app.StopCommThread();
    return true;
}

int CGameFrameWnd::ConfirmExit()
{
    CGameApp& app = App();
    int countdown = 5;
    if (app.IsLeaveLocked()) {
        app.ShowModalBox("生命不息，战斗不止，请继续游戏。\r\n(如果有玩家长时间不活动，请您等待2分钟后再退出)", "确定", "取消",
                         countdown, 0, 0, 0, FALSE, FALSE);
        // While leaving is locked the box only informs; either button keeps the player in the
        // game.
        return 0;
    }
    // Only IDCANCEL keeps the player; every other result counts as consent.
    return app.ShowModalBox("游戏还没有结束，现在退出要扣你分，还要扣你银子。确定退出吗？", "确定", "取消", countdown, 33, 0, 0,
                            FALSE, FALSE) != IDCANCEL;
}

// A seated player in a hidden-table room gets the height of a single row: 1 * 16 + 56 = 72 or 1 *
// 32 + 72 = 104. Otherwise there is one row per player, at most four: 3 players need 104 on a
// small screen and 168 on a large one, and 6 players get the 200 of four.
int CGameFrameWnd::GetPlayerPaneHeight()
{
    CGameApp& app = App();
    const bool small = app.IsSmallScreen() != FALSE;
    if (app.IsHiddenTableRoom() && !app.IsLookerOn()) return small ? 72 : 104;
    int n = app.GetMaxPlayers();
    if (n > 4) n = 4;
    return small ? n * 16 + 56 : n * 32 + 72;
}
