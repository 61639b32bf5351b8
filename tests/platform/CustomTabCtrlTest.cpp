/*
 * Exercises the tab strip control as a child window of a hidden parent, with real window messages.
 * The parent's procedure appends each WM_NOTIFY to one global list, and the tests compare that
 * list with the strip's own answers on selection, item data and rectangles. Messages are sent, not
 * posted, so the list is up to date as soon as a click helper returns. The strip is both created
 * directly and bound to a control that a dialog template made.
 */
#include "platform/tabstrip/CustomTabCtrl.h"
#include "tests/platform/TestFiles.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr UINT TAB_ID = 1071;

// What the parent heard from the strip.
struct Heard {
    UINT_PTR id;
    HWND from;
    UINT code;
    int item;
    LPARAM data;
};
// Global because a window procedure has no access to the fixture; SetUp empties it so that one
// test does not see another's notifications.
std::vector<Heard> g_heard;

LRESULT CALLBACK ParentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NOTIFY) {
        const CTC_NMHDR* n = reinterpret_cast<const CTC_NMHDR*>(lParam);
        // Copies the fields out, since the structure behind lParam is the sender's and need not
        // outlive the call.
        g_heard.push_back({n->hdr.idFrom, n->hdr.hwndFrom, n->hdr.code, n->nItem, n->lParam});
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// A parent pane with a strip of two tabs at its top, as the score-board pane has.
class TabStrip : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Hidden: showing a window under Wine waits for the display; only the paint test needs it.
        m_parent = MakeTestWindow("TabStripTestParent", ParentProc, WS_POPUP);
        ASSERT_NE(m_parent, nullptr);
        g_heard.clear();
    }
    // The strips are locals of the test body, so their objects are gone before this runs.
    void TearDown() override { DestroyWindow(m_parent); }

    void AddTabs(CCustomTabCtrl& tabs)
    {
        // The data values 4 and 5 differ from the indexes 0 and 1, so a mix-up of the two shows in
        // the checks.
        EXPECT_EQ(tabs.InsertItem(0, "Vesnor", 4), 0);
        EXPECT_EQ(tabs.InsertItem(1, "积分榜", 5), 1);
    }
    static void Click(CCustomTabCtrl& tabs, int x, int y)
    {
        ::SendMessageA(tabs.m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
        ::SendMessageA(tabs.m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
    }
    static void ClickItem(CCustomTabCtrl& tabs, int item)
    {
        RECT r;
        // A failed assertion leaves this helper, not the test that called it; no click is sent
        // then, and the caller's count of notifications differs.
        ASSERT_TRUE(tabs.GetItemRect(item, &r));
        Click(tabs, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }

    HWND m_parent = nullptr;
};

// Paints the background in a colour that the tabs do not use, so that a single pixel tells which
// of the two was drawn there.
class CColouredTabCtrl : public CCustomTabCtrl {
protected:
    void DrawBackground(CDC* pDC, const CRect& client) override { pDC->FillSolidRect(&client, RGB(10, 200, 30)); }
};

}  // namespace

TEST_F(TabStrip, SelectionTheProgramMakesIsNotNotified)
{
    CCustomTabCtrl tabs;
    ASSERT_TRUE(tabs.Create(WS_VISIBLE, CRect(0, 0, 400, 24), CWnd::FromHandle(m_parent), TAB_ID));
    AddTabs(tabs);
    EXPECT_EQ(tabs.GetCurSel(), -1);
    // SetCurSel returns the previous selection, with -1 for none.
    EXPECT_EQ(tabs.SetCurSel(0), -1);
    EXPECT_EQ(tabs.SetCurSel(1), 0);
    EXPECT_EQ(tabs.SetCurSel(0), 1);
    // With two tabs, 2 is out of range: the call returns -1 and, like the -1 below, leaves tab 0
    // selected.
    EXPECT_EQ(tabs.SetCurSel(2), -1);
    EXPECT_EQ(tabs.SetCurSel(-1), -1);
    EXPECT_EQ(tabs.GetCurSel(), 0);
    EXPECT_EQ(tabs.GetItemCount(), 2);
    EXPECT_EQ(tabs.GetItemData(0), 4);
    EXPECT_EQ(tabs.GetItemData(1), 5);
    // An index without a tab yields 0, so 0 as item data cannot be told from a missing tab.
    EXPECT_EQ(tabs.GetItemData(2), 0);
    EXPECT_TRUE(g_heard.empty());

    // A tab inserted before the selected one: the selection stays on its tab.
    EXPECT_EQ(tabs.InsertItem(0, "first", 9), 0);
    EXPECT_EQ(tabs.GetCurSel(), 1);
    // An index past the end appends: three tabs are in, so 99 becomes 3. A negative index is
    // refused instead.
    EXPECT_EQ(tabs.InsertItem(99, "last", 10), 3);
    EXPECT_EQ(tabs.InsertItem(-1, "none", 11), -1);
    EXPECT_EQ(tabs.GetItemData(3), 10);
    EXPECT_TRUE(g_heard.empty());
}

TEST_F(TabStrip, ClickingAnotherTabSelectsItAndTellsTheParent)
{
    CCustomTabCtrl tabs;
    ASSERT_TRUE(tabs.Create(WS_VISIBLE, CRect(0, 0, 400, 24), CWnd::FromHandle(m_parent), TAB_ID));
    AddTabs(tabs);
    // Selected by call, so it adds nothing to the list, and the click on tab 1 is a real change.
    tabs.SetCurSel(0);

    ClickItem(tabs, 1);
    ASSERT_EQ(g_heard.size(), 1u);
    EXPECT_EQ(g_heard[0].id, TAB_ID);
    EXPECT_EQ(g_heard[0].from, tabs.m_hWnd);
    EXPECT_EQ(g_heard[0].code, CTCN_SELCHANGE);
    EXPECT_EQ(g_heard[0].item, 1);
    EXPECT_EQ(g_heard[0].data, 5);
    EXPECT_EQ(tabs.GetCurSel(), 1);

    ClickItem(tabs, 1);  // already selected
    RECT last;
    tabs.GetItemRect(1, &last);
    Click(tabs, last.right + 5, 10);  // beyond the tabs
    // Neither click added an entry: the parent hears of changes, not of clicks.
    EXPECT_EQ(g_heard.size(), 1u);
    EXPECT_EQ(tabs.HitTest(CPoint(last.right + 5, 10)), -1);

    ClickItem(tabs, 0);
    ASSERT_EQ(g_heard.size(), 2u);
    EXPECT_EQ(g_heard[1].item, 0);
    EXPECT_EQ(g_heard[1].data, 4);
    EXPECT_EQ(tabs.GetCurSel(), 0);
}

TEST_F(TabStrip, TabsFitTheirCaptionsOrShareTheWidth)
{
    CCustomTabCtrl sized, shared;
    ASSERT_TRUE(sized.Create(WS_VISIBLE, CRect(0, 0, 400, 24), CWnd::FromHandle(m_parent), 1));
    // The width of 301 does not divide by three, which brings out where the spare pixel goes.
    ASSERT_TRUE(shared.Create(WS_VISIBLE | CTCS_FIXEDWIDTH, CRect(0, 30, 301, 54), CWnd::FromHandle(m_parent), 2));
    for (CCustomTabCtrl* tabs : {&sized, &shared}) {
        tabs->InsertItem(0, "A");
        tabs->InsertItem(1, "a much longer caption");
        tabs->InsertItem(2, "B");
        tabs->SetCurSel(0);
    }
    RECT a, longer, b;
    sized.GetItemRect(0, &a);
    sized.GetItemRect(1, &longer);
    sized.GetItemRect(2, &b);
    EXPECT_EQ(a.left, 0);
    // Tabs adjoin without a gap: each starts where the one before ends.
    EXPECT_EQ(longer.left, a.right);
    EXPECT_GT(longer.right - longer.left, a.right - a.left);
    EXPECT_EQ(a.right - a.left, b.right - b.left);
    EXPECT_LT(b.right, 400);

    shared.GetItemRect(0, &a);
    shared.GetItemRect(1, &longer);
    shared.GetItemRect(2, &b);
    EXPECT_EQ(a.right - a.left, 100);
    EXPECT_EQ(longer.right - longer.left, 100);
    // 301 / 3 = 100 with 1 left over, and the last tab takes it, spanning 200 to 301.
    EXPECT_EQ(b.right, 301);
    // Item rectangles are in the strip's own coordinates: the bottom is 24 although the strip lies
    // at 30 to 54 in its parent.
    EXPECT_EQ(b.bottom, 24);

    // The score-board pane adds the styles after its tabs are in.
    ASSERT_TRUE(sized.ModifyStyle(0, CTCS_FIXEDWIDTH | CTCS_BOLDSELECTED));
    // The new style has to reach the layout of tabs already inserted: 400 / 3 = 133, so they start
    // at 0, 133 and 266, and the last is 134 wide.
    sized.GetItemRect(1, &longer);
    sized.GetItemRect(2, &b);
    EXPECT_EQ(longer.left, 133);
    EXPECT_EQ(longer.right - longer.left, 133);
    EXPECT_EQ(b.right, 400);
}

TEST_F(TabStrip, AControlOfADialogTemplateIsBoundBySubclassing)
{
    // As the score-board pane does it: its member strip exists (and has registered the window
    // class) before the dialog template that holds control 1071 is created.
    ASSERT_TRUE(UnregisterClassA(CCustomTabCtrl::WINDOW_CLASS, GetModuleHandleA(nullptr)));
    // With the class unregistered above, constructing this object has to register it again;
    // otherwise creating the dialog below fails for want of the control's class.
    CCustomTabCtrl tabs;

    // A template with one control of the strip's class, 187 x 14 dialog units.
    alignas(4) WORD buffer[128] = {};
    DLGTEMPLATE* dialog = reinterpret_cast<DLGTEMPLATE*>(buffer);
    dialog->style = WS_CHILD | DS_CONTROL;
    dialog->cdit = 1;
    dialog->cx = 187;
    dialog->cy = 100;
    WORD* p = reinterpret_cast<WORD*>(dialog + 1);
    p += 3;  // no menu, the default class, no title
    // Each item must start on a 4-byte boundary. Here the 18-byte head and three words end at 24,
    // so the rounding changes nothing, but it keeps the layout right if the words before it
    // change.
    p = reinterpret_cast<WORD*>((reinterpret_cast<UINT_PTR>(p) + 3) & ~UINT_PTR(3));
    DLGITEMTEMPLATE* item = reinterpret_cast<DLGITEMTEMPLATE*>(p);
    item->style = WS_CHILD | WS_VISIBLE;
    item->cx = 187;
    item->cy = 14;
    item->id = TAB_ID;
    p = reinterpret_cast<WORD*>(item + 1);
    // Template strings are 16-bit, so each character is widened, which holds for a plain ASCII
    // class name. The zeroed buffer supplies the terminator and the empty fields after it.
    for (const char* c = CCustomTabCtrl::WINDOW_CLASS; *c; ++c) *p++ = WORD(*c);
    p += 3;  // the class name's end, no text, no creation data
    HWND form = CreateDialogIndirectParamA(GetModuleHandleA(nullptr), dialog, m_parent, nullptr, 0);
    ASSERT_NE(form, nullptr);
    HWND control = GetDlgItem(form, TAB_ID);
    ASSERT_NE(control, nullptr);

    ASSERT_TRUE(tabs.SubclassDlgItem(TAB_ID, CWnd::FromHandle(form)));
    // Subclassing takes over the existing window and does not make a new one.
    EXPECT_EQ(tabs.m_hWnd, control);
    AddTabs(tabs);
    tabs.SetCurSel(0);
    g_heard.clear();
    // The form is a dialog of its own: its notification goes to the dialog, here forwarded.
    SetWindowLongPtrA(form, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(+[](HWND, UINT message, WPARAM wParam,
                                                                          LPARAM lParam) -> INT_PTR {
        if (message == WM_NOTIFY) ParentProc(nullptr, message, wParam, lParam);
        // FALSE leaves the message to the dialog's default handling.
        return FALSE;
    }));
    ClickItem(tabs, 1);
    ASSERT_EQ(g_heard.size(), 1u);
    EXPECT_EQ(g_heard[0].id, TAB_ID);
    EXPECT_EQ(g_heard[0].item, 1);
    EXPECT_EQ(g_heard[0].from, control);
    // Detaches the object first, so the control is destroyed as an ordinary window with its
    // original procedure.
    tabs.UnsubclassWindow();
    DestroyWindow(form);
}

TEST_F(TabStrip, PaintsItsBackgroundFirstThenTheTabs)
{
    // Shown without being activated; pixels can be read back just from a visible window.
    ShowWindow(m_parent, SW_SHOWNA);
    CColouredTabCtrl tabs;
    ASSERT_TRUE(tabs.Create(WS_VISIBLE, CRect(0, 0, 400, 24), CWnd::FromHandle(m_parent), TAB_ID));
    AddTabs(tabs);
    tabs.SetCurSel(1);
    RECT selected;
    tabs.GetItemRect(1, &selected);
    ::RedrawWindow(tabs.m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    // RDW_UPDATENOW has painted the strip before RedrawWindow returned, so the pixels read next
    // are current.
    HDC dc = ::GetDC(tabs.m_hWnd);
    // Right of both tabs, where nothing but the background is drawn.
    COLORREF outside = ::GetPixel(dc, 390, 12);
    // Two pixels above the lower edge, to stay clear of the caption.
    COLORREF inside = ::GetPixel(dc, (selected.left + selected.right) / 2, selected.bottom - 2);
    ::ReleaseDC(tabs.m_hWnd, dc);
    EXPECT_EQ(outside, RGB(10, 200, 30));
    EXPECT_EQ(inside, GetSysColor(COLOR_WINDOW));
}
