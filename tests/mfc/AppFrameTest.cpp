/*
 * Runs small applications and frames on real windows to check start-up, command routing, layout,
 * view activation and shutdown of the MFC layer. The handlers and overrides append words to a
 * global log, and the tests compare that log with the expected order of events. Work is posted
 * from InitInstance and handled once the message loop runs; closing the main frame ends that loop.
 * Frames are made with new and delete themselves with their windows, so what happened to them is
 * read from flags or logs that outlive them.
 */
#include "platform/mfc/afxwin.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/mfc/MfcTestRes.h"
#include "tests/support/Pump.h"

namespace {

// The handlers are spread on purpose: the view takes ID_VIEW_ONLY, the frame ID_FRAME_ONLY, the
// application ID_APP_ONLY, while ID_BOTH is mapped in view and frame to show which of them is
// asked first.
constexpr UINT ID_VIEW_ONLY = 800, ID_BOTH = 801, ID_FRAME_ONLY = 802, ID_APP_ONLY = 803;
// Shared by the view, frame and application handlers; a test that reads it clears it first.
std::vector<std::string> g_log;

class CTestView : public CView {
public:
    void OnDraw(CDC*) override {}
    // An MFC view normally deletes itself here. This one lives inside its frame object, so that
    // delete would free memory that was never allocated on its own.
    void PostNcDestroy() override {}  // a member of the test frame

protected:
    void OnBoth() { g_log.push_back("view both"); }
    void OnViewOnly() { g_log.push_back("view only"); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTestView, CView)
    ON_COMMAND(ID_BOTH, OnBoth)
    ON_COMMAND(ID_VIEW_ONLY, OnViewOnly)
END_MESSAGE_MAP()

class CTestFrame : public CFrameWnd {
public:
    CTestView view;
    CDialogBar bar;
    // Points to a flag outside the frame, because the frame itself cannot be asked once it is
    // gone. The flag must outlive the frame.
    bool* pDeleted = nullptr;
    ~CTestFrame() override
    {
        if (pDeleted) *pDeleted = true;
    }

protected:
    // Runs while the frame window is being created; returning FALSE makes that creation fail. The
    // view gets the first pane ID, by which the frame layout finds the window that fills the space
    // left by the bar, so the 10 by 10 rectangle is only a starting size.
    BOOL OnCreateClient(LPCREATESTRUCTA, CCreateContext*) override
    {
        if (!bar.Create(this, IDD_TEST_BAR, CBRS_TOP, IDD_TEST_BAR)) return FALSE;
        if (!view.Create(nullptr, nullptr, WS_VISIBLE, CRect(0, 0, 10, 10), this, AFX_IDW_PANE_FIRST)) return FALSE;
        // Commands go to the active view before the frame, so without this line the view's
        // handlers would not be reached.
        SetActiveView(&view);
        return TRUE;
    }
    void OnBoth() { g_log.push_back("frame both"); }
    void OnFrameOnly() { g_log.push_back("frame only"); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTestFrame, CFrameWnd)
    ON_COMMAND(ID_BOTH, OnBoth)
    ON_COMMAND(ID_FRAME_ONLY, OnFrameOnly)
END_MESSAGE_MAP()

class CTestApp : public CWinApp {
public:
    // When false, InitInstance fails only after the frame exists and is the main window, which
    // leaves a window for the shutdown path to clear away.
    bool initOk = true;
    bool frameDeleted = false;
    int idleCalls = 0;
    int exitCalls = 0;
    CTestFrame* pFrame = nullptr;

