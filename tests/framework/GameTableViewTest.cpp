// The table pane's base as a real child window: its turn clock and idle time-out as state
// machines over recorded timers, the real clock ticking, the background stretched and tiled,
// the cursor by state, and the table requests by room.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FrameworkTestRes.h"
#include "TestGameApp.h"
#include "framework/GameConnection.h"
#include "framework/GameFrameWnd.h"
#include "framework/GameTableView.h"
#include "platform/mfc/afxwin.h"
#include "tests/support/Pump.h"

namespace {

// Both flags are needed for an idle time-out: the tests below expect none when a room has just one
// of them.
constexpr uint32_t kIdleRoom = ROOM_FLAG_MANAGED_LEAVE | ROOM_FLAG_TABLE_CHANGE;

// Records every timer set and killed as "set <window> <id> <ms>" / "kill <window> <id>"; the
// window is "view", "main" or "other". Ids are the requested ones, as the windows' timers give.
class CRecordedTimers : public IPaneTimers {
public:
    // Handles are compared when a call is recorded, so a test that switches the main window must
    // update main as well, or its calls read "other".
    HWND view = nullptr;
    HWND main = nullptr;
    std::vector<std::string> calls;
    UINT_PTR Set(HWND window, UINT_PTR id, UINT elapseMs) override
    {
        calls.push_back("set " + Name(window) + " " + std::to_string(id) + " " + std::to_string(elapseMs));
        return id;
    }
    void Kill(HWND window, UINT_PTR id) override { calls.push_back("kill " + Name(window) + " " + std::to_string(id)); }

private:
    std::string Name(HWND window) const { return window == view ? "view" : window == main ? "main" : "other"; }
};

class CTestTableView : public CGameTableView {
public:
    CTestTableView() : CGameTableView(IDD_TEST_PANE) {}
    int ticks = 0;

protected:
    // The map entry below routes WM_TIMER here ahead of the base's map. The base handler isn't
    // called, so a tick does nothing but count.
    void OnTimer(UINT_PTR id)
    {
        if (id == TIMER_TABLE_CLOCK) ++ticks;
    }
    void PostNcDestroy() override {}  // the test owns the view
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CTestTableView, CGameTableView)
    ON_WM_TIMER()
END_MESSAGE_MAP()

// The table requests answered without a server.
class CScriptedConnection : public CGameConnection {
public:
    // One answer serves all requests and stays until a test changes it.
    BOOL answer = TRUE;
    std::vector<std::string> requests;
    BOOL ChangeTable(CString&) override { return Record("change"); }
    BOOL RandomTable(CString&) override { return Record("random"); }
    BOOL ClaimSubsidy(CString&, int value, int flag, int& out) override
    {
        // The amount is written even when the answer is FALSE, so a failed claim can be checked
        // too. The factors 10 and 100 show which request produced it: 3 and 1 give 31 here, 4 and
        // 0 give 400 in the other.
        out = value * 10 + flag;
        return Record("subsidy");
    }
    BOOL ClaimSubsidyEx(CString&, int value, int flag, int& out) override
    {
        out = value * 100 + flag;
        return Record("subsidy-ex");
    }

private:
    BOOL Record(const char* name)
    {
        requests.push_back(name);
        return answer;
    }
};

class CConnectedApp : public CTestGameApp {
public:
    CScriptedConnection connection;
    std::vector<std::string> results;
    CGameConnection* GetConnection() override { return &connection; }
    void ShowSubsidyResult(BOOL success, const char*, int amount) override
    {
        results.push_back(std::to_string(success) + " " + std::to_string(amount));
    }
};

class GameTableView : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(parent.CreateEx(0, nullptr, "table", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, 0, 400, 300,
                                    nullptr, nullptr));
        // The parent must exist first, as a child window can't be created without one. The view
        // starts with an empty rectangle, and tests that need a size set it themselves.
        ASSERT_TRUE(view.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), &parent,
                                AFX_IDW_PANE_FIRST, nullptr));
        app.m_pMainWnd = &parent;
        // The handles exist only after both windows are created, so the recorder is filled in and
        // handed over last.
        timers.view = view.m_hWnd;
        timers.main = parent.m_hWnd;
        view.SetTimers(timers);
    }
    void TearDown() override
    {
        app.m_pMainWnd = nullptr;
        // TearDown also runs when an assertion in SetUp failed, so the view may have no window
        // here. The child goes before its parent, which would otherwise destroy it along with
        // itself.
        if (view.m_hWnd) view.DestroyWindow();
        parent.DestroyWindow();
    }
    // Delivers WM_SIZE straight to the handler and returns once it is handled; the window's real
    // rectangle doesn't change.
    void Resize(int width, int height) { view.SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(width, height)); }

    CConnectedApp app;
    CWnd parent;
    CTestTableView view;
    CRecordedTimers timers;
};

