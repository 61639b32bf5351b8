/*
 * Records a file name to open; flags and later names are ignored.
 */
#include "platform/mfc/CCommandLineInfo.h"

void CCommandLineInfo::ParseParam(const char* pszParam, BOOL bFlag, BOOL)
{
    if (bFlag || !m_strFileName.IsEmpty()) return;
    m_strFileName = pszParam;
    m_nShellCommand = FileOpen;
}
