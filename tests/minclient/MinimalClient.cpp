#include "tests/minclient/MinimalClient.h"

#include "framework/GameDoc.h"
#include "framework/GameMessages.h"
#include "framework/GameView.h"
#include "net/PvkUtil.h"
#include "platform/mfc/CDocTemplate.h"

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
                                          RUNTIME_CLASS(CGameView)));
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
