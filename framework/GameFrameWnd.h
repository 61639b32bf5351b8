#pragma once
// The framework's main frame: receives the hall's records, runs the enter sequence once the
// start data arrived, turns the socket's messages into notification dispatch or a
// disconnection, keeps the frame's timers and performs the close sequence. It owns no panes;
// the game's frame returns them from the pane getters (none here).
// Threads: user-interface thread only. Socket records reach it posted by the communication
// thread and are freed here.
#include <windows.h>

#include <vector>

#include "framework/GamePaneHooks.h"
#include "platform/mfc/CFrameWnd.h"

class CGameApp;
struct MessageContext;
struct NoticeDownloadJob;
struct RequestRecord;

constexpr UINT_PTR TIMER_HALL_CHECK = 1;
constexpr UINT_PTR TIMER_NOTICE = 2;
constexpr UINT_PTR TIMER_AUTO_CLOSE = 3;
constexpr UINT_PTR TIMER_APPLY_SKIN = 4;
constexpr UINT_PTR TIMER_LATENCY_REPORT = 5;
constexpr UINT_PTR TIMER_IDLE_KICK = 1005;

class CGameFrameWnd : public CFrameWnd {
    DECLARE_DYNCREATE(CGameFrameWnd)
public:
    static constexpr UINT HALL_CHECK_MS = 1000;
    static constexpr UINT AUTO_CLOSE_MS = 3000;
    static constexpr UINT APPLY_SKIN_MS = 1;
    static constexpr int NOTICE_PERIOD_MAX = 0x7FFFFFFF / 1000;  // seconds a timer can wait
    static constexpr int LATENCY_REPORT_SECONDS = 60;
    static constexpr DWORD ENTER_FAILURE_PAUSE_MS = 3000;

    CGameFrameWnd();
    ~CGameFrameWnd() override;

    // The main frame of the calling thread, or null.
    static CGameFrameWnd* GetMainFrame();

    // Panes; none in the framework.
    virtual CWnd* GetDialogBar() { return nullptr; }
    virtual CGameTableHooks* GetTableView() { return nullptr; }
    virtual CGameChatHooks* GetChatView() { return nullptr; }
    virtual CGamePlayerHooks* GetPlayerView() { return nullptr; }
    virtual CWnd* GetSafeBoxWnd() { return nullptr; }
    virtual void OnFrameHookData(const void* data, int length);
    virtual void OnSkinChanged() {}
    virtual void OnDisconnected();
    virtual void OnPlayerQuit(int chair);
    // Non-zero when the user agrees to leave a running game.
    virtual int ConfirmExit();
    virtual int GetPlayerPaneHeight();
    virtual void StartLatencyTimer(int seconds);
    virtual void StartLatencyReport();

    BOOL IsAutoClose() const { return m_autoClose; }
    void SetAutoClose(BOOL autoClose) { m_autoClose = autoClose; }
    UINT_PTR GetTimerId(UINT_PTR timer) const;

    // The steps of the window's handlers, also used without a window.
    // One hall record (dwData, payload as received); false when it was not one to handle.
    bool HandleHallRecord(ULONG_PTR type, const void* payload, DWORD length);
    // One socket message; the records are freed in every case.
    void HandleSocketData(MessageContext* context, RequestRecord* record);
    // Steps 1 and 2 of closing, then the report and the thread's stop; false when refused.
    bool RunCloseSequence();
    // The hall window is gone: the message loop ends at once, without the close sequence.
    bool CheckHallAlive();
    void OnHallPlayerLeft(const void* notice, int length);

    // The notice download: one job per expiry of the notice timer (the chat pane starts the
    // first once the game was entered), while no other is under way; a finished notice goes
    // into the chat pane once.
    virtual void StartNoticeDownload();
    void OnNoticeReady(NoticeDownloadJob* job);
    virtual void AppendNoticeText(const char* text);
    // Lets go of every job; a job whose worker still runs is freed by that worker.
    void FreeNoticeJobs();
    int GetNoticeJobCount() const { return static_cast<int>(m_noticeJobs.size()); }
    // Whether a download runs or its finished notice has yet to come.
    bool IsNoticeDownloading() const;

    // The skin switch: the pending skin becomes current, the wait dialog and the library take
    // it, the panes are skinned again and laid out; the frame is restored whatever happens.
    void ApplySkin(const char* path);

protected:
    BOOL PreCreateWindow(CREATESTRUCTA& cs) override;
    void ActivateFrame(int nCmdShow = -1) override;

    int OnCreate(LPCREATESTRUCTA lpcs);
    BOOL OnCopyData(CWnd* from, COPYDATASTRUCT* data);
    void OnTimer(UINT_PTR id);
    void OnDestroy();
    void OnClose();
    void OnSize(UINT type, int cx, int cy);
    // The work area grown by the frame border on every side: where the maximised frame goes.
    static RECT MaximisedRect();
    LRESULT OnStartDataApplied(WPARAM wParam, LPARAM lParam);
    LRESULT OnEnterGame(WPARAM wParam, LPARAM lParam);
    LRESULT OnUrlOpened(WPARAM wParam, LPARAM lParam);
    LRESULT OnNoticeReadyMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnSkinMenuButton(WPARAM wParam, LPARAM lParam);
    LRESULT OnSkinChange(WPARAM wParam, LPARAM lParam);
    LRESULT OnSocketData(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    UINT_PTR SetFrameTimer(UINT_PTR id, UINT elapse);
    void KillFrameTimer(UINT_PTR& stored);

    UINT_PTR m_hallCheckTimer = 0;
    UINT_PTR m_noticeTimer = 0;
    UINT_PTR m_autoCloseTimer = 0;
    UINT_PTR m_latencyTimer = 0;
    UINT_PTR m_applySkinTimer = 0;
    BOOL m_autoClose = TRUE;
    std::vector<NoticeDownloadJob*> m_noticeJobs;
    NoticeDownloadJob* m_noticeUnderWay = nullptr;  // until its message came or its worker gave up
};
