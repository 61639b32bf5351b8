#pragma once
// What the command line asks the application to do.
#include <windows.h>

#include "platform/mfc/CString.h"

class CCommandLineInfo {
public:
    enum { FileNew, FileOpen, FileNothing };
    virtual ~CCommandLineInfo() = default;
    // One argument: a flag (after '-' or '/') or a file name, which asks to open that file.
    virtual void ParseParam(const char* pszParam, BOOL bFlag, BOOL bLast);

    int m_nShellCommand = FileNew;
    CString m_strFileName;
};
