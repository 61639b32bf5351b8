/*
 * Runs the framework with thin overrides that log an event and then hand it to the base class.
 * InitInstance opens the log, starts the base application and creates document, frame and chat
 * view through a template; the frame adds the player list while it is being created.
 * WM_GAME_ENTERED reaches the frame first, which logs the seats and sends the message on to both
 * panes. The views and the frame find the log through App().
 */
#include "tests/minclient/MinimalClient.h"

#include <string>

#include "framework/GameDoc.h"
#include "framework/GameMessages.h"
#include "net/PvkUtil.h"
#include "platform/mfc/CDocTemplate.h"
#include "tests/minclient/MinimalClientRes.h"

namespace {

// The frame's view takes the first pane id, so the player list gets the next one.
constexpr UINT PLAYER_PANE_ID = AFX_IDW_PANE_FIRST + 1;

CMinimalClientApp& App()
{
    return *static_cast<CMinimalClientApp*>(CGameApp::GetCurrent());
}

// A null user writes no line.
void LogUser(const char* event, const UserRecord* user)
{
    if (user) App().Log().Write("%s user=%d chair=%d looker=%d", event, user->userId, user->chairNo, user->isLookerOn);
}

}  // namespace

CMinimalClientApp theApp;

BEGIN_MESSAGE_MAP(CLoggedPlayerView, CGamePlayerView)
    ON_MESSAGE(WM_GAME_ENTERED, OnGameEntered)
END_MESSAGE_MAP()

CLoggedPlayerView::CLoggedPlayerView() : CGamePlayerView(IDD_MIN_PLAYERS) {}

// Joins column 0 of the rows with commas: rows A and B give "rows names=A,B", an empty list gives
// "rows names=".
void CLoggedPlayerView::LogRows()
{
    std::string names;
    for (int row = 0; row < GetList().GetItemCount(); ++row) {
        if (row) names += ',';
        names += GetList().GetItemText(row, 0).GetString();
    }
    App().Log().Write("rows names=%s", names.c_str());
}

void CLoggedPlayerView::AddUser(UserRecord* user)
{
    LogUser("list-add", user);
    CGamePlayerView::AddUser(user);
    LogRows();
}

// The user is logged before the base call and the rows after it, so the log shows the request
// first and then its result.
void CLoggedPlayerView::RemoveUser(UserRecord* user)
{
    LogUser("list-remove", user);
    CGamePlayerView::RemoveUser(user);
    LogRows();
}

void CLoggedPlayerView::InsertUser(UserRecord* user)
{
    CGamePlayerView::InsertUser(user);
    LogRows();
}

void CLoggedPlayerView::DeleteUser(UserRecord* user)
{
    LogUser("list-delete", user);
    CGamePlayerView::DeleteUser(user);
    LogRows();
}

void CLoggedPlayerView::ReloadSeats()
{
    // The seats are logged before the list is rebuilt, so the rows that follow can be compared
    // with them.
    App().Log().Write("list-reload");
    LogSeats(App().Log(), App());
    CGamePlayerView::ReloadSeats();
    LogRows();
}

LRESULT CLoggedPlayerView::OnGameEntered(WPARAM wParam, LPARAM lParam)
{
    // This class's map entry takes the message before the base's, so the base handler has to be
    // called explicitly or its work would be lost.
    CGamePlayerView::OnGameEntered(wParam, lParam);
    LogRows();
    return 0;
}

void LogSeats(CEventLog& log, CGameApp& app)
{
    for (int chair = 0; chair < MAX_SEATS; ++chair) {
        // A seat without a record, or with user id 0, is left out.
        const UserRecord* seat = app.GetSeatRecord(chair);
        if (seat && seat->userId) log.Write("seat chair=%d user=%d name=%s", chair, seat->userId, seat->name);
    }
}

IMPLEMENT_DYNCREATE(CMinimalChatView, CGameChatView)

BEGIN_MESSAGE_MAP(CMinimalChatView, CGameChatView)
    ON_MESSAGE(WM_CHAT_APPEND, OnLoggedAppend)
END_MESSAGE_MAP()

