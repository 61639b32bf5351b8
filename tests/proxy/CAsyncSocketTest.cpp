#include "platform/mfc/CAsyncSocket.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/proxy/ProxyTestSupport.h"
#include "tests/proxy/TestServer.h"

namespace {

// Records every event with the thread it came on.
class CRecordingSocket : public CAsyncSocket {
public:
    std::vector<std::string> events;
    std::string received;
    int connectError = -1;
    bool otherThread = false;

protected:
    void Note(const char* event)
    {
        events.push_back(event);
        if (GetCurrentThreadId() != m_thread) otherThread = true;
    }
    void OnConnect(int error) override
    {
        connectError = error;
        Note("connect");
    }
    void OnSend(int) override { Note("send"); }
    void OnAccept(int) override { Note("accept"); }
    void OnReceive(int) override
    {
        Note("receive");
        char chunk[64];
        const int n = Receive(chunk, sizeof chunk);
        if (n > 0) received.append(chunk, n);
    }
    void OnClose(int) override { Note("close"); }

private:
    DWORD m_thread = GetCurrentThreadId();
};

bool Saw(const CRecordingSocket& socket, const char* event)
{
    for (const std::string& e : socket.events)
        if (e == event) return true;
    return false;
}

// Waits, dispatching nothing, until a socket notice for the handle is first in the thread's queue.
bool NoticeQueuedFor(SOCKET handle, DWORD milliseconds)
{
    const ULONGLONG deadline = GetTickCount64() + milliseconds;
    for (;;) {
        MSG msg;
        if (PeekMessageA(&msg, nullptr, WM_USER, WM_APP - 1, PM_NOREMOVE) && static_cast<SOCKET>(msg.wParam) == handle)
            return true;
        if (GetTickCount64() >= deadline) return false;
        Sleep(5);
    }
}

}  // namespace

TEST(CAsyncSocket, DeliversConnectSendReceiveAndCloseOnItsThread)
{
    CTestServer server({{"hello", "world", true}});
    CRecordingSocket socket;
    ASSERT_TRUE(socket.Create());
    EXPECT_FALSE(socket.Connect("127.0.0.1", server.Port()));
    EXPECT_EQ(CAsyncSocket::GetLastError(), WSAEWOULDBLOCK);
    ASSERT_TRUE(PumpUntil([&] { return Saw(socket, "send"); }, 3000));
    EXPECT_EQ(socket.connectError, 0);
    EXPECT_EQ(socket.events.front(), "connect");

    EXPECT_EQ(socket.Send("hello", 5), 5);
    ASSERT_TRUE(PumpUntil([&] { return Saw(socket, "close") && socket.received == "world"; }, 3000));
    EXPECT_FALSE(socket.otherThread);

    socket.Close();
    EXPECT_EQ(socket.m_hSocket, INVALID_SOCKET);
    socket.Close();  // twice does no harm
}

TEST(CAsyncSocket, ReportsARefusedConnection)
{
    u_short closedPort;
    {
        CTestServer gone;
        closedPort = gone.Port();
    }
    CRecordingSocket socket;
    ASSERT_TRUE(socket.Create());
    socket.Connect("127.0.0.1", closedPort);
    ASSERT_TRUE(PumpUntil([&] { return Saw(socket, "connect"); }, 3000));
    EXPECT_EQ(socket.connectError, WSAECONNREFUSED);
}

TEST(CAsyncSocket, DetachLetsGoOfABlockingHandleWithoutFurtherEvents)
{
    CTestServer server;  // echo
    CRecordingSocket socket;
    ASSERT_TRUE(socket.Create());
    socket.Connect("127.0.0.1", server.Port());
    ASSERT_TRUE(PumpUntil([&] { return Saw(socket, "send"); }, 3000));

    const SOCKET handle = socket.Detach();
    ASSERT_NE(handle, INVALID_SOCKET);
    EXPECT_EQ(socket.m_hSocket, INVALID_SOCKET);
    socket.events.clear();

    // Blocking again: a receive with nothing to read waits for its time-out instead of
    // failing with WSAEWOULDBLOCK.
    const DWORD timeout = 200;
    setsockopt(handle, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&timeout), sizeof timeout);
    char byte;
    EXPECT_EQ(recv(handle, &byte, 1, 0), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAETIMEDOUT);

    // The bytes are the new owner's: the old object hears nothing of them.
    EXPECT_EQ(RoundTrip(handle, "ping", 4), "ping");
    PumpFor(100);
    EXPECT_TRUE(socket.events.empty());
    EXPECT_TRUE(socket.received.empty());
    closesocket(handle);
}