COLORREF PixelOf(HBITMAP bitmap, int x, int y)
{
    HDC dc = CreateCompatibleDC(nullptr);
    const HGDIOBJ old = SelectObject(dc, bitmap);
    const COLORREF color = GetPixel(dc, x, y);
    // Putting the old bitmap back releases this one, which can be selected into only one device
    // context at a time.
    SelectObject(dc, old);
    DeleteDC(dc);
    return color;
}

// A 2 x 1 bitmap: red on the left, blue on the right.
HBITMAP TwoColourBitmap()
{
    HDC screen = GetDC(nullptr);
    // The bitmap is made from the screen's context because a new memory context holds a monochrome
    // bitmap, and one compatible with that would lose the red and blue.
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 2, 1);
    ReleaseDC(nullptr, screen);
    HDC dc = CreateCompatibleDC(nullptr);
    const HGDIOBJ old = SelectObject(dc, bitmap);
    SetPixel(dc, 0, 0, RGB(255, 0, 0));
    SetPixel(dc, 1, 0, RGB(0, 0, 255));
    SelectObject(dc, old);
    DeleteDC(dc);
    return bitmap;
}

}  // namespace

TEST_F(GameTableView, ClockRunsOnceAndStopsOnlyWhenRunning)
{
    view.StopClockTimer();
    EXPECT_TRUE(timers.calls.empty());
    EXPECT_FALSE(view.IsClockRunning());

    // The second start restarts the clock: it kills the running timer and sets it again, which
    // gives the middle "kill, set" pair. The second stop finds nothing running and adds no call.
    view.StartClockTimer();
    view.StartClockTimer();
    EXPECT_TRUE(view.IsClockRunning());
    view.StopClockTimer();
    view.StopClockTimer();
    EXPECT_FALSE(view.IsClockRunning());
    const std::vector<std::string> expected = {"set view 1000 1000", "kill view 1000", "set view 1000 1000",
                                               "kill view 1000"};
    EXPECT_EQ(timers.calls, expected);
}

TEST_F(GameTableView, IdleTimeoutOnlyInRoomsThatLetPlayersChangeTables)
{
    struct Row {
        uint32_t flags;
        bool set;
        int timeout;
    };
    const Row rows[] = {
        {0, false, 0},
        {ROOM_FLAG_MANAGED_LEAVE, false, 0},
        {ROOM_FLAG_TABLE_CHANGE, false, 0},
        {kIdleRoom, true, TABLE_IDLE_SECONDS},
        {kIdleRoom | ROOM_FLAG_RANDOM_SEATING, true, TABLE_IDLE_SECONDS},
    };
    for (const Row& row : rows) {
        // A new view for each row keeps a time-out set by an earlier row from showing up in a
        // later one. It needs no window for this.
        CTestTableView fresh;
        SeatFromHall(app, row.flags);
        EXPECT_EQ(fresh.InitIdleTimeout(), row.set) << row.flags;
        EXPECT_EQ(fresh.GetIdleTimeout(), row.timeout) << row.flags;
    }
}

