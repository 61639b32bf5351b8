// Closing a socket while a request on another thread, or the worker, is still using it.
#include "net/PvkSocket.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

#include "SocketTestSupport.h"
#include "tests/support/WaitUntil.h"

namespace {

bool IsOpenSocket(SOCKET handle)
{
    int type = 0;
    int size = sizeof(type);
    return getsockopt(handle, SOL_SOCKET, SO_TYPE, reinterpret_cast<char*>(&type), &size) == 0;
}

// Holds one send of a request until Close has begun, and the worker in one received chunk for
// longer than Close waits before it reports a stuck worker; each notes whether the handle was
// still open when it went on.
class CloseRaceSocket : public CPvkSocket {
public:
    CloseRaceSocket() : CPvkSocket(nullptr, 0, 0, 0, TRUE, PVK_MAX_PIECE) {}
    ~CloseRaceSocket() override
    {
        Close();
        for (HANDLE event : {inSend, inWorker, closing}) CloseHandle(event);
    }

    std::atomic<bool> holdSend{false};
    std::atomic<bool> holdWorker{false};
    HANDLE inSend = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    HANDLE inWorker = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    HANDLE closing = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    // Owned by the test, so that they outlive the socket.
    std::atomic<bool>* sendSawOpenHandle = nullptr;
    std::atomic<bool>* workerSawOpenHandle = nullptr;
    std::atomic<bool>* workerDone = nullptr;

protected:
    void MarkPeersClosing() override
    {
        SetEvent(closing);
        CPvkSocket::MarkPeersClosing();
    }
    int SendData(SOCKET handle, const uint8_t* bytes, int length, const char* host, int port) override
    {
        if (holdSend.exchange(false)) {
            SetEvent(inSend);
            WaitForSingleObject(closing, 5000);
            *sendSawOpenHandle = IsOpenSocket(handle);
        }
        return CPvkSocket::SendData(handle, bytes, length, host, port);
    }
    BOOL FilterRawData(PeerRecord* peer, const uint8_t* bytes, uint32_t count) override
    {
        if (holdWorker.exchange(false)) {
            SetEvent(inWorker);
            // A hold of known length, past the point where Close once gave up on the worker.
            Sleep(PVK_SOCKET_STOP_NOTICE_MS + 500);
            *workerSawOpenHandle = IsOpenSocket(GetSocket());
            *workerDone = true;
        }
        return CPvkSocket::FilterRawData(peer, bytes, count);
    }
};

}  // namespace

TEST(PvkSocketClose, ARequestSendingOnAnotherThreadKeepsItsHandleUntilItReturns)
{
    ScriptedPeer peer;
    ASSERT_TRUE(peer.Start());
    CloseRaceSocket socket;
    std::atomic<bool> sendSawOpenHandle{false};
    socket.sendSawOpenHandle = &sendSawOpenHandle;
    ASSERT_TRUE(ConnectToPeer(socket, peer));
    ResetEvent(socket.closing);  // connecting closes first
    peer.Next(ReplyMode::kSilent);

    socket.holdSend = true;
    std::atomic<bool> returned{false};
    BOOL result = TRUE;
    BOOL timedOut = FALSE;
    std::thread request([&] {
        TestRequest body(201001, "closing");
        RequestRecord response{};
        result = socket.Transact(MessageContext{0, 0, 1, 0, {0, 0}}, body.record, &response, &timedOut, 5000, 0, 0,
                                 TRUE, nullptr, 0);
        PvkFreeRequestData(&response);
        returned = true;
    });
    ASSERT_EQ(WaitForSingleObject(socket.inSend, 5000), WAIT_OBJECT_0);
    const ULONGLONG start = GetTickCount64();
    socket.Close();
    EXPECT_TRUE(returned) << "Close returned while the request still ran";
    EXPECT_TRUE(sendSawOpenHandle) << "the handle was closed under a request that was sending";
    EXPECT_LT(GetTickCount64() - start, 3000u);  // the closing ends the request's wait at once
    request.join();
    EXPECT_FALSE(result);
    EXPECT_TRUE(timedOut);
    // The frame that was under way went out whole before the handle closed.
    EXPECT_TRUE(WaitUntil([&] { return peer.Requests().size() == 1; }, 3000));
    EXPECT_EQ(socket.GetSocket(), INVALID_SOCKET);
    Pump(10, 0);
}

TEST(PvkSocketClose, DestroyingWaitsForAWorkerHeldLongerThanCloseReportsAsStuck)
{
    ScriptedPeer peer;
    ASSERT_TRUE(peer.Start());
    std::atomic<bool> workerSawOpenHandle{false};
    std::atomic<bool> workerDone{false};
    auto socket = std::make_unique<CloseRaceSocket>();
    socket->workerSawOpenHandle = &workerSawOpenHandle;
    socket->workerDone = &workerDone;
    ASSERT_TRUE(ConnectToPeer(*socket, peer));
    socket->holdWorker = true;
    Bytes body{'h', 'e', 'l', 'd'};
    ASSERT_TRUE(peer.Push(Record(9, body)));
    ASSERT_EQ(WaitForSingleObject(socket->inWorker, 5000), WAIT_OBJECT_0);
    socket.reset();
    EXPECT_TRUE(workerDone) << "the socket was destroyed while its worker still ran";
    EXPECT_TRUE(workerSawOpenHandle) << "the handle was closed under the running worker";
    Pump(10, 0);
}
