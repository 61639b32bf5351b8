/*
 * Starts and ends the game program and decides how a sound is played. Start-up loads the settings,
 * runs the framework's initialisation and only then creates the main window; exit saves the
 * settings before the framework shuts down. A failure on the way makes InitInstance return FALSE,
 * which ends the program.
 */
#include "game/ZelkApp.h"

#include "framework/GameDoc.h"
#include "framework/GameUtil.h"
#include "framework/GameView.h"
#include "game/MainFrame.h"
#include "game/SoundPlayer.h"
#include "game/TableView.h"
#include "platform/mfc/CCommandLineInfo.h"
#include "platform/mfc/CDocTemplate.h"
#include "res/ZelkRes.h"

CZelkApp* CZelkApp::GetCurrent()
{
    // The cast is unchecked: it relies on the running application being this class. Null stays
    // null.
    return static_cast<CZelkApp*>(CGameApp::GetCurrent());
}

CZelkApp::CZelkApp() : CGameApp("Zelk", DEFAULT_PORT, VERSION_MAJOR, VERSION_MINOR) {}

CZelkApp::~CZelkApp() = default;

BOOL CZelkApp::InitInstance()
{
    LoadSettings();
    if (!CGameApp::InitInstance()) return FALSE;
    return CreateMainWindow();
}

void CZelkApp::PrefetchWindowResources()
{
    // The table's pictures and card images, while the application connects.
    CPicture::Prefetch(CTableView::GetPicturePaths(GetProgramDir()));
    CCardArea::PrefetchCardImages();
}

int CZelkApp::ExitInstance()
{
    SaveSettings();
    return CGameApp::ExitInstance();
}

void CZelkApp::LoadSettings()
{
    m_settings.Load(GetGameIniPath());
}

void CZelkApp::SaveSettings()
{
    m_settings.Save(GetGameIniPath());
}

BOOL CZelkApp::CreateMainWindow()
{
    // The frame builds its own panes; the template's view is never shown.
    AddDocTemplate(new CSingleDocTemplate(IDR_MAINFRAME, RUNTIME_CLASS(CGameDoc), RUNTIME_CLASS(CMainFrame),
                                          RUNTIME_CLASS(CGameView)));
    // The command line is the launch string, never a file to open.
    CCommandLineInfo command;
    ParseCommandLine(command);
    // Set after parsing, because ParseCommandLine turns a bare argument into a file to open.
    // FileNew makes ProcessShellCommand create the document and frame from the template above.
    command.m_nShellCommand = CCommandLineInfo::FileNew;
    m_nCmdShow = SW_SHOWMAXIMIZED;
    if (!ProcessShellCommand(command) || !m_pMainWnd) return FALSE;
    AnnounceMainWindow(m_pMainWnd->m_hWnd);
    ::SetWindowPos(m_pMainWnd->m_hWnd, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    m_pMainWnd->ShowWindow(SW_SHOWMAXIMIZED);
    m_pMainWnd->UpdateWindow();
    ::SetForegroundWindow(m_pMainWnd->m_hWnd);
    m_pMainWnd->SetWindowText(GetGameTitle());
    return TRUE;
}

void CZelkApp::PlaySound(UINT soundId, DWORD flags)
{
    if (!m_settings.AllowsSound(soundId)) return;
    CMainFrame* frame = CMainFrame::GetCurrent();
    CSoundPlayer* player = frame ? frame->GetSoundPlayer() : nullptr;
    // A missing frame, a missing player or a failed Play falls through to the resource sound, so
    // effects do not depend on the main window. The caller's flags matter only on that second
    // path.
    if (player && player->Play(soundId)) return;
    PlaySoundResourceFlags(soundId, flags);
}