TEST_F(GameTableView, IdleTimerArmsOnTheMainWindowAndIsForgottenOnceFired)
{
    SeatFromHall(app, kIdleRoom);
    // No time-out yet: nothing is armed.
    EXPECT_EQ(view.StartIdleTimer(), 0u);
    ASSERT_TRUE(view.InitIdleTimeout());
    // The time-out reaches the timer in milliseconds, so 120 seconds is recorded as 120000. A
    // restart is a kill followed by a set, and the second stop records nothing.
    EXPECT_EQ(view.StartIdleTimer(), TIMER_IDLE_KICK);
    EXPECT_EQ(view.RestartIdleTimer(), TIMER_IDLE_KICK);
    view.StopIdleTimer();
    view.StopIdleTimer();
    std::vector<std::string> expected = {"set main 1005 120000", "kill main 1005", "set main 1005 120000",
                                         "kill main 1005"};
    EXPECT_EQ(timers.calls, expected);

    // The frame killed the fired timer itself: the view only forgets it.
    timers.calls.clear();
    view.StartIdleTimer();
    // Once cleared, the timer counts as not running, so the stop that follows must not kill it and
    // the "set" stays the only call.
    view.ClearIdleTimer();
    view.StopIdleTimer();
    expected = {"set main 1005 120000"};
    EXPECT_EQ(timers.calls, expected);
}

TEST_F(GameTableView, IdleTimerOutsideSuchRoomsOnlyStopsTheRunningOne)
{
    SeatFromHall(app, kIdleRoom);
    ASSERT_TRUE(view.InitIdleTimeout());
    view.StartIdleTimer();
    // The new room lacks the managed-leave flag. The first start then returns 0 and kills the
    // timer left from the old room; the second has nothing left to kill.
    SeatFromHall(app, ROOM_FLAG_TABLE_CHANGE);
    EXPECT_EQ(view.StartIdleTimer(), 0u);
    EXPECT_EQ(view.StartIdleTimer(), 0u);
    const std::vector<std::string> expected = {"set main 1005 120000", "kill main 1005"};
    EXPECT_EQ(timers.calls, expected);
}

TEST_F(GameTableView, TheApplicationReachesTheIdleTimeoutThroughTheFrameTablePane)
{
    // CGameApp's seam: entering as a player and a start reach the table pane of the main frame.
    class CTableFrame : public CGameFrameWnd {
    public:
        CGameTableView* table = nullptr;
        CGameTableHooks* GetTableView() override { return table; }
        void PostNcDestroy() override {}  // the test owns the frame
    } frame;
    ASSERT_TRUE(frame.CreateEx(0, nullptr, "frame", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr));
    frame.table = &view;
    app.m_pMainWnd = &frame;
    // The idle timer belongs to the main window, which is now this frame; with the old handle the
    // calls would be recorded as "other".
    timers.main = frame.m_hWnd;
    SeatFromHall(app, kIdleRoom);

    // The qualified name bypasses virtual dispatch, so CGameApp's own code runs whatever the test
    // application overrides.
    app.CGameApp::InitTableIdleTimeout();
    EXPECT_EQ(view.GetIdleTimeout(), TABLE_IDLE_SECONDS);
    view.StartIdleTimer();
    app.CGameApp::StopTableIdleTimer();
    const std::vector<std::string> expected = {"set main 1005 120000", "kill main 1005"};
    EXPECT_EQ(timers.calls, expected);
    // The frame is local to this test, so the application must stop pointing at it before it is
    // destroyed.
    app.m_pMainWnd = &parent;
    frame.DestroyWindow();
}

