/*
 * Creates real Windows controls through their MFC wrapper classes and checks that what is set
 * through a wrapper can be read back from the control. The fixture first registers the common
 * control classes and makes the parent window; each test then creates its controls as children of
 * it. The last test also follows the way back, where the parent passes owner-draw messages on to
 * the control's own object. No message loop runs here, so the tests rely on messages that are sent
 * and handled at once.
 */
#include "platform/mfc/afxwin.h"

#include <gtest/gtest.h>

namespace {

class CControlsTest : public ::testing::Test {
protected:
    // List view and tool tip windows can be created only after their classes are registered. A
    // failed assertion here keeps the test body from running.
    void SetUp() override
    {
        INITCOMMONCONTROLSEX icc = {sizeof icc, ICC_LISTVIEW_CLASSES | ICC_BAR_CLASSES};
        InitCommonControlsEx(&icc);
        ASSERT_TRUE(parent.CreateEx(0, nullptr, "controls", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr, nullptr));
    }
    // Belongs to the fixture and so outlives the controls, which are local to the test bodies.
    CWnd parent;
};

}  // namespace

TEST_F(CControlsTest, ButtonStaticAndEditWrapTheirMessages)
{
    CButton check;
    ASSERT_TRUE(check.Create("check", WS_VISIBLE | BS_AUTOCHECKBOX, CRect(0, 0, 80, 20), &parent, 10));
    EXPECT_EQ(check.GetCheck(), BST_UNCHECKED);
    check.SetCheck(BST_CHECKED);
    EXPECT_EQ(check.GetCheck(), BST_CHECKED);
    // Only the button type is compared: WS_VISIBLE, also given at creation, must not appear in the
    // result.
    EXPECT_EQ(check.GetButtonStyle(), static_cast<UINT>(BS_AUTOCHECKBOX));

    CStatic icon;
    ASSERT_TRUE(icon.Create("", WS_VISIBLE | SS_ICON, CRect(0, 30, 32, 62), &parent, 11));
    HICON hIcon = LoadIconA(nullptr, IDI_ASTERISK);
    icon.SetIcon(hIcon);
    EXPECT_EQ(icon.GetIcon(), hIcon);

    CEdit edit;
    ASSERT_TRUE(edit.Create(WS_VISIBLE | ES_AUTOHSCROLL, CRect(0, 70, 200, 90), &parent, 12));
    edit.SetLimitText(5);
    edit.SetWindowText("");
    // The limit applies to typed and inserted text but not to SetWindowText, so the text goes in
    // through ReplaceSel. Of the eight letters the first five fit.
    edit.ReplaceSel("abcdefgh");
    CString text;
    edit.GetWindowText(text);
    EXPECT_STREQ(text, "abcde");
    edit.SetSel(1, 3);
    int start = 0, end = 0;
    edit.GetSel(start, end);
    EXPECT_EQ(start, 1);
    EXPECT_EQ(end, 3);
}

TEST_F(CControlsTest, ComboBoxKeepsItsListAndData)
{
    CComboBox combo;
    ASSERT_TRUE(combo.Create(WS_VISIBLE | CBS_DROPDOWN | WS_VSCROLL, CRect(0, 0, 150, 200), &parent, 1));
    EXPECT_EQ(combo.AddString("first"), 0);
    EXPECT_EQ(combo.AddString("second"), 1);
    EXPECT_EQ(combo.InsertString(0, "zero"), 0);
    EXPECT_EQ(combo.GetCount(), 3);
    // Inserting at 0 moved the others down, so index 2 is now "second".
    combo.SetItemData(2, 42);
    EXPECT_EQ(combo.GetItemData(2), 42u);
    CString item;
    combo.GetLBText(2, item);
    EXPECT_STREQ(item, "second");
    // A bad index must empty the string; otherwise "second" from the call before would pass for
    // the answer.
    combo.GetLBText(7, item);
    EXPECT_TRUE(item.IsEmpty());
    // Starting from -1 searches the whole list from the top.
    EXPECT_EQ(combo.FindStringExact(-1, "first"), 1);
    combo.SetCurSel(1);
    EXPECT_EQ(combo.GetCurSel(), 1);
    combo.DeleteString(0);
    combo.ResetContent();
    EXPECT_EQ(combo.GetCount(), 0);
}

