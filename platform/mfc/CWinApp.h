#pragma once
// The application: the process's one main user-interface thread. AfxWinMain runs InitInstance,
// then Run (the message loop until the main window is gone), and ExitInstance in every case,
// also after a failed start-up.
#include <windows.h>

#include "platform/mfc/CList.h"
#include "platform/mfc/CString.h"
#include "platform/mfc/CWinThread.h"

class CCommandLineInfo;
class CDocTemplate;

class CWinApp : public CWinThread {
    DECLARE_DYNAMIC(CWinApp)
public:
    explicit CWinApp(LPCSTR lpszAppName = nullptr);
    ~CWinApp() override;

    LPCSTR m_pszAppName = nullptr;
    HINSTANCE m_hInstance = nullptr;
    LPSTR m_lpCmdLine = nullptr;
    int m_nCmdShow = SW_SHOWNORMAL;

    BOOL InitInstance() override { return TRUE; }
    int Run() override;
    BOOL OnIdle(LONG lCount) override { return CWinThread::OnIdle(lCount); }
    int ExitInstance() override { return static_cast<int>(m_msgCur.wParam); }

    // Templates belong to the application from here on.
    void AddDocTemplate(CDocTemplate* pTemplate) { m_templates.AddTail(pTemplate); }
    // A new document of the first template: its frame becomes the main window.
    virtual void OnFileNew();
    void ParseCommandLine(CCommandLineInfo& rCmdInfo) const;
    // FileNew and FileNothing; false when the main window did not come about or for other commands.
    BOOL ProcessShellCommand(CCommandLineInfo& rCmdInfo);

    HICON LoadIcon(UINT nIDResource) const;
    HCURSOR LoadCursor(UINT nIDResource) const;
    HCURSOR LoadStandardCursor(LPCSTR lpszCursorName) const { return ::LoadCursorA(nullptr, lpszCursorName); }
    HICON LoadStandardIcon(LPCSTR lpszIconName) const { return ::LoadIconA(nullptr, lpszIconName); }

private:
    CString m_appName;
    CPtrList m_templates;
};

CWinApp* AfxGetApp();
HINSTANCE AfxGetInstanceHandle();
HINSTANCE AfxGetResourceHandle();
// The application's start: what WinMain does.
int AfxWinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow);