TEST_F(GameTableView, RealClockTicksOnTheView)
{
    view.SetTimers(IPaneTimers::Window());
    view.StartClockTimer();
    // Waits for two ticks with a generous limit rather than an exact time, since timer messages
    // can arrive late.
    EXPECT_TRUE(PumpUntil([&] { return view.ticks >= 2; }, 5000));
    view.StopClockTimer();
    const int ticks = view.ticks;
    // 1300 ms is longer than the clock's period of 1000 ms, so a timer that survived the stop
    // would tick in this time.
    PumpFor(1300);
    EXPECT_EQ(view.ticks, ticks);
}

TEST_F(GameTableView, ChangeTableArmsTheIdleTimerOnlyOnSuccessInFixedSeatRooms)
{
    struct Row {
        uint32_t flags;
        BOOL answer;
        BOOL result;
        size_t requests;
        size_t timerCalls;
    };
    // A refused request is sent but arms nothing. With random seating, or without managed leave,
    // the call fails before any request goes out, even though the connection would say yes.
    const Row rows[] = {
        {kIdleRoom, TRUE, TRUE, 1, 1},
        {kIdleRoom, FALSE, FALSE, 1, 0},
        {kIdleRoom | ROOM_FLAG_RANDOM_SEATING, TRUE, FALSE, 0, 0},
        {ROOM_FLAG_TABLE_CHANGE, TRUE, FALSE, 0, 0},
    };
    for (const Row& row : rows) {
        CTestTableView fresh;
        fresh.SetTimers(timers);
        SeatFromHall(app, row.flags);
        fresh.InitIdleTimeout();
        app.connection.answer = row.answer;
        app.connection.requests.clear();
        timers.calls.clear();
        EXPECT_EQ(fresh.RequestChangeTable(), row.result) << row.flags;
        EXPECT_EQ(app.connection.requests.size(), row.requests) << row.flags;
        EXPECT_EQ(timers.calls.size(), row.timerCalls) << row.flags;
        // Leaves no timer armed when the view goes out of scope. The kill it records comes after
        // the count was checked and is cleared by the next row.
        fresh.StopIdleTimer();
    }
}

TEST_F(GameTableView, RandomTableOnlyInRandomSeatRoomsAndSubsidyClaimsReportTheirAmount)
{
    SeatFromHall(app, kIdleRoom);
    // Refused without reaching the connection, which is why the recorded requests begin with the
    // later "random".
    EXPECT_FALSE(view.RequestRandomTable());
    SeatFromHall(app, ROOM_FLAG_RANDOM_SEATING);
    EXPECT_TRUE(view.RequestRandomTable());
    view.ClaimSubsidy(3, 1);
    // A failed claim must still be reported with its amount: 4 * 100 + 0 gives "0 400".
    app.connection.answer = FALSE;
    view.ClaimSubsidyEx(4, 0);
    const std::vector<std::string> requests = {"random", "subsidy", "subsidy-ex"};
    EXPECT_EQ(app.connection.requests, requests);
    const std::vector<std::string> results = {"1 31", "0 400"};
    EXPECT_EQ(app.results, results);
}

