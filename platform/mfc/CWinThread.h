#pragma once
// A thread of the application. A user-interface thread (made from a runtime class) runs
// InitInstance, then its message loop until WM_QUIT, then ExitInstance; messages posted to the
// thread itself (no window) go to the handlers of its message map. Its queue exists before
// AfxBeginThread returns, so nothing posted right after the start is lost.
#include <windows.h>

#include "platform/mfc/CCmdTarget.h"

class CWnd;

using AFX_THREADPROC = UINT (*)(LPVOID);

class CWinThread : public CCmdTarget {
    DECLARE_DYNAMIC(CWinThread)
public:
    CWinThread();
    CWinThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam);  // a worker thread
    ~CWinThread() override;

    BOOL CreateThread(DWORD dwCreateFlags = 0, UINT nStackSize = 0, LPSECURITY_ATTRIBUTES lpSecurityAttrs = nullptr);

    CWnd* m_pMainWnd = nullptr;
    CWnd* m_pActiveWnd = nullptr;
    BOOL m_bAutoDelete = TRUE;  // deleted when the thread ends
    HANDLE m_hThread = nullptr;
    DWORD m_nThreadID = 0;
    operator HANDLE() const { return m_hThread; }

    BOOL SetThreadPriority(int nPriority) const { return ::SetThreadPriority(m_hThread, nPriority); }
    DWORD ResumeThread();  // also lets a thread created suspended start
    BOOL PostThreadMessage(UINT message, WPARAM wParam, LPARAM lParam) const
    { return ::PostThreadMessageA(m_nThreadID, message, wParam, lParam); }

    virtual CWnd* GetMainWnd() { return m_pMainWnd; }
    virtual BOOL InitInstance() { return FALSE; }  // true: run the message loop
    virtual int Run();
    virtual BOOL PreTranslateMessage(MSG* pMsg);
    virtual BOOL PumpMessage();                    // false on WM_QUIT
    virtual BOOL OnIdle(LONG lCount);              // true: more idle work
    virtual BOOL IsIdleMessage(MSG* pMsg);
    virtual int ExitInstance();
    virtual void Delete();
    // A message posted to the thread: to its map's thread-message handlers.
    BOOL DispatchThreadMessageEx(MSG* pMsg);

    MSG m_msgCur = {};

protected:
    AFX_THREADPROC m_pfnThreadProc = nullptr;
    LPVOID m_pThreadParams = nullptr;

private:
    HANDLE m_hStartGo = nullptr;  // set while a thread created suspended waits at its start
    static void ReleaseStart(HANDLE hGo);
    friend unsigned __stdcall AfxThreadEntry(void*);
    friend class CWinApp;
};

// Starts a worker thread running pfnThreadProc(pParam) or a user-interface thread of the class.
CWinThread* AfxBeginThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam, int nPriority = THREAD_PRIORITY_NORMAL,
                           UINT nStackSize = 0, DWORD dwCreateFlags = 0,
                           LPSECURITY_ATTRIBUTES lpSecurityAttrs = nullptr);
CWinThread* AfxBeginThread(CRuntimeClass* pThreadClass, int nPriority = THREAD_PRIORITY_NORMAL, UINT nStackSize = 0,
                           DWORD dwCreateFlags = 0, LPSECURITY_ATTRIBUTES lpSecurityAttrs = nullptr);
// Ends the calling thread of the layer (its object deleted when auto-delete).
void AfxEndThread(UINT nExitCode, BOOL bDelete = TRUE);

CWinThread* AfxGetThread();
CWnd* AfxGetMainWnd();
// One message of the calling thread's queue through PreTranslateMessage and dispatch; false on WM_QUIT.
BOOL AfxPumpMessage();
BOOL AfxPreTranslateMessage(MSG* pMsg);
// Deletes the temporary window, DC, GDI, menu and image-list objects of the calling thread.
void AfxDeleteTempMaps();
