/*
 * Keeps the application object and takes the process from start to exit. The first CWinApp
 * constructed registers itself in g_pApp, so one must exist before AfxWinMain runs. AfxWinMain
 * stores the start-up values in it, calls InitInstance and then enters the message loop or cleans
 * up. Document templates are owned here and deleted with the application.
 */
#include "platform/mfc/CWinApp.h"

#include <cstdlib>

#include "platform/mfc/AfxThreadState.h"
#include "platform/mfc/CCommandLineInfo.h"
#include "platform/mfc/CDocTemplate.h"
#include "platform/mfc/CWnd.h"

IMPLEMENT_DYNAMIC(CWinApp, CWinThread)

namespace {

CWinApp* g_pApp = nullptr;

}  // namespace

CWinApp* AfxGetApp()
{
    return g_pApp;
}

HINSTANCE AfxGetInstanceHandle()
{
    // Until AfxWinMain has stored the instance, the handle of the executable stands in.
    return g_pApp && g_pApp->m_hInstance ? g_pApp->m_hInstance : ::GetModuleHandleA(nullptr);
}

HINSTANCE AfxGetResourceHandle()
{
    return AfxGetInstanceHandle();
}

CWinApp::CWinApp(LPCSTR lpszAppName) : m_appName(lpszAppName)
{
    // The application is the thread that makes it: the main thread.
    if (!g_pApp) g_pApp = this;
    // Points into m_appName, so it holds only while that string is unchanged.
    m_pszAppName = lpszAppName ? m_appName.GetString() : nullptr;
    // Keeps CWinThread::Delete from deleting an object that its creator owns.
    m_bAutoDelete = FALSE;
    m_nThreadID = ::GetCurrentThreadId();
    AfxGetThreadState().pCurrentThread = this;
}

CWinApp::~CWinApp()
{
    while (!m_templates.IsEmpty()) delete static_cast<CDocTemplate*>(m_templates.RemoveHead());
    if (g_pApp == this) g_pApp = nullptr;
}

void CWinApp::OnFileNew()
{
    if (!m_templates.IsEmpty()) static_cast<CDocTemplate*>(m_templates.GetHead())->OpenDocumentFile(nullptr);
}

void CWinApp::ParseCommandLine(CCommandLineInfo& rCmdInfo) const
{
    for (int i = 1; i < __argc; ++i) {
        const char* pszParam = __argv[i];
        const BOOL bFlag = pszParam[0] == '-' || pszParam[0] == '/';
        // One leading '-' or '/' is cut off and reported as the flag: "-x" arrives as "x" with
        // TRUE. The last argument is marked as such.
        rCmdInfo.ParseParam(bFlag ? pszParam + 1 : pszParam, bFlag, i == __argc - 1);
    }
}

BOOL CWinApp::ProcessShellCommand(CCommandLineInfo& rCmdInfo)
{
    switch (rCmdInfo.m_nShellCommand) {
    case CCommandLineInfo::FileNew:
        OnFileNew();
        return m_pMainWnd != nullptr;
    case CCommandLineInfo::FileNothing:
        return TRUE;
    default:
        return FALSE;
    }
}

int CWinApp::Run()
{
    // The posted WM_QUIT makes the first GetMessage return 0, so the base loop still leaves
    // through ExitInstance.
    if (!m_pMainWnd) ::PostQuitMessage(0);  // nothing would ever end the loop
    return CWinThread::Run();
}

HICON CWinApp::LoadIcon(UINT nIDResource) const
{
    return ::LoadIconA(AfxGetResourceHandle(), MAKEINTRESOURCEA(nIDResource));
}

HCURSOR CWinApp::LoadCursor(UINT nIDResource) const
{
    return ::LoadCursorA(AfxGetResourceHandle(), MAKEINTRESOURCEA(nIDResource));
}

int AfxWinMain(HINSTANCE hInstance, HINSTANCE, LPSTR lpCmdLine, int nCmdShow)
{
    CWinApp* pApp = AfxGetApp();
    if (!pApp) return -1;
    pApp->m_hInstance = hInstance;
    pApp->m_lpCmdLine = lpCmdLine;
    pApp->m_nCmdShow = nCmdShow;
    pApp->m_nThreadID = ::GetCurrentThreadId();
    AfxGetThreadState().pCurrentThread = pApp;

    int exitCode;
    if (pApp->InitInstance()) {
        // Run calls ExitInstance itself when its loop ends, so only the other branch calls it
        // here.
        exitCode = pApp->Run();
    } else {
        // A failed start-up still ends cleanly: no window left behind, ExitInstance runs.
        if (pApp->m_pMainWnd && pApp->m_pMainWnd->m_hWnd) pApp->m_pMainWnd->DestroyWindow();
        exitCode = pApp->ExitInstance();
    }
    AfxDeleteTempMaps();
    return exitCode;
}