TEST_F(GameTableView, BackgroundIsStretchedOnRealSizeChangesOnly)
{
    EXPECT_FALSE(view.StretchBackground());
    Resize(100, 40);
    EXPECT_EQ(view.GetStretchedBackground(), nullptr);

    view.SetBackgroundBitmap(TwoColourBitmap());
    // The width must differ from the earlier 100, because only a real change of size builds the
    // stretched bitmap.
    Resize(120, 40);
    ASSERT_EQ(view.GetViewWidth(), 120);
    HBITMAP stretched = view.GetStretchedBackground();
    ASSERT_NE(stretched, nullptr);
    BITMAP info = {};
    GetObjectA(stretched, sizeof info, &info);
    EXPECT_EQ(info.bmWidth, 120);
    EXPECT_EQ(info.bmHeight, 40);
    // Each source pixel covers 60 of the 120 columns. Columns 10 and 110 lie far from the seam,
    // where stretching might blend the colours.
    EXPECT_EQ(PixelOf(stretched, 10, 20), RGB(255, 0, 0));
    EXPECT_EQ(PixelOf(stretched, 110, 20), RGB(0, 0, 255));

    // The same size again: nothing invalidated, the stretched bitmap kept (a hidden window
    // keeps no update region).
    parent.ShowWindow(SW_SHOWNOACTIVATE);
    // The update region needs a window with a real area, and the view was created empty. This also
    // changes the size the view sees, so the handle is read again after the next Resize.
    view.SetWindowPos(nullptr, 0, 0, 200, 100, SWP_NOZORDER | SWP_NOACTIVATE);
    Resize(120, 40);
    stretched = view.GetStretchedBackground();
    PumpPending();
    // Empties the update region, so whatever is found in it later comes from the Resize under
    // test.
    ValidateRect(view.m_hWnd, nullptr);
    Resize(120, 40);
    EXPECT_EQ(view.GetStretchedBackground(), stretched);
    EXPECT_FALSE(GetUpdateRect(view.m_hWnd, nullptr, FALSE));
    // One pixel of height is enough to count as a change.
    Resize(120, 41);
    EXPECT_TRUE(GetUpdateRect(view.m_hWnd, nullptr, FALSE));
    GetObjectA(view.GetStretchedBackground(), sizeof info, &info);
    EXPECT_EQ(info.bmHeight, 41);
}

TEST_F(GameTableView, DrawBackgroundTilesTheBitmapOrFillsWithTheColour)
{
    HDC screen = GetDC(nullptr);
    CDC dc;
    dc.Attach(CreateCompatibleDC(screen));
    HBITMAP surface = CreateCompatibleBitmap(screen, 8, 2);
    ReleaseDC(nullptr, screen);
    const HGDIOBJ old = SelectObject(dc.m_hDC, surface);

    view.SetBackgroundColor(RGB(0, 255, 0));
    // No bitmap is set yet, so the colour fills the rectangle.
    view.DrawBackground(&dc, CRect(0, 0, 8, 2));
    EXPECT_EQ(GetPixel(dc.m_hDC, 5, 1), RGB(0, 255, 0));

    view.SetBackgroundBitmap(TwoColourBitmap());
    view.DrawBackground(&dc, CRect(0, 0, 8, 2));
    // The 2 x 1 tile repeats from the left edge, so even columns are red and odd ones blue; row 1
    // shows that it repeats downwards too.
    EXPECT_EQ(GetPixel(dc.m_hDC, 4, 1), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(dc.m_hDC, 5, 1), RGB(0, 0, 255));

    SelectObject(dc.m_hDC, old);
    DeleteObject(surface);
    // Detaching first keeps the CDC destructor from deleting the same context again.
    DeleteDC(dc.Detach());
}

TEST_F(GameTableView, CursorFollowsTheStateAndTheDefaultNeverRuns)
{
    struct Row {
        int state;
        LPCSTR expected;  // null: the cursor is left as it was
    };
    const Row rows[] = {{TABLE_CURSOR_HAND, IDC_HAND}, {TABLE_CURSOR_ARROW, IDC_ARROW},
                        {TABLE_CURSOR_SIZEALL, IDC_SIZEALL}, {3, nullptr}};
    for (const Row& row : rows) {
        // Starting each row from the wait cursor makes an untouched cursor visible. State 3 must
        // leave it in place and still return TRUE, which keeps the default handling from setting
        // an arrow.
        SetCursor(LoadCursorA(nullptr, IDC_WAIT));
        view.SetCursorState(row.state);
        EXPECT_EQ(view.SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(view.m_hWnd), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)),
                  TRUE);
        // Comparing handles works because loading a system cursor again gives the same shared
        // handle.
        EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, row.expected ? row.expected : IDC_WAIT)) << row.state;
    }
}
