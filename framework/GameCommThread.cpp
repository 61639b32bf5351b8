/*
 * Runs a message loop that relays socket messages to a target window and shows wait texts in its
 * own dialog. InitInstance makes the queue, then the windows, and signals an event after each
 * step. Posted messages carry heap objects that belong to whoever takes them out, so each handler
 * passes them on or frees them. OnQuit destroys the windows and ends the loop; ExitInstance then
 * frees what is still queued.
 */
#include "framework/GameCommThread.h"

#include "framework/GameCommDlg.h"
#include "framework/GameMessages.h"
#include "net/PvkRequest.h"
#include "net/PvkSocketWindow.h"

#include <cstring>

namespace {
CGameCommThread* g_commThread = nullptr;

void FreeSocketData(MessageContext* context, RequestRecord* record)
{
    if (record) PvkFreeRequestData(record);
    delete record;
    delete context;
}
}  // namespace

CGameCommThread* GetCommThread()
{
    return g_commThread;
}

void SetCommThread(CGameCommThread* thread)
{
    g_commThread = thread;
}

// The copy includes the terminator and must be released with delete[], as OnWaitText() and
// ExitInstance() do. The text must not be null.
char* NewMessageText(const char* text)
{
    const size_t length = std::strlen(text);
    char* copy = new char[length + 1];
    std::memcpy(copy, text, length + 1);
    return copy;
}

IMPLEMENT_DYNCREATE(CGameCommThread, CWinThread)

BEGIN_MESSAGE_MAP(CGameCommThread, CWinThread)
    ON_THREAD_MESSAGE(WM_COMM_SET_TARGET, OnSetTarget)
    ON_THREAD_MESSAGE(WM_COMM_QUIT, OnQuit)
    ON_THREAD_MESSAGE(WM_SOCKET_DATA, OnSocketData)
    ON_THREAD_MESSAGE(WM_COMM_WAIT_TEXT, OnWaitText)
END_MESSAGE_MAP()

CGameCommThread::CGameCommThread() : m_windowsMade(CreateEventA(nullptr, TRUE, FALSE, nullptr)) {}

CGameCommThread::~CGameCommThread()
{
    delete m_dialog;
    if (m_windowsMade) CloseHandle(m_windowsMade);
}

HWND CGameCommThread::GetDialogWindow() const
{
    // The event is manual-reset, so once set it lets later calls through at once. Calling this on
    // the communication thread before InitInstance() ends would wait out the full time.
    if (m_windowsMade) WaitForSingleObject(m_windowsMade, WINDOWS_WAIT_MS);
    return m_dialogWnd;
}

BOOL CGameCommThread::InitInstance()
{
    // Making the windows takes long (the first windows of the process): the starter goes on
    // connecting meanwhile. It only needs the queue, which this call makes, for its wait text.
    MSG peek;
    PeekMessageA(&peek, nullptr, 0, 0, PM_NOREMOVE);
    if (m_ready) SetEvent(m_ready);
    m_ready = nullptr;
    LPCSTR windowClass = AfxRegisterWndClass(0);
    const BOOL made = m_hiddenWnd.CreateEx(0, windowClass, "", 0, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                                           CW_USEDEFAULT, nullptr, nullptr);
    if (made) {
        m_pMainWnd = &m_hiddenWnd;
        m_dialog = new CGameCommDlg(&m_hiddenWnd);
        if (m_dialog->Create(CGameCommDlg::IDD, &m_hiddenWnd)) m_dialogWnd = m_dialog->m_hWnd;
    }
    // Signalled on failure too, so that waiters need not sit out the timeout. The dialog's handle
    // must be stored before this.
    if (m_windowsMade) SetEvent(m_windowsMade);
    return made;
}

int CGameCommThread::ExitInstance()
{
    // Whatever is still queued for the frame goes with the thread.
    MSG msg;
    // The window value -1 selects only messages posted to the thread itself, not to its windows.
    while (PeekMessageA(&msg, reinterpret_cast<HWND>(-1), WM_SOCKET_DATA, WM_SOCKET_DATA, PM_REMOVE)) {
        FreeSocketData(reinterpret_cast<MessageContext*>(msg.wParam), reinterpret_cast<RequestRecord*>(msg.lParam));
    }
    while (PeekMessageA(&msg, reinterpret_cast<HWND>(-1), WM_COMM_WAIT_TEXT, WM_COMM_WAIT_TEXT, PM_REMOVE)) {
        delete[] reinterpret_cast<char*>(msg.wParam);
    }
    return CWinThread::ExitInstance();
}

bool CGameCommThread::ForwardSocketData(HWND target, MessageContext* context, RequestRecord* record)
{
    // The post can fail even after IsWindow() succeeds; ownership passes to the target only when
    // it succeeds.
    if (target && IsWindow(target) &&
        PostMessageA(target, WM_SOCKET_DATA, reinterpret_cast<WPARAM>(context), reinterpret_cast<LPARAM>(record))) {
        return true;
    }
    FreeSocketData(context, record);
    return false;
}

void CGameCommThread::OnSetTarget(WPARAM wParam, LPARAM)
{
    m_target = reinterpret_cast<HWND>(wParam);
}

void CGameCommThread::OnQuit(WPARAM, LPARAM)
{
    // Cleared first, so that GetDialogWindow() does not hand out a window about to be destroyed.
    m_dialogWnd = nullptr;
    if (m_dialog && m_dialog->m_hWnd) m_dialog->DestroyWindow();
    if (m_hiddenWnd.m_hWnd) m_hiddenWnd.DestroyWindow();
    m_pMainWnd = nullptr;
    PostQuitMessage(0);
}

void CGameCommThread::OnSocketData(WPARAM wParam, LPARAM lParam)
{
    ForwardSocketData(m_target, reinterpret_cast<MessageContext*>(wParam), reinterpret_cast<RequestRecord*>(lParam));
}

void CGameCommThread::OnWaitText(WPARAM wParam, LPARAM lParam)
{
    char* text = reinterpret_cast<char*>(wParam);
    if (!m_dialog || !m_dialog->m_hWnd) {
        delete[] text;
        return;
    }
    // A null text means hide the dialog.
    if (text) {
        const CString copy(text);
        delete[] text;
        m_dialog->ShowText(copy, static_cast<int>(lParam));
    } else {
        m_dialog->ShowWindow(SW_HIDE);
    }
}
