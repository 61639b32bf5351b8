#pragma once
// The communication thread: a user-interface thread of its own with a hidden window and the
// connecting dialog. The socket delivers every pushed message here; the thread re-posts each
// one to the main frame once the frame has announced itself and frees it before that. Because
// it keeps its own message loop, its dialog shows wait texts while the user-interface thread
// is blocked, and the dialog's window receives the hall's sign replies.
// Threads: everything here runs on the communication thread; other threads reach it only by
// posted thread messages, whose heap objects the thread frees.
#include <windows.h>

#include "platform/mfc/CWinThread.h"
#include "platform/mfc/CWnd.h"

class CGameCommDlg;
struct MessageContext;
struct RequestRecord;

class CGameCommThread : public CWinThread {
    DECLARE_DYNCREATE(CGameCommThread)
public:
    CGameCommThread();
    ~CGameCommThread() override;

    BOOL InitInstance() override;
    int ExitInstance() override;
    // Set (not owned) as soon as the thread's queue exists: what is posted to it from then on
    // waits for its message loop, which runs once the windows are made.
    void SetReadyEvent(HANDLE ready) { m_ready = ready; }
    // The dialog's window (the hall answers sign requests there), once the thread has made its
    // windows; null when it could not, or did not within WINDOWS_WAIT_MS.
    HWND GetDialogWindow() const;
    static constexpr DWORD WINDOWS_WAIT_MS = 5000;

    // Hands a socket message to the target window, or frees it when there is none or the post
    // fails. Returns whether the target took it.
    static bool ForwardSocketData(HWND target, MessageContext* context, RequestRecord* record);

protected:
    void OnSetTarget(WPARAM wParam, LPARAM lParam);
    void OnQuit(WPARAM wParam, LPARAM lParam);
    void OnSocketData(WPARAM wParam, LPARAM lParam);
    void OnWaitText(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    CWnd m_hiddenWnd;
    HWND m_target = nullptr;
    CGameCommDlg* m_dialog = nullptr;
    volatile HWND m_dialogWnd = nullptr;
    HANDLE m_ready = nullptr;
    HANDLE m_windowsMade;  // set when InitInstance has made the windows or failed
};

// The running communication thread, or null; written only by the user-interface thread.
CGameCommThread* GetCommThread();
void SetCommThread(CGameCommThread* thread);
