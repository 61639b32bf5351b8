/*
 * Holds what the whole game program shares, such as its settings paths, keys and portrait lists,
 * and passes table and chat requests on to the main frame's views. The frame and view are looked
 * up anew on each request, and a request does nothing while either is absent. LoadKeys fills the
 * two keys and the destructor wipes them.
 */
#include "framework/GameApp.h"

#include "framework/GameFrameWnd.h"
#include "framework/GameSkinManager.h"
#include "framework/GameUtil.h"

CGameApp* CGameApp::GetCurrent()
{
    // Null when there is no application object or it is not a CGameApp, so callers have to check.
    return dynamic_cast<CGameApp*>(AfxGetApp());
}

CGameApp::CGameApp(const char* gameCode, int defaultPort, int versionMajor, int versionMinor)
    : CWinApp(nullptr),
      m_gameCode(gameCode),
      m_defaultPort(defaultPort),
      m_versionMajor(versionMajor),
      m_versionMinor(versionMinor)
{
    m_smallScreen = GetSystemMetrics(SM_CYSCREEN) <= 600;
    // Both lists start with room for 4 images and grow by 1.
    m_portraits32.Create(32, 32, ILC_COLORDDB | ILC_MASK, 4, 1);
    m_portraits16.Create(16, 16, ILC_COLORDDB | ILC_MASK, 4, 1);
}

CGameApp::~CGameApp()
{
    FreeSignRequests();
    if (m_relaunchOnExit) Relaunch();
    // SecureZeroMemory is used because a compiler may drop a plain memset on an object that is
    // about to end.
    SecureZeroMemory(m_messageKey.bytes, sizeof m_messageKey.bytes);
    SecureZeroMemory(m_hallKey.bytes, sizeof m_hallKey.bytes);
}

CString CGameApp::GetGameIniPath() const
{
    CString path;
    // No separator is added between directory and name, so the directory must already end in one.
    path.Format("%s%s.ini", GetProgramDir().GetString(), m_gameCode.GetString());
    return path;
}

CString CGameApp::GetHallIniPath() const
{
    CString path;
    path.Format("%sRariVero.ini", GetHallDir().GetString());
    return path;
}

bool CGameApp::LoadKeys(CString& error)
{
    m_messageKeyLoaded = LoadKeySetting(GetGameIniPath(), KEY_MESSAGE, m_messageKey, error);
    // The first failure ends the load: the hall key is then not read, and its loaded flag keeps
    // its earlier value.
    if (!m_messageKeyLoaded) return false;
    m_hallKeyLoaded = LoadKeySetting(GetGameIniPath(), KEY_HALL, m_hallKey, error);
    return m_hallKeyLoaded;
}

void* CGameApp::GetGameInfoRecord()
{
    return nullptr;
}

void* CGameApp::GetExtension()
{
    return nullptr;
}

int CGameApp::GetEnterOption()
{
    return 0;
}

CGameConnection* CGameApp::GetConnection()
{
    return nullptr;
}

BOOL CGameApp::IsSafeBoxEnabled()
{
    // Needs a player rather than a looker, and both room bits set; the && chain also turns the
    // masked bits into plain TRUE or FALSE.
    return !m_launch.isLookerOn && (m_room.roomOptions & ROOM_OPTION_SILVER) && (m_room.roomFlags & ROOM_FLAG_SAFE_BOX);
}

BOOL CGameApp::IsGamePlaying()
{
    CGameFrameWnd* frame = CGameFrameWnd::GetMainFrame();
    CGameTableHooks* table = frame ? frame->GetTableView() : nullptr;
    // Without a frame or a table view the answer is FALSE, the same as for a stopped clock.
    return table && table->IsClockRunning();
}

CGameNotifyHandler* CGameApp::GetNotifyHandler()
{
    return nullptr;
}

void CGameApp::PlaySound(UINT, DWORD) {}

void CGameApp::InitTableIdleTimeout()
{
    CGameFrameWnd* frame = CGameFrameWnd::GetMainFrame();
    if (CGameTableHooks* table = frame ? frame->GetTableView() : nullptr) table->InitIdleTimeout();
}

void CGameApp::StopTableIdleTimer()
{
    CGameFrameWnd* frame = CGameFrameWnd::GetMainFrame();
    if (CGameTableHooks* table = frame ? frame->GetTableView() : nullptr) table->StopIdleTimer();
}

void CGameApp::ResetTablePane()
{
    CGameFrameWnd* frame = CGameFrameWnd::GetMainFrame();
    if (CGameTableHooks* table = frame ? frame->GetTableView() : nullptr) table->ResetTable();
}

void CGameApp::AddChatLine(const char* text)
{
    CGameFrameWnd* frame = CGameFrameWnd::GetMainFrame();
    // A line that arrives while there is no chat view is dropped, not kept for later.
    if (CGameChatHooks* chat = frame ? frame->GetChatView() : nullptr) chat->AppendChatLine(text);
}