    BOOL InitInstance() override
    {
        g_log.push_back("init");
        pFrame = new CTestFrame;
        // Set before LoadFrame, so that a frame deleted by a failed load is recorded too.
        pFrame->pDeleted = &frameDeleted;
        if (!pFrame->LoadFrame(IDR_TEST_FRAME)) return FALSE;
        m_pMainWnd = pFrame;
        pFrame->ActivateFrame();
        if (!initOk) return FALSE;
        // Commands reach their handlers; at idle time the frame is closed and the loop ends by itself.
        for (UINT id : {ID_BOTH, ID_VIEW_ONLY, ID_FRAME_ONLY, ID_APP_ONLY, static_cast<UINT>(ID_TEST_OPEN)})
            pFrame->PostMessage(WM_COMMAND, id);
        // The commands above are only queued at this point. They are handled in posting order once
        // the loop runs, and ID_TEST_OPEN has no handler in these maps, so it adds nothing to the
        // log.
        return TRUE;
    }
    BOOL OnIdle(LONG lCount) override
    {
        // Idle time comes when the queue is empty, so the posted commands have been handled before
        // the close is queued. The counter lets only the first idle call post it.
        if (idleCalls++ == 0) m_pMainWnd->PostMessage(WM_CLOSE);
        return CWinApp::OnIdle(lCount);
    }
    int ExitInstance() override
    {
        ++exitCalls;
        g_log.push_back("exit");
        CWinApp::ExitInstance();
        // A value of its own instead of the base class's result, so the tests can tell that
        // AfxWinMain returns what ExitInstance returned.
        return 9;
    }

protected:
    void OnAppOnly() { g_log.push_back("app only"); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTestApp, CWinApp)
    ON_COMMAND(ID_APP_ONLY, OnAppOnly)
END_MESSAGE_MAP()

}  // namespace

TEST(Application, RoutesCommandsAndEndsWhenTheMainFrameCloses)
{
    g_log.clear();
    CTestApp app;
    // Constructing the object is enough to register it as the application and as the current
    // thread; AfxWinMain has no other way to be given it.
    EXPECT_EQ(AfxGetApp(), &app);
    EXPECT_EQ(AfxGetThread(), &app);
    EXPECT_EQ(AfxWinMain(GetModuleHandleA(nullptr), nullptr, const_cast<LPSTR>(""), SW_SHOW), 9);
    // ID_BOTH leaves one entry, from the view: a command that has been handled does not go on to
    // the frame.
    EXPECT_EQ(g_log, (std::vector<std::string>{"init", "view both", "view only", "frame only", "app only", "exit"}));
    EXPECT_TRUE(app.frameDeleted);
    EXPECT_EQ(app.m_pMainWnd, nullptr);
    EXPECT_EQ(app.exitCalls, 1);
    EXPECT_GT(app.idleCalls, 0);
}

TEST(Application, RunsExitInstanceAfterAFailedStart)
{
    g_log.clear();
    CTestApp app;
    app.initOk = false;
    EXPECT_EQ(AfxWinMain(GetModuleHandleA(nullptr), nullptr, const_cast<LPSTR>(""), SW_SHOW), 9);
    // No command entry appears, since InitInstance returned before posting and the message loop
    // was skipped. ExitInstance still ran and supplied the result 9.
    EXPECT_EQ(g_log, (std::vector<std::string>{"init", "exit"}));
    EXPECT_TRUE(app.frameDeleted);  // the half-made main window is gone
    MSG msg;
    // Empties the thread's queue. A WM_QUIT left over from the closed window would end the message
    // loop of a later test at once.
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
}

TEST(FrameWnd, LoadsTitleAndMenuAndLaysOutTheBarAndThePane)
{
    auto* pFrame = new CTestFrame;
    bool deleted = false;
    pFrame->pDeleted = &deleted;
    ASSERT_TRUE(pFrame->LoadFrame(IDR_TEST_FRAME, WS_OVERLAPPEDWINDOW));
    pFrame->ActivateFrame();
    CString title;
    pFrame->GetWindowText(title);
    EXPECT_STREQ(title, "Demo frame");
    ASSERT_NE(pFrame->GetMenu(), nullptr);
    CString item;
    pFrame->GetMenu()->GetSubMenu(0)->GetMenuString(ID_TEST_OPEN, item, MF_BYCOMMAND);
    EXPECT_STREQ(item, "Open");

    // The new size makes the frame lay out its children again, so the checks below see computed
    // positions and not those given at creation.
    pFrame->MoveWindow(0, 0, 400, 300);
    CRect client, bar, pane;
    pFrame->GetClientRect(&client);
    pFrame->bar.GetWindowRect(&bar);
    // GetWindowRect answers in screen coordinates; the conversion makes the bar and the pane
    // comparable with the client rectangle, which starts at 0,0.
    pFrame->ScreenToClient(&bar);
    pFrame->view.GetWindowRect(&pane);
    pFrame->ScreenToClient(&pane);
    EXPECT_EQ(bar.top, 0);
    EXPECT_EQ(bar.Width(), client.Width());
    EXPECT_GT(bar.Height(), 0);
    // The pane starts exactly where the bar ends, with no gap and no overlap, and takes the rest
    // of the height.
    EXPECT_EQ(pane.top, bar.bottom);
    EXPECT_EQ(pane.bottom, client.bottom);
    EXPECT_EQ(pFrame->view.GetParentFrame(), pFrame);

    // The close is handled before SendMessage returns, and the frame deletes itself in it. From
    // here on only the flag may be read, not pFrame.
    pFrame->SendMessage(WM_CLOSE);
    EXPECT_TRUE(deleted);
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
}

namespace {

std::vector<std::string> g_startup;

class CStartDoc : public CDocument {
    // The template makes its document, frame and view from their runtime classes, so each needs
    // this macro pair.
    DECLARE_DYNCREATE(CStartDoc)
public:
    BOOL OnNewDocument() override
    {
        g_startup.push_back("new document");
        return CDocument::OnNewDocument();
    }
};
IMPLEMENT_DYNCREATE(CStartDoc, CDocument)

class CStartView : public CView {
    DECLARE_DYNCREATE(CStartView)
public:
    void OnDraw(CDC*) override {}
    void OnInitialUpdate() override
    {
        // Records the state at the moment of the call: whether the application already knows its
        // main window and whether the document is attached. The control ID tells the two views
        // apart.
        CWnd* pMain = AfxGetMainWnd();
        g_startup.push_back(std::string("initial update ") + std::to_string(GetDlgCtrlID()) +
                            (pMain && pMain == GetParentFrame() ? " with main window" : " without main window") +
                            (GetDocument() ? " and document" : ""));
        CView::OnInitialUpdate();
    }
    ~CStartView() override { g_startup.push_back("view deleted"); }
};
IMPLEMENT_DYNCREATE(CStartView, CView)

// The frame of the template: the context's view, and a second one of the same class.
class CStartFrame : public CFrameWnd {
    DECLARE_DYNCREATE(CStartFrame)
protected:
    BOOL OnCreateClient(LPCREATESTRUCTA lpcs, CCreateContext* pContext) override
    {
        // The base class makes the view named in the context, with the first pane ID 59648; the
        // second gets 59649. If the first fails, the second is not tried and the frame's creation
        // fails.
        return CFrameWnd::OnCreateClient(lpcs, pContext) && CreateView(pContext, AFX_IDW_PANE_FIRST + 1);
    }
};
IMPLEMENT_DYNCREATE(CStartFrame, CFrameWnd)

class CStartApp : public CWinApp {
public:
    CSingleDocTemplate* pTemplate = nullptr;
    BOOL InitInstance() override
    {
        pTemplate = new CSingleDocTemplate(IDR_TEST_FRAME, RUNTIME_CLASS(CStartDoc), RUNTIME_CLASS(CStartFrame),
                                           RUNTIME_CLASS(CStartView));
        AddDocTemplate(pTemplate);
        CCommandLineInfo info;
        ParseCommandLine(info);
        // Set after parsing, so the command is a new document whatever the parser left in info.
        info.m_nShellCommand = CCommandLineInfo::FileNew;
        m_nCmdShow = SW_SHOWNORMAL;
        if (!ProcessShellCommand(info)) return FALSE;
        g_startup.push_back("shown " + std::to_string(m_pMainWnd->IsWindowVisible() != 0));
        // Only posted, so that the close is handled by the message loop after a successful start.
        m_pMainWnd->PostMessage(WM_CLOSE);
        return TRUE;
    }
};

}  // namespace

TEST(DocTemplate, SingleDocumentStartMakesTheFrameAndItsViewsAndUpdatesEachOnce)
{
    g_startup.clear();
    CStartApp app;
    EXPECT_EQ(AfxWinMain(GetModuleHandleA(nullptr), nullptr, const_cast<LPSTR>(""), SW_SHOW), 0);
    const std::vector<std::string> expected = {
        "new document",
        "initial update 59648 with main window and document",
        "initial update 59649 with main window and document",
        "shown 1",
        "view deleted",
        "view deleted",
    };
    // The views' order follows the windows' order; both come once.
    ASSERT_EQ(g_startup.size(), expected.size());
    EXPECT_EQ(g_startup[0], expected[0]);
    EXPECT_EQ(std::count(g_startup.begin(), g_startup.end(), expected[1]), 1);
    EXPECT_EQ(std::count(g_startup.begin(), g_startup.end(), expected[2]), 1);
    EXPECT_EQ(g_startup[3], expected[3]);
    EXPECT_EQ(g_startup[4], expected[4]);
    // The document outlives the frame here: closing the window removed the views but left the
    // template's document in place.
    ASSERT_NE(app.pTemplate->GetDocument(), nullptr);
    EXPECT_TRUE(app.pTemplate->GetDocument()->IsKindOf(RUNTIME_CLASS(CStartDoc)));
    EXPECT_EQ(app.pTemplate->GetDocument()->GetFirstViewPosition(), nullptr);  // its views are gone
}

namespace {

// A frame that answers its views' mouse activation as told, with two views side by side.
class CActivationFrame : public CFrameWnd {
public:
    CTestView left, right;
    int answer = MA_ACTIVATE;

protected:
    // Reached through the message map entry below. The test changes the answer between clicks.
    int OnMouseActivate(CWnd*, UINT, UINT) { return answer; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CActivationFrame, CFrameWnd)
    ON_WM_MOUSEACTIVATE()
END_MESSAGE_MAP()

}  // namespace

TEST(FrameWnd, AClickActivatesItsViewUnlessTheFrameRefusesActivation)
{
    auto* pFrame = new CActivationFrame;  // deletes itself with its window
    CActivationFrame& frame = *pFrame;
    ASSERT_TRUE(frame.Create(nullptr, "activation"));
    ASSERT_TRUE(frame.left.Create(nullptr, nullptr, WS_VISIBLE, CRect(0, 0, 50, 50), &frame, 1));
    ASSERT_TRUE(frame.right.Create(nullptr, nullptr, WS_VISIBLE, CRect(50, 0, 100, 50), &frame, 2));
    // The low word holds the hit-test code and the high word the mouse message, as Windows packs
    // them for WM_MOUSEACTIVATE.
    const LPARAM click = MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN);
    frame.left.SendMessage(WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(frame.m_hWnd), click);
    EXPECT_EQ(frame.GetActiveView(), &frame.left);
    for (int refusal : {MA_NOACTIVATE, MA_NOACTIVATEANDEAT}) {
        frame.answer = refusal;
        // The view must hand back the frame's refusal unchanged and must not make itself active,
        // so the left view stays the active one.
        EXPECT_EQ(frame.right.SendMessage(WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(frame.m_hWnd), click), refusal);
        EXPECT_EQ(frame.GetActiveView(), &frame.left);
    }
    frame.DestroyWindow();
}

