/*
 * Checks window helpers against real windows. The first test puts an edit control in a modeless
 * dialog, detaches it from its object and lets a CCountingEdit take it over, then looks at style
 * changes and parent lookup on the dialog's button. The second centres an owned popup, follows the
 * cursor through a CWaitCursor scope and opens a window device context.
 */
#include "platform/mfc/afxwin.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/mfc/MfcTestRes.h"

namespace {

// Counts the messages of a control it took over from a dialog.
class CCountingEdit : public CWnd {
public:
    int chars = 0;

protected:
    void OnChar(UINT, UINT, UINT)
    {
        ++chars;
        // Hands the character on to the edit control's own procedure; without this call the
        // characters would be counted but the text would stay empty.
        Default();
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CCountingEdit, CWnd)
    ON_WM_CHAR()
END_MESSAGE_MAP()

}  // namespace

TEST(WindowHelpers, SubclassesADialogItemAndKeepsItsOwnBehaviour)
{
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "p", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr, nullptr));
    CDialog dlg;
    ASSERT_TRUE(dlg.Create(IDD_TEST_MODELESS, &parent));
    HWND hButton = GetDlgItem(dlg.m_hWnd, IDC_TEST_BUTTON);
    CEdit edit;
    ASSERT_TRUE(edit.Create(WS_VISIBLE, CRect(0, 40, 100, 60), &dlg, IDC_TEST_EDIT));
    edit.UnsubclassWindow();  // a plain control of the dialog from here on
    CCountingEdit counting;
    ASSERT_TRUE(counting.SubclassDlgItem(IDC_TEST_EDIT, &dlg));
    EXPECT_FALSE(CCountingEdit().SubclassDlgItem(9999, &dlg));
    counting.SendMessage(WM_CHAR, 'a', 1);
    counting.SendMessage(WM_CHAR, 'b', 1);
    EXPECT_EQ(counting.chars, 2);
    CString text;
    counting.GetWindowText(text);
    EXPECT_STREQ(text, "ab");  // the edit control's own procedure still runs

    CWnd* pButton = dlg.GetDlgItem(IDC_TEST_BUTTON);
    ASSERT_NE(pButton, nullptr);
    EXPECT_EQ(pButton->m_hWnd, hButton);
    // The result tells whether the style changed, so the same call succeeds once and then returns
    // false.
    EXPECT_TRUE(pButton->ModifyStyle(0, WS_DISABLED));
    EXPECT_FALSE(pButton->ModifyStyle(0, WS_DISABLED));  // nothing changed
    EXPECT_FALSE(pButton->IsWindowEnabled());
    EXPECT_EQ(pButton->GetParent()->m_hWnd, dlg.m_hWnd);
    // GetParent stops at the dialog, while this climbs on to the window above it.
    EXPECT_EQ(pButton->GetTopLevelParent()->m_hWnd, parent.m_hWnd);
    dlg.DestroyWindow();
}

TEST(WindowHelpers, CentresAPopupOnItsOwnerAndShowsTheWaitCursor)
{
    CWnd owner, popup;
    ASSERT_TRUE(owner.CreateEx(0, nullptr, "o", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 400, 300, nullptr, nullptr));
    ASSERT_TRUE(popup.CreateEx(0, nullptr, "c", WS_POPUP, 0, 0, 100, 50, owner.m_hWnd, nullptr));
    popup.CenterWindow();
    CRect o, c;
    owner.GetWindowRect(&o);
    popup.GetWindowRect(&c);
    // Halving an odd size or distance rounds, so the centres may be one pixel apart.
    EXPECT_LE(std::abs(c.CenterPoint().x - o.CenterPoint().x), 1);
    EXPECT_LE(std::abs(c.CenterPoint().y - o.CenterPoint().y), 1);

    HCURSOR arrow = LoadCursorA(nullptr, IDC_ARROW);
    // A known cursor is set first, so that the check after the scope proves it was restored.
    SetCursor(arrow);
    {
        CWaitCursor wait;
        EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, IDC_WAIT));
    }
    EXPECT_EQ(GetCursor(), arrow);

    CWindowDC dc(&owner);
    EXPECT_NE(dc.m_hDC, nullptr);
    EXPECT_GE(dc.GetDeviceCaps(BITSPIXEL), 16);
}