TEST(CAsyncSocket, AttachTakesOverAHandle)
{
    CTestServer server({{"abc", "xyz", true}});
    const SOCKET handle = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_port = htons(server.Port());
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(connect(handle, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);

    CRecordingSocket socket;
    ASSERT_TRUE(socket.Attach(handle));
    EXPECT_FALSE(socket.Attach(handle));  // one handle per object
    EXPECT_EQ(socket.Send("abc", 3), 3);
    EXPECT_TRUE(PumpUntil([&] { return Saw(socket, "close") && socket.received == "xyz"; }, 3000));
}

TEST(CAsyncSocket, NoticesQueuedForAClosedHandleNeverReachItsSuccessor)
{
    CTestServer server({{"go", "data", true}});
    CRecordingSocket first;
    ASSERT_TRUE(first.Create());
    first.Connect("127.0.0.1", server.Port());
    // Connect and the first send notice taken, so the next notice for the handle is the answer's.
    ASSERT_TRUE(PumpUntil([&] { return Saw(first, "connect") && Saw(first, "send"); }, 3000));
    ASSERT_EQ(first.Send("go", 2), 2);
    const SOCKET reused = first.m_hSocket;
    // The answer has come and its notice is queued for the first handle, unread. Waiting for
    // them, not for a fixed time, also keeps the server's accept, which takes a handle of its
    // own, before the close.
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(reused, &readable);
    timeval wait = {10, 0};
    ASSERT_EQ(select(0, &readable, nullptr, nullptr, &wait), 1) << "the answer did not come";
    ASSERT_TRUE(NoticeQueuedFor(reused, 10000)) << "no notice of the answer was queued";
    first.Close();

    // The system hands out the freed handle value again; take sockets until it comes back.
    std::vector<std::unique_ptr<CRecordingSocket>> successors;
    CRecordingSocket* successor = nullptr;
    for (int i = 0; i < 64 && !successor; ++i) {
        successors.push_back(std::make_unique<CRecordingSocket>());
        ASSERT_TRUE(successors.back()->Create());
        if (successors.back()->m_hSocket == reused) successor = successors.back().get();
    }
    ASSERT_NE(successor, nullptr) << "the handle value was not given out again";
    PumpFor(200);
    EXPECT_TRUE(successor->events.empty());
    EXPECT_FALSE(Saw(first, "receive") || Saw(first, "close"));
}

TEST(CAsyncSocket, ListensAndAcceptsAConnectionThatCarriesBytesBothWays)
{
    CRecordingSocket listener;
    const sockaddr_in local = ListenOnLoopback(listener);
    ASSERT_NE(local.sin_port, 0);

    CRecordingSocket client;
    ASSERT_TRUE(client.Create());
    client.Connect("127.0.0.1", ntohs(local.sin_port));
    ASSERT_TRUE(PumpUntil([&] { return Saw(listener, "accept"); }, 3000));
    CRecordingSocket accepted;
    sockaddr_in peer = {};
    int size = sizeof peer;
    ASSERT_TRUE(listener.Accept(accepted, reinterpret_cast<SOCKADDR*>(&peer), &size));
    EXPECT_EQ(peer.sin_addr.s_addr, htonl(INADDR_LOOPBACK));
    ASSERT_TRUE(PumpUntil([&] { return Saw(client, "connect"); }, 3000));
    EXPECT_EQ(client.Send("up", 2), 2);
    EXPECT_TRUE(PumpUntil([&] { return accepted.received == "up"; }, 3000));
    EXPECT_EQ(accepted.Send("down", 4), 4);
    EXPECT_TRUE(PumpUntil([&] { return client.received == "down"; }, 3000));
    EXPECT_FALSE(listener.otherThread || accepted.otherThread);

    // The socket taking the connection must be empty.
    CRecordingSocket second;
    ASSERT_TRUE(second.Create());
    second.Connect("127.0.0.1", ntohs(local.sin_port));
    ASSERT_TRUE(PumpUntil([&] { return listener.events.size() >= 2; }, 3000));
    EXPECT_FALSE(listener.Accept(accepted));
    EXPECT_EQ(WSAGetLastError(), WSAEINVAL);
}

TEST(CAsyncSocket, BindRefusesAnAddressThatIsNotThisMachines)
{
    CAsyncSocket socket;
    ASSERT_TRUE(socket.Create());
    EXPECT_FALSE(socket.Bind(0, "192.0.2.1"));
    EXPECT_TRUE(socket.Bind(0, nullptr));
}
