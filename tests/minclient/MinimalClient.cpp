#include "tests/minclient/MinimalClient.h"

#include <string>

#include "framework/GameDoc.h"
#include "framework/GameMessages.h"
#include "net/PvkUtil.h"
#include "platform/mfc/CDocTemplate.h"
#include "tests/minclient/MinimalClientRes.h"

namespace {

CMinimalClientApp& App()
{
    return *static_cast<CMinimalClientApp*>(CGameApp::GetCurrent());
}

void LogUser(const char* event, const UserRecord* user)
{
    if (user) App().Log().Write("%s user=%d chair=%d looker=%d", event, user->userId, user->chairNo, user->isLookerOn);
}

}  // namespace

CMinimalClientApp theApp;

void CRecordingPlayerList::OnPlayerEntered(UserRecord* user) { LogUser("player-entered", user); }
void CRecordingPlayerList::OnPlayerLeft(UserRecord* user) { LogUser("player-left", user); }
void CRecordingPlayerList::AddUser(UserRecord* user) { LogUser("list-add", user); }
void CRecordingPlayerList::RemoveUser(UserRecord* user) { LogUser("list-remove", user); }
void CRecordingPlayerList::ReloadSeats()
{
    App().Log().Write("list-reload");
    LogSeats(App().Log(), App());
}

void LogSeats(CEventLog& log, CGameApp& app)
{
    for (int chair = 0; chair < MAX_SEATS; ++chair) {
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
    ON_MESSAGE(WM_GAME_ENTERED, OnGameEntered)
    ON_MESSAGE(WM_SHOW_USER_INFO, OnShowUserInfo)
END_MESSAGE_MAP()

LRESULT CMinimalFrame::OnGameEntered(WPARAM, LPARAM)
{
    CMinimalClientApp& app = App();
    app.Log().Write("entered table=%d chair=%d looker=%d", app.GetTableNo(), app.GetChairNo(), app.IsLookerOn());
    LogSeats(app.Log(), app);
    // The frame passes the entering on to its pane.
    if (CView* chat = GetActiveView()) chat->SendMessage(WM_GAME_ENTERED);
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
    if (!m_pMainWnd) return FALSE;
    m_pMainWnd->SetWindowText(GetGameTitle());
    m_log.Write("frame wnd=%u", static_cast<unsigned>(reinterpret_cast<uintptr_t>(m_pMainWnd->m_hWnd)));
    AnnounceMainWindow(m_pMainWnd->m_hWnd);
    m_pMainWnd->ShowWindow(SW_SHOWMAXIMIZED);
    m_pMainWnd->UpdateWindow();
    return TRUE;
}

int CMinimalClientApp::ExitInstance()
{
    m_log.Write("exiting");
    const int code = CGameApp::ExitInstance();
    m_log.Write("exit code=%d", code);
    return code;
}
