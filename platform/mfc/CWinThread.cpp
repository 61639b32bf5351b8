#include "platform/mfc/CWinThread.h"

#include <process.h>

#include "platform/mfc/AfxThreadState.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CGdiObject.h"
#include "platform/mfc/CImageList.h"
#include "platform/mfc/CMenu.h"
#include "platform/mfc/CWnd.h"

IMPLEMENT_DYNAMIC(CWinThread, CCmdTarget)

namespace {

// Hand-over between CreateThread and the new thread: the creator waits until the thread has its
// state and its queue, then lets it go on once the creator has finished with the object.
struct ThreadStartup {
    CWinThread* pThread;
    HANDLE hReady;
    HANDLE hGo;
};

}  // namespace

CWinThread* AfxGetThread()
{
    return AfxGetThreadState().pCurrentThread;
}

CWnd* AfxGetMainWnd()
{
    CWinThread* pThread = AfxGetThread();
    return pThread ? pThread->GetMainWnd() : nullptr;
}

BOOL AfxPreTranslateMessage(MSG* pMsg)
{
    if (CWinThread* pThread = AfxGetThread()) return pThread->PreTranslateMessage(pMsg);
    return CWnd::WalkPreTranslateTree(nullptr, pMsg);
}

BOOL AfxPumpMessage()
{
    if (CWinThread* pThread = AfxGetThread()) return pThread->PumpMessage();
    MSG msg;
    if (::GetMessageA(&msg, nullptr, 0, 0) <= 0) return FALSE;
    if (!AfxPreTranslateMessage(&msg)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
    return TRUE;
}

// Temporary objects of the calling thread are deleted at idle time and at the end of the thread.
void AfxDeleteTempMaps()
{
    CWnd::DeleteTempMap();
    CDC::DeleteTempMap();
    CGdiObject::DeleteTempMap();
    CMenu::DeleteTempMap();
    CImageList::DeleteTempMap();
}

// The end of a thread of the layer: its object goes (when asked and auto-delete), its temporaries too.
static void AfxTermThread(BOOL bDelete)
{
    AFX_THREAD_STATE& state = AfxGetThreadState();
    if (CWinThread* pThread = state.pCurrentThread) {
        state.pCurrentThread = nullptr;
        if (bDelete) pThread->Delete();
    }
    CWnd::FreeTempMap();
    CDC::FreeTempMap();
    CGdiObject::FreeTempMap();
    CMenu::FreeTempMap();
    CImageList::FreeTempMap();
}

unsigned __stdcall AfxThreadEntry(void* param)
{
    auto* startup = static_cast<ThreadStartup*>(param);
    CWinThread* pThread = startup->pThread;
    AfxGetThreadState().pCurrentThread = pThread;
    MSG msg;
    ::PeekMessageA(&msg, nullptr, WM_USER, WM_USER, PM_NOREMOVE);  // makes the queue
    HANDLE hGo = startup->hGo;
    ::SetEvent(startup->hReady);  // startup is gone after this
    ::WaitForSingleObject(hGo, INFINITE);
    ::CloseHandle(hGo);

    UINT exitCode;
    if (pThread->m_pfnThreadProc) exitCode = pThread->m_pfnThreadProc(pThread->m_pThreadParams);
    else if (pThread->InitInstance()) exitCode = static_cast<UINT>(pThread->Run());
    else exitCode = static_cast<UINT>(pThread->ExitInstance());
    AfxTermThread(TRUE);
    return exitCode;
}

void AfxEndThread(UINT nExitCode, BOOL bDelete)
{
    AfxTermThread(bDelete);
    _endthreadex(nExitCode);
}

CWinThread::CWinThread() = default;

CWinThread::CWinThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam)
    : m_pfnThreadProc(pfnThreadProc), m_pThreadParams(pParam)
{
}

CWinThread::~CWinThread()
{
    if (m_hThread) ::CloseHandle(m_hThread);
    AFX_THREAD_STATE& state = AfxGetThreadState();
    if (state.pCurrentThread == this) state.pCurrentThread = nullptr;
}

BOOL CWinThread::CreateThread(DWORD dwCreateFlags, UINT nStackSize, LPSECURITY_ATTRIBUTES lpSecurityAttrs)
{
    ThreadStartup startup = {this, ::CreateEventA(nullptr, TRUE, FALSE, nullptr),
                             ::CreateEventA(nullptr, TRUE, FALSE, nullptr)};
    if (!startup.hReady || !startup.hGo) {
        if (startup.hReady) ::CloseHandle(startup.hReady);
        if (startup.hGo) ::CloseHandle(startup.hGo);
        return FALSE;
    }
    unsigned threadId = 0;
    m_hThread = reinterpret_cast<HANDLE>(
        _beginthreadex(lpSecurityAttrs, nStackSize, &AfxThreadEntry, &startup, 0, &threadId));
    if (!m_hThread) {
        ::CloseHandle(startup.hReady);
        ::CloseHandle(startup.hGo);
        return FALSE;
    }
    m_nThreadID = threadId;
    ::WaitForSingleObject(startup.hReady, INFINITE);
    ::CloseHandle(startup.hReady);
    // A thread asked for suspended waits at its start until ResumeThread.
    if (dwCreateFlags & CREATE_SUSPENDED) m_hStartGo = startup.hGo;
    else ReleaseStart(startup.hGo);
    return TRUE;
}

