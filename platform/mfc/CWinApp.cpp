#include "platform/mfc/CWinApp.h"

#include "platform/mfc/AfxThreadState.h"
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
    m_pszAppName = lpszAppName ? m_appName.GetString() : nullptr;
    m_bAutoDelete = FALSE;
    m_nThreadID = ::GetCurrentThreadId();
    AfxGetThreadState().pCurrentThread = this;
}

CWinApp::~CWinApp()
{
    if (g_pApp == this) g_pApp = nullptr;
}

int CWinApp::Run()
{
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
        exitCode = pApp->Run();
    } else {
        // A failed start-up still ends cleanly: no window left behind, ExitInstance runs.
        if (pApp->m_pMainWnd && pApp->m_pMainWnd->m_hWnd) pApp->m_pMainWnd->DestroyWindow();
        exitCode = pApp->ExitInstance();
    }
    AfxDeleteTempMaps();
    return exitCode;
}
