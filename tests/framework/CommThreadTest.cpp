// The communication thread: forwarding before and after the frame announced itself, stopping
// in time or by force, and the order of the application's shutdown.
#include <gtest/gtest.h>

#include <atomic>

#include "HeapCount.h"
#include "TestGameApp.h"
#include "framework/GameCommThread.h"
#include "framework/GameMessages.h"
#include "net/PvkSocketWindow.h"
#include "tests/SocketData.h"

namespace {

bool SocketClassRegistered()
{
    WNDCLASSEXA info = {};
    info.cbSize = sizeof info;
    return GetClassInfoExA(GetModuleHandleA(nullptr), PVK_SOCKET_WINDOW_CLASS, &info) != FALSE;
}

void PostSocketData(DWORD thread, uint32_t sequence)
{
    auto* context = new MessageContext{};
    context->sequence = sequence;
    auto* record = new RequestRecord{};
    record->head.id = 211200;
    record->length = 3;
    record->data = new uint8_t[3]{1, 2, 3};
    ASSERT_TRUE(PostThreadMessageA(thread, WM_SOCKET_DATA, reinterpret_cast<WPARAM>(context),
                                   reinterpret_cast<LPARAM>(record)));
}

// A window of this thread that stands for the main frame.
struct TargetWindow {
    HWND hwnd = CreateWindowExA(0, "STATIC", "", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ~TargetWindow() { DestroyWindow(hwnd); }
};

TEST(CommThread, ForwardsSocketDataOnlyOnceTheFrameIsAnnounced)
{
    CTestGameApp app;
    ASSERT_TRUE(app.StartCommThread());
    TargetWindow frame;
    const DWORD thread = app.GetCommThreadId();
    PostSocketData(thread, 1);  // before the frame exists: freed by the thread
    app.AnnounceMainWindow(frame.hwnd);
    PostSocketData(thread, 2);

    SocketData taken;
    ASSERT_TRUE(TakeSocketData(taken, 3000));
    EXPECT_EQ(taken.window, frame.hwnd);
    EXPECT_EQ(taken.context.sequence, 2u);
    EXPECT_EQ(taken.data, std::string("\x01\x02\x03", 3));
    EXPECT_FALSE(TakeSocketData(taken, 0));
    EXPECT_TRUE(app.StopCommThread());
    EXPECT_EQ(app.GetCommThreadId(), 0u);
    EXPECT_FALSE(app.ShowWaitTextFor("gone", 1));  // no thread: nothing posted
}

// A thread that does not get to its message loop in time.
class CStuckThread : public CGameCommThread {
public:
    static std::atomic<int> destroyed;
    HANDLE started = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    HANDLE release = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    ~CStuckThread() override { ++destroyed; }
    BOOL InitInstance() override
    {
        SetEvent(started);
        WaitForSingleObject(release, 20000);
        return FALSE;
    }
};
std::atomic<int> CStuckThread::destroyed{0};

TEST(CommThread, ThreadThatDoesNotStopInTimeIsEndedAndItsObjectLeftAlone)
{
    CTestGameApp app;
    auto* thread = new CStuckThread;
    ASSERT_TRUE(thread->CreateThread(CREATE_SUSPENDED));
    ASSERT_TRUE(app.AdoptCommThread(thread));
    thread->ResumeThread();
    ASSERT_EQ(WaitForSingleObject(thread->started, 5000), WAIT_OBJECT_0);

    const ULONGLONG start = GetTickCount64();
    EXPECT_FALSE(app.StopCommThread());
    const ULONGLONG took = GetTickCount64() - start;
    EXPECT_GE(took, CGameApp::COMM_THREAD_STOP_MS - 50);
    EXPECT_LT(took, 3 * CGameApp::COMM_THREAD_STOP_MS);
    EXPECT_EQ(GetCommThread(), nullptr);
    // Terminated mid-way, the object may be in any state: it is never deleted by the stop.
    EXPECT_EQ(CStuckThread::destroyed.load(), 0);
}

// Records what still stood when the connection was closed at the end.
class CShutdownApp : public CTestGameApp {
public:
    int closes = 0;
    bool threadStoppedAtClose = false;
    bool socketClassAtClose = false;
    void CloseConnection() override
    {
        ++closes;
        threadStoppedAtClose = GetCommThread() == nullptr;
        socketClassAtClose = SocketClassRegistered();
    }
};

TEST(CommThread, ShutdownStopsThreadAndConnectionBeforeTheSocketClassGoes)
{
    CShutdownApp app;
    PvkRegisterSocketWindowClass();
    ASSERT_TRUE(app.StartCommThread());
    app.ExitInstance();
    EXPECT_EQ(app.closes, 1);
    EXPECT_TRUE(app.threadStoppedAtClose);
    EXPECT_TRUE(app.socketClassAtClose);
    EXPECT_FALSE(SocketClassRegistered());
    PvkRegisterSocketWindowClass();  // as the other tests of this program expect it
}

}  // namespace

namespace {

// A thread that ends at once: its id no longer takes posts.
class CEndedThread : public CGameCommThread {
public:
    BOOL InitInstance() override { return FALSE; }
};

TEST(CommThread, HeapObjectsOfAFailedPostAreFreed)
{
    CTestGameApp app;
    auto* thread = new CEndedThread;
    thread->m_bAutoDelete = FALSE;
    ASSERT_TRUE(thread->CreateThread(CREATE_SUSPENDED));
    ASSERT_TRUE(app.AdoptCommThread(thread));
    thread->ResumeThread();
    ASSERT_EQ(WaitForSingleObject(thread->m_hThread, 5000), WAIT_OBJECT_0);

    const int64_t before = LiveHeapBlocks();
    app.ShowWaitText("没有人收", TRUE);
    EXPECT_FALSE(app.ShowWaitTextFor("没有人收", 3));
    auto* context = new MessageContext{};
    auto* record = new RequestRecord{};
    record->length = 8;
    record->data = new uint8_t[8]{};
    EXPECT_FALSE(CGameCommThread::ForwardSocketData(nullptr, context, record));
    EXPECT_EQ(LiveHeapBlocks(), before);

    SetCommThread(nullptr);
    delete thread;
}

}  // namespace