void CWinThread::ReleaseStart(HANDLE hGo)
{
    ::SetEvent(hGo);  // the thread closes it
}

DWORD CWinThread::ResumeThread()
{
    if (m_hStartGo) {
        ReleaseStart(m_hStartGo);
        m_hStartGo = nullptr;
        return 1;  // it was held once
    }
    return ::ResumeThread(m_hThread);
}

int CWinThread::Run()
{
    bool idle = true;
    LONG idleCount = 0;
    for (;;) {
        while (idle && !::PeekMessageA(&m_msgCur, nullptr, 0, 0, PM_NOREMOVE)) {
            if (!OnIdle(idleCount++)) idle = false;
        }
        do {
            if (!PumpMessage()) return ExitInstance();
            if (IsIdleMessage(&m_msgCur)) {
                idle = true;
                idleCount = 0;
            }
        } while (::PeekMessageA(&m_msgCur, nullptr, 0, 0, PM_NOREMOVE));
    }
}

BOOL CWinThread::PumpMessage()
{
    if (::GetMessageA(&m_msgCur, nullptr, 0, 0) <= 0) return FALSE;
    if (!PreTranslateMessage(&m_msgCur)) {
        ::TranslateMessage(&m_msgCur);
        ::DispatchMessageA(&m_msgCur);
    }
    return TRUE;
}

BOOL CWinThread::PreTranslateMessage(MSG* pMsg)
{
    if (!pMsg->hwnd) return DispatchThreadMessageEx(pMsg);
    CWnd* pMainWnd = GetMainWnd();
    if (CWnd::WalkPreTranslateTree(pMainWnd ? pMainWnd->m_hWnd : nullptr, pMsg)) return TRUE;
    // A window that belongs neither to the main window nor to a pop-up it owns still gives the
    // main window its turn.
    if (pMainWnd && pMainWnd->m_hWnd && CWnd::FromHandle(pMsg->hwnd)->GetTopLevelParent()->m_hWnd != pMainWnd->m_hWnd)
        return pMainWnd->PreTranslateMessage(pMsg);
    return FALSE;
}

BOOL CWinThread::DispatchThreadMessageEx(MSG* pMsg)
{
    const AFX_MSGMAP_ENTRY* entry = FindMessageEntry(AfxEntryThreadMessage, pMsg->message, 0, 0);
    if (!entry) return FALSE;
    CallEntry(entry, pMsg->message, pMsg->wParam, pMsg->lParam, 0, nullptr);
    return TRUE;
}

BOOL CWinThread::IsIdleMessage(MSG* pMsg)
{
    // Timers, paints and mouse moves come too often to restart the idle work.
    return pMsg->message != WM_TIMER && pMsg->message != WM_PAINT && pMsg->message != WM_MOUSEMOVE &&
           pMsg->message != WM_NCMOUSEMOVE && pMsg->message != 0x0118;  // the caret blink
}

BOOL CWinThread::OnIdle(LONG lCount)
{
    if (lCount <= 0) return TRUE;
    AfxDeleteTempMaps();
    return FALSE;
}

int CWinThread::ExitInstance()
{
    return static_cast<int>(m_msgCur.wParam);
}

void CWinThread::Delete()
{
    if (m_bAutoDelete) delete this;
}

namespace {

// Starts the thread held at its start, sets its priority, and lets it go unless the caller wants
// it suspended.
CWinThread* StartThread(CWinThread* pThread, int nPriority, UINT nStackSize, DWORD dwCreateFlags,
                        LPSECURITY_ATTRIBUTES lpSecurityAttrs)
{
    if (!pThread->CreateThread(dwCreateFlags | CREATE_SUSPENDED, nStackSize, lpSecurityAttrs)) {
        delete pThread;
        return nullptr;
    }
    pThread->SetThreadPriority(nPriority);
    if (!(dwCreateFlags & CREATE_SUSPENDED)) pThread->ResumeThread();
    return pThread;
}

}  // namespace

CWinThread* AfxBeginThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam, int nPriority, UINT nStackSize,
                           DWORD dwCreateFlags, LPSECURITY_ATTRIBUTES lpSecurityAttrs)
{
    return StartThread(new CWinThread(pfnThreadProc, pParam), nPriority, nStackSize, dwCreateFlags, lpSecurityAttrs);
}

CWinThread* AfxBeginThread(CRuntimeClass* pThreadClass, int nPriority, UINT nStackSize, DWORD dwCreateFlags,
                           LPSECURITY_ATTRIBUTES lpSecurityAttrs)
{
    if (!pThreadClass || !pThreadClass->IsDerivedFrom(RUNTIME_CLASS(CWinThread))) return nullptr;
    auto* pThread = static_cast<CWinThread*>(pThreadClass->CreateObject());
    return pThread ? StartThread(pThread, nPriority, nStackSize, dwCreateFlags, lpSecurityAttrs) : nullptr;
}
