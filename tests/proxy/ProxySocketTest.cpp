// The proxy socket as an owner sees it: events, the owner's bytes held back during the
// handshake, and the error call.
#include "net/PvkProxySocket.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/proxy/ProxyTestSupport.h"
#include "tests/proxy/TestServer.h"

namespace {

// Records the events an owner would get, so the tests can wait on them while pumping messages.
// Errors are counted rather than flagged, so that a second call would show.
class CRecordingProxySocket : public CPvkProxySocket {
public:
    int readySends = 0;        // OnSend calls once the tunnel stood
    int errors = 0;
    UINT errorOperation = PROXY_OP_NONE;
    std::string received;

protected:
    void OnSend(int) override
    {
        if (IsTunnelReady()) ++readySends;
    }
    void OnReceive(int error) override
    {
        // The tunnel state is read after the base call, because that call may change it. Until the
        // tunnel stands nothing is read here, so received holds tunnel data only.
        CPvkProxySocket::OnReceive(error);
        if (!IsTunnelReady()) return;
        char chunk[64];
        const int n = Receive(chunk, sizeof chunk);
        if (n > 0) received.append(chunk, n);
    }
    void OnProxyError(UINT operation) override
    {
        ++errors;
        errorOperation = operation;
    }
};

const std::string kSocks5Request = b({5, 1, 0, 1, 127, 0, 0, 1}) + PortBytes(4321);

}  // namespace

TEST(ProxySocket, HoldsBackTheOwnersBytesUntilTheTunnelStandsThenCarriesThem)
{
    CTestServer proxy({{b({5, 1, 0}), b({5, 0})}, {kSocks5Request, b({5, 0, 0, 1, 127, 0, 0, 1, 0x10, 0xE1})}});
    CRecordingProxySocket socket;
    socket.SetProxy(PROXY_TYPE_SOCKS5, "127.0.0.1", proxy.Port());
    ASSERT_TRUE(socket.Create());
    ASSERT_TRUE(socket.Connect("127.0.0.1", 4321));

    char byte = 'x';
    // These calls come before the first pump. Both must fail as "would block", which tells an
    // owner to wait and not to give up. The error code is read straight after each call, before
    // another one can replace it.
    EXPECT_EQ(socket.Send(&byte, 1), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAEWOULDBLOCK);
    EXPECT_EQ(socket.Receive(&byte, 1), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAEWOULDBLOCK);

    ASSERT_TRUE(PumpUntil([&] { return socket.readySends > 0; }, 3000));
    EXPECT_EQ(socket.GetProxyError(), PROXY_ERR_NONE);
    EXPECT_EQ(socket.Send("abc", 3), 3);
    // An early 'x' that had slipped out would spoil a scripted request or come back in front of
    // "abc".
    EXPECT_TRUE(PumpUntil([&] { return socket.received == "abc"; }, 3000));
    EXPECT_EQ(socket.errors, 0);
    EXPECT_EQ(proxy.Failure(), "");
}

TEST(ProxySocket, AFailedHandshakeClosesAndCallsTheErrorHookOnce)
{
    CTestServer proxy({{b({5, 1, 0}), b({5, 0xFF})}}, false);
    CRecordingProxySocket socket;
    socket.SetProxy(PROXY_TYPE_SOCKS5, "127.0.0.1", proxy.Port());
    ASSERT_TRUE(socket.Create());
    ASSERT_TRUE(socket.Connect("127.0.0.1", 4321));
    ASSERT_TRUE(PumpUntil([&] { return socket.errors > 0; }, 3000));
    // Leaves time for a second error call, which the count below would reveal.
    PumpFor(100);
    EXPECT_EQ(socket.errors, 1);
    EXPECT_EQ(socket.errorOperation, PROXY_OP_CONNECT);
    EXPECT_EQ(socket.GetProxyError(), PROXY_ERR_VERSION);
    EXPECT_EQ(socket.m_hSocket, INVALID_SOCKET);
    EXPECT_EQ(socket.readySends, 0);
}