TEST_F(CControlsTest, ListControlColumnsItemsAndHeader)
{
    CListCtrl list;
    ASSERT_TRUE(list.Create(WS_VISIBLE | LVS_REPORT, CRect(0, 0, 300, 200), &parent, 2));
    EXPECT_EQ(list.InsertColumn(0, "name", LVCFMT_LEFT, 80), 0);
    EXPECT_EQ(list.InsertColumn(1, "silver", LVCFMT_RIGHT, 60), 1);
    EXPECT_EQ(list.GetColumnWidth(1), 60);
    ASSERT_NE(list.GetHeaderCtrl(), nullptr);
    EXPECT_EQ(list.GetHeaderCtrl()->GetItemCount(), 2);
    EXPECT_EQ(list.InsertItem(0, "alice"), 0);
    EXPECT_EQ(list.InsertItem(1, "bob"), 1);
    list.SetItemText(1, 1, "1200");
    list.SetItemData(1, 7);
    // Long enough to show whether GetItemText fetches the whole text or stops at a small fixed
    // buffer.
    const CString longText('x', 600);
    list.SetItemText(0, 1, longText);
    EXPECT_STREQ(list.GetItemText(1, 0), "bob");
    EXPECT_STREQ(list.GetItemText(1, 1), "1200");
    EXPECT_EQ(list.GetItemText(0, 1).GetLength(), 600);
    EXPECT_EQ(list.GetItemData(1), 7u);
    // The second value is the mask: only the bits named in it are changed.
    list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    // -1 starts the search before the first item, so item 0 is considered too.
    EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 1);
    list.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    EXPECT_TRUE(list.GetExtendedStyle() & LVS_EX_FULLROWSELECT);
    CRect rect;
    EXPECT_TRUE(list.GetItemRect(1, &rect, LVIR_BOUNDS));
    EXPECT_GT(rect.Height(), 0);
    list.DeleteItem(0);
    EXPECT_EQ(list.GetItemCount(), 1);
    list.DeleteAllItems();
    EXPECT_EQ(list.GetItemCount(), 0);
}

TEST_F(CControlsTest, RichEditSelectionTextAndOleInterface)
{
    // Loading this library registers the rich edit window class, without which Create would fail.
    ASSERT_NE(LoadLibraryA("riched20.dll"), nullptr);
    CRichEditCtrl rich;
    ASSERT_TRUE(rich.Create(WS_VISIBLE | ES_MULTILINE, CRect(0, 0, 300, 100), &parent, 3));
    rich.SetWindowText("hello world");
    EXPECT_EQ(rich.GetTextLength(), 11);
    // The end is exclusive: 6 to 11 covers the five letters of "world", and 11 is also the text
    // length.
    rich.SetSel(6, 11);
    long start = 0, end = 0;
    rich.GetSel(start, end);
    EXPECT_EQ(start, 6);
    EXPECT_EQ(end, 11);
    EXPECT_STREQ(rich.GetSelText(), "world");
    rich.SetEventMask(ENM_LINK);
    EXPECT_EQ(rich.GetEventMask(), static_cast<DWORD>(ENM_LINK));
    rich.SetReadOnly(TRUE);
    EXPECT_TRUE(rich.GetStyle() & ES_READONLY);
    IRichEditOle* pOle = rich.GetIRichEditOle();
    ASSERT_NE(pOle, nullptr);
    // The control hands out a counted reference, which the caller has to give back.
    pOle->Release();
}

TEST_F(CControlsTest, ToolTipHoldsItsTools)
{
    CToolTipCtrl tip;
    ASSERT_TRUE(tip.Create(&parent));
    CButton button;
    ASSERT_TRUE(button.Create("b", WS_VISIBLE, CRect(0, 0, 50, 20), &parent, 4));
    EXPECT_TRUE(tip.AddTool(&button, "a hint"));
    // This tool is a rectangle of the parent known by the ID 77, while the one above is a whole
    // window.
    EXPECT_TRUE(tip.AddTool(&parent, "area", CRect(0, 100, 50, 150), 77));
    EXPECT_EQ(tip.GetToolCount(), 2);
    // The window and the ID together name the tool, so its text is replaced and no third tool is
    // added.
    tip.UpdateTipText("new area", &parent, 77);
    char text[80] = {};
    TOOLINFOA ti = {};
    // The first version of the structure, without members added later, which older common controls
    // would refuse.
    ti.cbSize = TTTOOLINFOA_V1_SIZE;
    ti.hwnd = parent.m_hWnd;
    ti.uId = 77;
    ti.lpszText = text;
    tip.SendMessage(TTM_GETTEXTA, sizeof text, reinterpret_cast<LPARAM>(&ti));
    EXPECT_STREQ(text, "new area");
    EXPECT_EQ(tip.GetToolCount(), 2);
    tip.Activate(TRUE);
    // The call returns the previous width, and -1 means that none had been set.
    EXPECT_EQ(tip.SetMaxTipWidth(200), -1);
}

namespace {

// An owner-drawn combo box: the parent reflects measuring and drawing back to it.
class COwnerCombo : public CComboBox {
public:
    int measured = 0, drawn = 0;
    void MeasureItem(LPMEASUREITEMSTRUCT mis) override
    {
        ++measured;
        // Without this the list would keep its default height; 21 is what the test reads back.
        mis->itemHeight = 21;
    }
    void DrawItem(LPDRAWITEMSTRUCT) override { ++drawn; }
};

}  // namespace

TEST_F(CControlsTest, OwnerDrawnComboBoxMeasuresAndDrawsItself)
{
    COwnerCombo combo;
    ASSERT_TRUE(combo.Create(WS_VISIBLE | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS,
                             CRect(0, 0, 150, 200), &parent, 5));
    // A fixed owner-drawn combo box asks for its height while it is being created, so the object
    // must already receive messages before Create returns.
    EXPECT_GE(combo.measured, 1);
    EXPECT_EQ(combo.GetItemHeight(0), 21);
    combo.AddString("one");
    combo.SetCurSel(0);
    // A hidden window is not painted. With the parent shown, UpdateWindow sends the paint message
    // directly, which stands in for the missing message loop.
    parent.ShowWindow(SW_SHOW);
    combo.Invalidate();
    combo.UpdateWindow();
    EXPECT_GE(combo.drawn, 1);
}
