#pragma once
// The framework's base of the card-table view: the cursor chosen by state, the background
// bitmap (tiled, or stretched to the pane), the one-second turn clock, the idle time-out that
// would send the user away from a table where no game starts, the empty hooks the game fills,
// and thin wrappers around the money and table requests.
// Threads: user-interface thread only. Ownership: the background and the stretched bitmaps
// are the view's; the cursors are the system's shared ones.
#include "framework/GameFormView.h"
#include "framework/GamePaneHooks.h"
#include "framework/PaneTimers.h"
#include "platform/mfc/CRect.h"

class CGameConnection;

constexpr UINT_PTR TIMER_TABLE_CLOCK = 1000;
constexpr UINT TABLE_CLOCK_MS = 1000;
constexpr int TABLE_IDLE_SECONDS = 120;

enum TableCursor { TABLE_CURSOR_ARROW = 0, TABLE_CURSOR_HAND = 1, TABLE_CURSOR_SIZEALL = 2 };

class CGameTableView : public CGameFormView, public CGameTableHooks {
    DECLARE_DYNAMIC(CGameTableView)
public:
    explicit CGameTableView(UINT templateId);
    ~CGameTableView() override;

    // The turn clock: TIMER_TABLE_CLOCK on the view every second; the game handles the ticks.
    virtual void StartClockTimer();
    virtual void StopClockTimer();
    bool IsClockRunning() override { return m_clockTimer != 0; }

    // Draws the table into the view's off-screen surface (the game's).
    virtual void DrawTable(CDC*, const CRect&) {}

    virtual BOOL RequestChangeTable();
    virtual BOOL RequestRandomTable();

    // The idle time-out: TIMER_IDLE_KICK on the main window, only in rooms that let a player
    // change tables (room flag bits 6 and 7); the main frame handles it.
    bool InitIdleTimeout() override;
    virtual UINT_PTR RestartIdleTimer();
    virtual UINT_PTR StartIdleTimer();
    void StopIdleTimer() override;
    void ClearIdleTimer() override { m_idleTimer = 0; }

    virtual void RequestSubsidyConfig(int value);
    virtual void ClaimSubsidy(int value, int choice);
    virtual void ClaimSubsidyEx(int value, int choice);
    virtual void ClaimSilverReward(int value);

    int GetViewWidth() const { return GetPaneWidth(); }
    int GetViewHeight() const { return GetPaneHeight(); }
    int GetIdleTimeout() const { return m_idleTimeout; }
    // The background stretched to the client size; null until StretchBackground made it.
    HBITMAP GetStretchedBackground() const { return m_stretched; }
    // Takes the bitmap; the previous one is deleted.
    void SetBackgroundBitmap(HBITMAP bitmap);
    void SetBackgroundColor(COLORREF color) { m_backgroundColor = color; }
    void SetCursorState(int state) { m_cursorState = state; }
    // Tests decide when the timers fire.
    void SetTimers(IPaneTimers& timers) { m_timers = &timers; }

    // The background stretched to the stored client size; FALSE without a background.
    BOOL StretchBackground();
    // Tiles the unstretched background over the rectangle, or fills it with the colour.
    void DrawBackground(CDC* dc, const CRect& rect);

protected:
    void DoDataExchange(CDataExchange*) override {}
    void OnInitialUpdate() override;
    // Where the view's timers are set: the windows' own, or the tests' stand-in.
    IPaneTimers& Timers() const { return *m_timers; }

    BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
    // Whether the size really changed; the stretched background is rebuilt then.
    BOOL OnSize(UINT type, int cx, int cy);
    DECLARE_MESSAGE_MAP()

    int m_cursorState = TABLE_CURSOR_ARROW;
    COLORREF m_backgroundColor = 0;
    HBITMAP m_background = nullptr;
    HBITMAP m_stretched = nullptr;
    HCURSOR m_handCursor;
    HCURSOR m_arrowCursor;
    HCURSOR m_sizeAllCursor;
    UINT_PTR m_clockTimer = 0;
    UINT_PTR m_idleTimer = 0;
    int m_idleTimeout = 0;

private:
    // Rooms with flag bits 6 and 7.
    bool IsIdleRoom() const;
    // The application's connection, null without the application or a connection.
    CGameConnection* Connection();
    using SubsidyClaim = BOOL (CGameConnection::*)(CString&, int, int, int&);
    void ClaimSubsidyBy(SubsidyClaim claim, int value, int choice);

    IPaneTimers* m_timers = &IPaneTimers::Window();
};
