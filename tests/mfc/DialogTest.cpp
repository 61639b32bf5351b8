/*
 * Runs dialogs made from templates, modal and modeless, and checks the order in which a message is
 * offered to the thread and the windows before dispatch. The dialog subclasses note what happened
 * in members or through a pointer, and the tests read these notes once the window is gone. The
 * last test instead shares g_order, which the thread and window overrides append to and the test
 * clears before each message. It puts a local thread object into the thread state and takes it out
 * again at the end.
 */
#include "platform/mfc/afxwin.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/mfc/AfxThreadState.h"
#include "tests/mfc/MfcTestRes.h"
#include "tests/support/Pump.h"

namespace {

const UINT WM_TEST_END = WM_APP + 20;

class CBoundDlg : public CDialog {
public:
    CBoundDlg() : CDialog(IDD_TEST_MODAL) {}
    CWnd m_edit;
    HWND editAtInit = nullptr;
    bool okCalled = false;

protected:
    void DoDataExchange(CDataExchange* pDX) override { DDX_Control(pDX, IDC_TEST_EDIT, m_edit); }
    BOOL OnInitDialog() override
    {
        // The base call comes first because it runs DoDataExchange; before that m_edit has no
        // window to take the text.
        CDialog::OnInitDialog();
        editAtInit = m_edit.m_hWnd;
        m_edit.SetWindowText("bound");
        // Posting lets OnInitDialog return before the command is handled, so the modal loop itself
        // gets to deliver it.
        PostMessage(WM_COMMAND, IDOK);  // the posted close
        return TRUE;
    }
    void OnOK() override
    {
        okCalled = true;
        CDialog::OnOK();
    }
};

class CSelfDeletingDlg : public CDialog {
public:
    // The flag lives outside the object, since the object can no longer be asked once it has
    // deleted itself.
    bool* pDeleted;
    explicit CSelfDeletingDlg(bool* deleted) : pDeleted(deleted) {}
    ~CSelfDeletingDlg() override { *pDeleted = true; }

protected:
    // Deletes the object at the end of its window's life, so an instance must come from new and
    // nobody else may delete it.
    void PostNcDestroy() override { delete this; }
};

std::vector<std::string> g_order;

// Records its turn in PreTranslateMessage.
class CNamedWnd : public CWnd {
public:
    std::string name;
    bool consume = false;
    BOOL PreTranslateMessage(MSG*) override
    {
        g_order.push_back(name);
        // TRUE ends the walk at this window; its name has been recorded by then either way.
        return consume;
    }
};

class CRecordingThread : public CWinThread {
public:
    BOOL PreTranslateMessage(MSG* pMsg) override
    {
        g_order.push_back("thread");
        return CWinThread::PreTranslateMessage(pMsg);
    }
};

}  // namespace

TEST(Dialog, ModalFromATemplateBindsControlsAndEndsOnAPostedCommand)
{
    CBoundDlg dlg;
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(dlg.okCalled);
    EXPECT_NE(dlg.editAtInit, nullptr);
    EXPECT_EQ(dlg.m_hWnd, nullptr);       // destroyed after the loop
    EXPECT_EQ(dlg.m_edit.m_hWnd, nullptr);  // and its bound control with it
}

TEST(Dialog, ModelessDialogDeletesItselfAfterItsWindowIsDestroyed)
{
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "parent", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr, nullptr));
    bool deleted = false;
    auto* pDlg = new CSelfDeletingDlg(&deleted);
    ASSERT_TRUE(pDlg->Create(IDD_TEST_MODELESS, &parent));
    // Kept aside because pDlg dangles after DestroyWindow, while the handle can still be passed to
    // IsWindow.
    HWND hDlg = pDlg->m_hWnd;
    ASSERT_TRUE(IsWindow(hDlg));
    EXPECT_EQ(GetParent(hDlg), parent.m_hWnd);
    EXPECT_NE(GetDlgItem(hDlg, IDC_TEST_BUTTON), nullptr);
    EXPECT_FALSE(deleted);
    pDlg->DestroyWindow();
    EXPECT_TRUE(deleted);
    EXPECT_FALSE(IsWindow(hDlg));
}

TEST(Dialog, MissingTemplateFailsWithoutAWindow)
{
    CDialog dlg(9999);
    EXPECT_EQ(dlg.DoModal(), -1);
    EXPECT_EQ(dlg.m_hWnd, nullptr);
}

TEST(PreTranslate, WalksFromTheTargetUpToTheMainWindowAfterTheThread)
{
    CRecordingThread thread;
    AfxGetThreadState().pCurrentThread = &thread;
    CNamedWnd frame, child, grandchild;
    frame.name = "frame";
    child.name = "child";
    grandchild.name = "grandchild";
    ASSERT_TRUE(frame.CreateEx(0, nullptr, "f", WS_OVERLAPPEDWINDOW, 0, 0, 200, 200, nullptr, nullptr));
    ASSERT_TRUE(child.Create(nullptr, nullptr, WS_VISIBLE, CRect(0, 0, 100, 100), &frame, 1));
    ASSERT_TRUE(grandchild.Create(nullptr, nullptr, WS_VISIBLE, CRect(0, 0, 50, 50), &child, 2));
    thread.m_pMainWnd = &frame;

    g_order.clear();
    // Built by hand and never queued; its hwnd decides where the walk starts.
    MSG msg = {grandchild.m_hWnd, WM_KEYDOWN, VK_SPACE, 0, 0, {0, 0}};
    EXPECT_FALSE(AfxPreTranslateMessage(&msg));
    EXPECT_EQ(g_order, (std::vector<std::string>{"thread", "grandchild", "child", "frame"}));

    g_order.clear();
    child.consume = true;
    EXPECT_TRUE(AfxPreTranslateMessage(&msg));
    EXPECT_EQ(g_order, (std::vector<std::string>{"thread", "grandchild", "child"}));

    // A pop-up owned by the main window reaches it once, through its owner; one that nobody
    // owns still gives the main window its turn.
    CNamedWnd owned, loose;
    owned.name = "owned";
    loose.name = "loose";
    ASSERT_TRUE(owned.CreateEx(0, nullptr, "o", WS_POPUP, 0, 0, 50, 50, frame.m_hWnd, nullptr));
    ASSERT_TRUE(loose.CreateEx(0, nullptr, "l", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr));
    EXPECT_EQ(owned.GetTopLevelParent(), &frame);
    for (CNamedWnd* pPopup : {&owned, &loose}) {
        g_order.clear();
        msg.hwnd = pPopup->m_hWnd;
        // The child still consumes, but neither pop-up has it above itself, so the walk runs to
        // the frame and gives FALSE.
        EXPECT_FALSE(AfxPreTranslateMessage(&msg));
        EXPECT_EQ(g_order, (std::vector<std::string>{"thread", pPopup->name, "frame"}));
    }

    // Both pointers refer to locals that die with this test, so they are cleared before the
    // destructors run.
    thread.m_pMainWnd = nullptr;
    AfxGetThreadState().pCurrentThread = nullptr;
}