CMinimalChatView::CMinimalChatView() : CGameChatView(IDD_MIN_CHAT)
{
    SetLogControlId(IDC_MIN_CHAT_LOG);
}

LRESULT CMinimalChatView::OnLoggedAppend(WPARAM wParam, LPARAM lParam)
{
    std::string line;
    // wParam carries the text pointer; null gives an empty line. Line breaks are escaped so that
    // each chat text stays on one log line, while the base receives the original text.
    for (const char* c = reinterpret_cast<const char*>(wParam); c && *c; ++c) {
        if (*c == '\r') line += "\\r";
        else if (*c == '\n') line += "\\n";
        else line += *c;
    }
    App().Log().Write("chat text=%s", line.c_str());
    return CGameChatView::OnChatAppend(wParam, lParam);
}

IMPLEMENT_DYNCREATE(CMinimalFrame, CGameFrameWnd)

BEGIN_MESSAGE_MAP(CMinimalFrame, CGameFrameWnd)
    ON_WM_CREATE()
    ON_MESSAGE(WM_GAME_ENTERED, OnGameEntered)
    ON_MESSAGE(WM_SHOW_USER_INFO, OnShowUserInfo)
END_MESSAGE_MAP()

int CMinimalFrame::OnCreate(LPCREATESTRUCTA lpcs)
{
    // The base must succeed before the list is added; -1 from either step makes the window's
    // creation fail.
    if (CGameFrameWnd::OnCreate(lpcs) == -1) return -1;
    if (!m_players.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 200), this, PLAYER_PANE_ID, nullptr)) {
        return -1;
    }
    return 0;
}

LRESULT CMinimalFrame::OnGameEntered(WPARAM, LPARAM)
{
    CMinimalClientApp& app = App();
    app.Log().Write("entered table=%d chair=%d looker=%d", app.GetTableNo(), app.GetChairNo(), app.IsLookerOn());
    LogSeats(app.Log(), app);
    // The frame passes the entering on to its panes.
    if (CView* chat = GetActiveView()) chat->SendMessage(WM_GAME_ENTERED);
    m_players.SendMessage(WM_GAME_ENTERED);
    return 0;
}

LRESULT CMinimalFrame::OnShowUserInfo(WPARAM wParam, LPARAM)
{
    LogUser("details", reinterpret_cast<const UserRecord*>(wParam));
    return 0;
}

CMinimalClientApp::CMinimalClientApp() : CGameApp("Zelk", 21398, 5, 1) {}

BOOL CMinimalClientApp::InitInstance()
{
    char folder[PVK_PATH_MAX_OUT] = "";
    PvkGetModuleDir(folder);
    // The log is opened before the base starts, so that a failed start is recorded too. The file
    // name is appended directly, so the folder must end with a separator.
    m_log.Open(std::string(folder) + "client.log");
    m_log.Write("start launch=%s", GetCommandLineA());
    if (!CGameApp::InitInstance()) {
        m_log.Write("start-failed");
        return FALSE;
    }
    m_log.Write("connected");
    AddDocTemplate(new CSingleDocTemplate(0, RUNTIME_CLASS(CGameDoc), RUNTIME_CLASS(CMinimalFrame),
                                          RUNTIME_CLASS(CMinimalChatView)));
    OnFileNew();
    // OnFileNew returns no result here, so a missing main window is the sign that creating the
    // frame failed.
    if (!m_pMainWnd) return FALSE;
    m_pMainWnd->SetWindowText(GetGameTitle());
    m_log.Write("frame wnd=%u", static_cast<unsigned>(reinterpret_cast<uintptr_t>(m_pMainWnd->m_hWnd)));
    // The window handle exists only from here on, and it is announced before the window is shown.
    AnnounceMainWindow(m_pMainWnd->m_hWnd);
    m_pMainWnd->ShowWindow(SW_SHOWMAXIMIZED);
    m_pMainWnd->UpdateWindow();
    return TRUE;
}

int CMinimalClientApp::ExitInstance()
{
    m_log.Write("exiting");
    // With a line on either side of the base call, a shutdown that gets stuck in it shows as
    // "exiting" without an exit code.
    const int code = CGameApp::ExitInstance();
    m_log.Write("exit code=%d", code);
    return code;
}
