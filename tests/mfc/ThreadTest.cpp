/*
 * Exercises user-interface threads and worker threads of the class layer. The first test posts
 * messages to a CTestUIThread, whose handlers write into a ThreadRecord reached through g_record;
 * events tell the test when the dialog has closed and when the thread object is gone. The second
 * test runs a plain function on a thread that starts suspended. The record's vectors have no lock,
 * so the test reads them after the thread has ended.
 */
#include "platform/mfc/afxwin.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "tests/mfc/MfcTestRes.h"

namespace {

const UINT WM_TEST_ITEM = WM_APP + 10;
const UINT WM_TEST_MODAL = WM_APP + 11;

// What a thread saw, read by the test once the thread has ended.
struct ThreadRecord {
    std::vector<WPARAM> items;
    std::vector<std::string> order;
    std::atomic<bool> deleted{false};
    // Manual-reset events stay signalled, so a wait that starts after SetEvent still succeeds.
    HANDLE hDone = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    HANDLE hModalDone = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    ~ThreadRecord()
    {
        CloseHandle(hDone);
        CloseHandle(hModalDone);
    }
};
// The thread object is created from its runtime class and takes no argument, so the record must be
// set here before the thread starts.
ThreadRecord* g_record = nullptr;

// A dialog that ends itself with the value of a message posted to itself.
class CPostedCloseDlg : public CDialog {
public:
    CPostedCloseDlg() : CDialog(IDD_TEST_MODAL) {}

protected:
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        // While this dialog's loop runs the thread gets messages of its own.
        PostThreadMessageA(GetCurrentThreadId(), WM_TEST_ITEM, 1000, 0);
        // Posted after the thread message, so the dialog's loop meets item 1000 first and ends the
        // dialog afterwards.
        PostMessage(WM_TEST_MODAL, 42);
        return TRUE;
    }
    LRESULT OnClose(WPARAM wParam, LPARAM)
    {
        // The posted value becomes DoModal's result, so 42 ends up in the record as "modal 42".
        EndDialog(static_cast<int>(wParam));
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CPostedCloseDlg, CDialog)
    ON_MESSAGE(WM_TEST_MODAL, OnClose)
END_MESSAGE_MAP()

class CTestUIThread : public CWinThread {
    DECLARE_DYNCREATE(CTestUIThread)
public:
    ~CTestUIThread() override
    {
        // The flag is set before the event, so a test woken by hDone finds it true.
        g_record->deleted = true;
        SetEvent(g_record->hDone);
    }
    BOOL InitInstance() override
    {
        g_record->order.push_back("init");
        return TRUE;
    }
    int ExitInstance() override
    {
        g_record->order.push_back("exit");
        return CWinThread::ExitInstance();
    }

protected:
    void OnItem(WPARAM wParam, LPARAM)
    {
        g_record->items.push_back(wParam);
    }
    void OnModal(WPARAM, LPARAM)
    {
        CPostedCloseDlg dlg;
        g_record->order.push_back("modal " + std::to_string(dlg.DoModal()));
        SetEvent(g_record->hModalDone);
    }
    DECLARE_MESSAGE_MAP()
};

IMPLEMENT_DYNCREATE(CTestUIThread, CWinThread)

BEGIN_MESSAGE_MAP(CTestUIThread, CWinThread)
    ON_THREAD_MESSAGE(WM_TEST_ITEM, OnItem)
    ON_THREAD_MESSAGE(WM_TEST_MODAL, OnModal)
END_MESSAGE_MAP()

UINT WorkerProc(LPVOID param)
{
    *static_cast<int*>(param) += 1;
    return 5;
}

}  // namespace

TEST(UIThread, KeepsMessagesPostedRightAfterTheStartAndQuitsInTime)
{
    ThreadRecord record;
    g_record = &record;
    CWinThread* pThread = AfxBeginThread(RUNTIME_CLASS(CTestUIThread));
    ASSERT_NE(pThread, nullptr);
    HANDLE hThread = nullptr;  // our own handle: the object deletes itself
    // The thread runs until WM_QUIT is posted below, so pThread is still valid here; after that
    // only the duplicate handle may be used.
    DuplicateHandle(GetCurrentProcess(), pThread->m_hThread, GetCurrentProcess(), &hThread, 0, FALSE,
                    DUPLICATE_SAME_ACCESS);
    const DWORD threadId = pThread->m_nThreadID;
    // Posting fails for a thread without a message queue, so the queue must already exist when
    // AfxBeginThread returns.
    for (WPARAM i = 0; i < 200; ++i) ASSERT_TRUE(PostThreadMessageA(threadId, WM_TEST_ITEM, i, 0));
    // A modal dialog on the thread keeps its thread messages flowing.
    ASSERT_TRUE(PostThreadMessageA(threadId, WM_TEST_MODAL, 0, 0));
    // Waiting here keeps WM_QUIT from reaching the dialog's own loop instead of the thread's.
    ASSERT_EQ(WaitForSingleObject(record.hModalDone, 3000), WAIT_OBJECT_0);
    ASSERT_TRUE(PostThreadMessageA(threadId, WM_QUIT, 0, 0));

    const DWORD start = GetTickCount();
    ASSERT_EQ(WaitForSingleObject(hThread, 3000), WAIT_OBJECT_0);
    EXPECT_LT(GetTickCount() - start, 3000u);
    CloseHandle(hThread);
    EXPECT_EQ(WaitForSingleObject(record.hDone, 1000), WAIT_OBJECT_0);
    EXPECT_TRUE(record.deleted);

    // 200 items from the test and one from the dialog.
    ASSERT_EQ(record.items.size(), 201u);
    for (WPARAM i = 0; i < 200; ++i) EXPECT_EQ(record.items[i], i);
    EXPECT_EQ(record.items[200], 1000u);  // posted while the dialog ran
    EXPECT_EQ(record.order, (std::vector<std::string>{"init", "modal 42", "exit"}));
}

TEST(UIThread, WorkerThreadRunsItsFunctionAndCanStartSuspended)
{
    int counter = 0;
    CWinThread* pThread = AfxBeginThread(WorkerProc, &counter, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
    ASSERT_NE(pThread, nullptr);
    // Must be set while the thread is still suspended; it keeps the object and its handle usable
    // after the function returns, and leaves the delete to the test.
    pThread->m_bAutoDelete = FALSE;
    Sleep(50);
    EXPECT_EQ(counter, 0);  // held until resumed
    pThread->ResumeThread();
    ASSERT_EQ(WaitForSingleObject(pThread->m_hThread, 3000), WAIT_OBJECT_0);
    DWORD code = 0;
    GetExitCodeThread(pThread->m_hThread, &code);
    EXPECT_EQ(code, 5u);
    EXPECT_EQ(counter, 1);
    delete pThread;

    EXPECT_EQ(AfxBeginThread(RUNTIME_CLASS(CWnd)), nullptr);  // not a thread class
}
