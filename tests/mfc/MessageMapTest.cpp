/*
 * Sends messages to small window classes and checks which message map entry answers, then how
 * window objects are tied to handles. Handlers append a line to a log or raise a counter, and
 * several return a number of their own, so a test can tell both who ran and in what order. Control
 * notifications go to the parent, which offers them to the child object first and looks in its own
 * map only if the child declines. Most checks follow a synchronous SendMessage; the timer needs
 * the message pump.
 */
#include "platform/mfc/afxwin.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/Pump.h"

namespace {

const UINT WM_TEST_PLAIN = WM_APP + 1;
// The system assigns the number at run time, so it cannot be a constant and needs the map entry
// for registered messages.
const UINT WM_TEST_REGISTERED = RegisterWindowMessageA("Zelk.Test.Registered");
constexpr UINT ID_ONE = 500, ID_RANGE_FIRST = 600, ID_RANGE_LAST = 609, ID_CHILD = 700;

// A window whose handlers record what reached them.
class CRecordingWnd : public CWnd {
public:
    std::vector<std::string> log;
    // Created without WS_VISIBLE; a test that needs painting has to show the window itself.
    bool CreateTop()
    {
        return CreateEx(0, nullptr, "test", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr, nullptr) != 0;
    }

protected:
    LRESULT OnPlain(WPARAM wParam, LPARAM lParam)
    {
        // The sum shows that both parameters arrived: 2 and 3 give "base plain 5".
        log.push_back("base plain " + std::to_string(wParam + lParam));
        return 11;
    }
    LRESULT OnRegistered(WPARAM, LPARAM)
    {
        log.push_back("registered");
        return 22;
    }
    void OnOne() { log.push_back("one"); }
    void OnRange(UINT id) { log.push_back("range " + std::to_string(id)); }
    void OnChildClicked() { log.push_back("parent saw click"); }
    void OnTimer(UINT_PTR id)
    {
        log.push_back("timer " + std::to_string(id));
        // Stops the timer at its first tick, so the log holds a single entry however long the pump
        // runs.
        KillTimer(id);
    }
    void OnChildClick(NMHDR* header, LRESULT* result)
    {
        // The codes are unsigned but defined as negative numbers; the cast makes NM_CLICK read as
        // -2.
        log.push_back("notify " + std::to_string(static_cast<int>(header->code)));
        *result = 77;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CRecordingWnd, CWnd)
    ON_MESSAGE(WM_TEST_PLAIN, OnPlain)
    ON_REGISTERED_MESSAGE(WM_TEST_REGISTERED, OnRegistered)
    ON_COMMAND(ID_ONE, OnOne)
    ON_COMMAND_RANGE(ID_RANGE_FIRST, ID_RANGE_LAST, OnRange)
    ON_BN_CLICKED(ID_CHILD, OnChildClicked)
    ON_NOTIFY(NM_CLICK, ID_CHILD, OnChildClick)
    ON_WM_TIMER()
END_MESSAGE_MAP()

// The derived map is searched first; what it does not map falls through to the base's.
class CDerivedWnd : public CRecordingWnd {
protected:
    LRESULT OnPlainDerived(WPARAM, LPARAM)
    {
        log.push_back("derived plain");
        return 33;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CDerivedWnd, CRecordingWnd)
    ON_MESSAGE(WM_TEST_PLAIN, OnPlainDerived)
END_MESSAGE_MAP()

// A button that takes its own click through reflection when asked to.
class CReflectingButton : public CWnd {
public:
    bool takeClicks = true;
    int clicks = 0;
    int drawn = 0;
    // May point at the parent's log, so that the lines of child and parent stand in one sequence;
    // null records nothing.
    std::vector<std::string>* log = nullptr;

protected:
    void OnReflectedClick()
    {
        ++clicks;
        if (log) log->push_back("child took click");
    }
    // Called when the parent reflects a message to this control. FALSE means not taken, and the
    // parent then goes on to its own handlers; the base call looks for a reflecting entry in the
    // map.
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override
    {
        if (message == WM_COMMAND && !takeClicks) return FALSE;
        return CWnd::OnChildNotify(message, wParam, lParam, pResult);
    }
    void DrawItem(LPDRAWITEMSTRUCT dis)
    {
        ++drawn;
        FillRect(dis->hDC, &dis->rcItem, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CReflectingButton, CWnd)
    ON_CONTROL_REFLECT(BN_CLICKED, OnReflectedClick)
    ON_WM_DRAWITEM_REFLECT()
END_MESSAGE_MAP()

}  // namespace

TEST(MessageMap, DispatchesMessagesCommandsAndRangesFromTheMostDerivedMap)
{
    CRecordingWnd base;
    ASSERT_TRUE(base.CreateTop());
    EXPECT_EQ(base.SendMessage(WM_TEST_PLAIN, 2, 3), 11);
    EXPECT_EQ(base.SendMessage(WM_TEST_REGISTERED), 22);
    base.SendMessage(WM_COMMAND, ID_ONE);
    base.SendMessage(WM_COMMAND, ID_RANGE_FIRST);
    base.SendMessage(WM_COMMAND, ID_RANGE_LAST);
    // The range includes both ends, so 609 is handled above and 610 here is not.
    base.SendMessage(WM_COMMAND, ID_RANGE_LAST + 1);  // no handler: nothing
    const std::vector<std::string> expected = {"base plain 5", "registered", "one", "range 600", "range 609"};
    EXPECT_EQ(base.log, expected);
    // Unmapped messages get the default processing.
    base.SetWindowText("title");
    CString title;
    base.GetWindowText(title);
    EXPECT_STREQ(title, "title");
    base.DestroyWindow();
    EXPECT_EQ(base.m_hWnd, nullptr);

    CDerivedWnd derived;
    ASSERT_TRUE(derived.CreateTop());
    // The derived entry for the same message wins with 33 and the base handler does not run, while
    // the registered message is found only in the base map.
    EXPECT_EQ(derived.SendMessage(WM_TEST_PLAIN, 2, 3), 33);
    EXPECT_EQ(derived.SendMessage(WM_TEST_REGISTERED), 22);
    EXPECT_EQ(derived.log, (std::vector<std::string>{"derived plain", "registered"}));
    EXPECT_EQ(CWnd::FromHandlePermanent(derived.m_hWnd), &derived);
}

TEST(MessageMap, ReflectsControlNotificationsBeforeTheParentSeesThem)
{
    CRecordingWnd parent;
    ASSERT_TRUE(parent.CreateTop());
    CReflectingButton button;
    button.log = &parent.log;
    ASSERT_TRUE(button.Create("BUTTON", "b", WS_VISIBLE | BS_PUSHBUTTON, CRect(0, 0, 50, 20), &parent, ID_CHILD));
    EXPECT_EQ(CWnd::FromHandlePermanent(button.m_hWnd), &button);

    // The button sends its WM_COMMAND to the parent during this call, so the log is complete when
    // it returns.
    button.SendMessage(BM_CLICK);
    button.takeClicks = false;
    button.SendMessage(BM_CLICK);
    // Two clicks were made: the first was taken by the child and never reached the parent, the
    // second was declined and did.
    EXPECT_EQ(button.clicks, 1);
    EXPECT_EQ(parent.log, (std::vector<std::string>{"child took click", "parent saw click"}));

    // The button's map has no reflecting entry for this code, so the notification passes on to the
    // parent, whose 77 comes back through the result pointer.
    NMHDR header = {button.m_hWnd, ID_CHILD, static_cast<UINT>(NM_CLICK)};
    EXPECT_EQ(parent.SendMessage(WM_NOTIFY, ID_CHILD, reinterpret_cast<LPARAM>(&header)), 77);
    EXPECT_EQ(parent.log.back(), "notify " + std::to_string(static_cast<int>(NM_CLICK)));
}

TEST(MessageMap, ReflectsOwnerDrawingToTheControl)
{
    CRecordingWnd parent;
    ASSERT_TRUE(parent.CreateTop());
    // The child is painted only while its parent is visible, and without painting no owner-draw
    // request is sent.
    parent.ShowWindow(SW_SHOW);
    CReflectingButton button;
    ASSERT_TRUE(button.Create("BUTTON", "", WS_VISIBLE | BS_OWNERDRAW, CRect(0, 0, 40, 20), &parent, ID_CHILD));
    button.Invalidate();
    // Forces the pending paint at once, so the draw count can be read without pumping messages.
    button.UpdateWindow();
    EXPECT_GE(button.drawn, 1);
}

TEST(MessageMap, TimerReachesItsHandler)
{
    CRecordingWnd wnd;
    ASSERT_TRUE(wnd.CreateTop());
    wnd.SetTimer(7, 20);
    EXPECT_TRUE(PumpUntil([&] { return !wnd.log.empty(); }));
    EXPECT_EQ(wnd.log, (std::vector<std::string>{"timer 7"}));
}

TEST(HandleMap, TemporaryObjectsForForeignWindowsAndAttachDetach)
{
    // Made through the plain API, so no window object is tied to this handle yet.
    HWND hWnd = CreateWindowExA(0, "STATIC", "foreign", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(hWnd, nullptr);
    EXPECT_EQ(CWnd::FromHandlePermanent(hWnd), nullptr);
    CWnd* temporary = CWnd::FromHandle(hWnd);
    ASSERT_NE(temporary, nullptr);
    EXPECT_EQ(temporary->m_hWnd, hWnd);
    EXPECT_EQ(CWnd::FromHandle(hWnd), temporary);  // the same object within the thread
    // Frees the temporary object, so the pointer above must not be used any more.
    CWnd::DeleteTempMap();
    EXPECT_TRUE(IsWindow(hWnd));  // deleting the temporary leaves the window

    {
        CWnd attached;
        EXPECT_TRUE(attached.Attach(hWnd));
        EXPECT_EQ(CWnd::FromHandle(hWnd), &attached);
        // Detached before the block ends, because the destructor of an object still holding the
        // window would destroy it.
        EXPECT_EQ(attached.Detach(), hWnd);
        EXPECT_EQ(CWnd::FromHandlePermanent(hWnd), nullptr);
    }
    EXPECT_TRUE(IsWindow(hWnd));
    {
        CRecordingWnd subclassed;
        EXPECT_TRUE(subclassed.SubclassWindow(hWnd));
        // The window now runs through the map of CRecordingWnd, which answers 11 although the
        // window was created as a static.
        EXPECT_EQ(subclassed.SendMessage(WM_TEST_PLAIN, 1, 1), 11);
        // Puts the former window procedure back and frees the handle from the object, so the
        // window outlives the block.
        EXPECT_EQ(subclassed.UnsubclassWindow(), hWnd);
        EXPECT_EQ(SendMessageA(hWnd, WM_TEST_PLAIN, 1, 1), 0);  // the static's own procedure again
    }
    DestroyWindow(hWnd);
    EXPECT_EQ(CWnd::FromHandle(nullptr), nullptr);
}
