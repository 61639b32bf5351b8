#include "framework/GameApp.h"

#include "framework/GameUtil.h"

CGameApp* CGameApp::GetCurrent()
{
    return dynamic_cast<CGameApp*>(AfxGetApp());
}

CGameApp::CGameApp(const char* gameCode, int defaultPort, int versionMajor, int versionMinor)
    : CWinApp(nullptr),
      m_gameCode(gameCode),
      m_defaultPort(defaultPort),
      m_versionMajor(versionMajor),
      m_versionMinor(versionMinor)
{
    m_portraits32.Create(32, 32, ILC_COLORDDB | ILC_MASK, 4, 1);
    m_portraits16.Create(16, 16, ILC_COLORDDB | ILC_MASK, 4, 1);
}

CGameApp::~CGameApp()
{
    SecureZeroMemory(m_messageKey.bytes, sizeof m_messageKey.bytes);
}

CString CGameApp::GetGameIniPath() const
{
    CString path;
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
    return m_messageKeyLoaded;
}

void* CGameApp::GetGameInfoRecord()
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
    return !m_launch.isLookerOn && (m_room.roomOptions & ROOM_OPTION_SILVER) && (m_room.roomFlags & ROOM_FLAG_SAFE_BOX);
}

void CGameApp::PromptSilverTooLow(const uint8_t*, int) {}

void CGameApp::PromptSilverTooHigh(const uint8_t*, int) {}

void CGameApp::InitTableIdleTimeout() {}

void CGameApp::StopTableIdleTimer() {}

void CGameApp::AddChatLine(const char*) {}
