#include "framework/GameApp.h"

#include "framework/GameUtil.h"

CGameApp::CGameApp(const char* gameCode, int defaultPort, int versionMajor, int versionMinor)
    : m_gameCode(gameCode), m_defaultPort(defaultPort), m_versionMajor(versionMajor), m_versionMinor(versionMinor)
{
    m_portraits32 = ImageList_Create(32, 32, ILC_COLORDDB | ILC_MASK, 4, 1);
    m_portraits16 = ImageList_Create(16, 16, ILC_COLORDDB | ILC_MASK, 4, 1);
}

CGameApp::~CGameApp()
{
    if (m_portraits32) ImageList_Destroy(m_portraits32);
    if (m_portraits16) ImageList_Destroy(m_portraits16);
    SecureZeroMemory(m_messageKey.bytes, sizeof m_messageKey.bytes);
}

CString CGameApp::GetGameIniPath() const
{
    CString path;
    path.Format("%s%s.ini", GetProgramDir().GetString(), m_gameCode.GetString());
    return path;
}

bool CGameApp::LoadKeys(CString& error)
{
    return LoadKeySetting(GetGameIniPath(), KEY_MESSAGE, m_messageKey, error);
}

void* CGameApp::GetGameInfoRecord()
{
    return nullptr;
}

int CGameApp::GetEnterOption()
{
    return 0;
}
