// The proxy socket as an owner sees it: events, the owner's bytes held back during the
// handshake, and the error call.
#include "net/PvkProxySocket.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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

// Listens through the proxy and notes the bind's events in order.
class CBindingSocket : public CPvkProxySocket {
public:
    std::vector<std::string> events;
    ULONG boundAddress = 0;
    u_short boundPort = 0;
    UINT errorOperation = PROXY_OP_NONE;

protected:
    void OnProxyBound(ULONG address, u_short port) override
    {
        events.push_back("bound");
        boundAddress = address;
        boundPort = port;
    }
    void OnAccept(int error) override { events.push_back(error ? "accept error" : "accept"); }
    void OnSend(int) override
    {
        if (IsTunnelReady()) events.push_back("send");
    }
    void OnProxyError(UINT operation) override
    {
        events.push_back("error");
        errorOperation = operation;
    }
};

struct BindCase {
    const char* label;
    UINT type;
    std::vector<ScriptStep> script;
    ULONG boundAddress;  // what OnProxyBound must report, network order
    u_short boundPort;   // host order
    UINT error;          // PROXY_ERR_NONE: the peer's connection must be accepted
};

const std::string kPeer = b({127, 0, 0, 1});
const std::string kProxyBound = b({10, 1, 2, 3}) + PortBytes(5001);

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

TEST(ProxySocket, BindAsksForTheBindReportsWhereAndAcceptsThePeersTunnel)
{
    const ULONG loopback = htonl(INADDR_LOOPBACK);
    const ULONG proxyBound = inet_addr("10.1.2.3");
    const std::vector<BindCase> cases = {
        {"SOCKS4", PROXY_TYPE_SOCKS4,
         {{b({4, 2, 0, 0}) + kPeer + b({0}), b({0, 90}) + PortBytes(5000) + b({10, 1, 2, 3})},
          {"", b({0, 90}) + PortBytes(6000) + kPeer}},
         proxyBound, 5000, PROXY_ERR_NONE},
        {"SOCKS4 bound to any address: the proxy's own", PROXY_TYPE_SOCKS4A,
         {{b({4, 2, 0, 0}) + kPeer + b({0}), b({0, 90}) + PortBytes(5000) + b({0, 0, 0, 0})},
          {"", b({0, 90}) + PortBytes(6000) + kPeer}},
         loopback, 5000, PROXY_ERR_NONE},
        {"SOCKS4, the peer refused", PROXY_TYPE_SOCKS4,
         {{b({4, 2, 0, 0}) + kPeer + b({0}), b({0, 90}) + PortBytes(5000) + b({10, 1, 2, 3})},
          {"", b({0, 91}) + PortBytes(6000) + kPeer}},
         proxyBound, 5000, PROXY_ERR_PROTOCOL},
        {"SOCKS5, both replies in one write", PROXY_TYPE_SOCKS5,
         {{b({5, 1, 0}), b({5, 0})},
          {b({5, 2, 0, 1}) + kPeer + b({0, 0}), b({5, 0, 0, 1}) + kProxyBound + b({5, 0, 0, 1}) + kPeer + PortBytes(6000)}},
         proxyBound, 5001, PROXY_ERR_NONE},
        {"SOCKS5, the bind refused", PROXY_TYPE_SOCKS5,
         {{b({5, 1, 0}), b({5, 0})}, {b({5, 2, 0, 1}) + kPeer + b({0, 0}), b({5, 7, 0, 1}) + kProxyBound}},
         0, 0, PROXY_ERR_PROTOCOL},
        {"SOCKS5, the peer's reply fails", PROXY_TYPE_SOCKS5,
         {{b({5, 1, 0}), b({5, 0})},
          {b({5, 2, 0, 1}) + kPeer + b({0, 0}), b({5, 0, 0, 1}) + kProxyBound},
          {"", b({5, 1, 0, 1}) + kPeer + PortBytes(6000)}},
         proxyBound, 5001, PROXY_ERR_PROTOCOL},
    };
    for (const BindCase& c : cases) {
        SCOPED_TRACE(c.label);
        CTestServer proxy(c.script);
        CBindingSocket socket;
        socket.SetProxy(c.type, "127.0.0.1", proxy.Port());
        ASSERT_TRUE(socket.Create());
        sockaddr_in peer = {};
        peer.sin_family = AF_INET;
        peer.sin_addr.s_addr = loopback;
        ASSERT_TRUE(socket.BindViaProxy(peer));
        EXPECT_TRUE(socket.Listen());
        ASSERT_TRUE(PumpUntil([&] { return !socket.events.empty() && socket.events.back() != "bound"; }, 3000));
        EXPECT_EQ(proxy.Failure(), "");
        const std::vector<std::string> bound = c.boundPort ? std::vector<std::string>{"bound"} : std::vector<std::string>{};
        std::vector<std::string> expected = bound;
        expected.push_back(c.error ? "error" : "accept");
        EXPECT_EQ(socket.events, expected);
        EXPECT_EQ(socket.boundAddress, c.boundAddress);
        EXPECT_EQ(ntohs(socket.boundPort), c.boundPort);
        if (c.error) {
            EXPECT_EQ(socket.GetProxyError(), c.error);
            EXPECT_EQ(socket.errorOperation, PROXY_OP_LISTEN);
            EXPECT_EQ(socket.m_hSocket, INVALID_SOCKET);
            continue;
        }
        // The tunnel moves to the accepting socket; the fake proxy echoes what comes through.
        CTunnelEnd end;
        ASSERT_TRUE(socket.Accept(end));
        EXPECT_EQ(socket.m_hSocket, INVALID_SOCKET);
        EXPECT_FALSE(socket.Accept(end));
        EXPECT_EQ(end.Send("echo", 4), 4);
        EXPECT_TRUE(PumpUntil([&] { return end.received == "echo"; }, 3000));
    }
}

TEST(ProxySocket, OnlyASocksProxyListensOnTheClientsBehalf)
{
    sockaddr_in peer = {};
    peer.sin_family = AF_INET;
    peer.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const struct {
        UINT type;
        UINT error;
    } cases[] = {{PROXY_TYPE_NONE, PROXY_ERR_CONNECT}, {PROXY_TYPE_HTTP, PROXY_ERR_PROTOCOL}};
    for (const auto& c : cases) {
        CTestServer proxy({}, false);
        CBindingSocket socket;
        socket.SetProxy(c.type, "127.0.0.1", proxy.Port());
        ASSERT_TRUE(socket.Create());
        EXPECT_FALSE(socket.BindViaProxy(peer)) << c.type;
        EXPECT_EQ(socket.GetProxyError(), c.error) << c.type;
        EXPECT_EQ(WSAGetLastError(), WSAEINVAL);
    }
    // Without a proxy the socket listens itself, and accepts as any socket does.
    CBindingSocket listener;
    const sockaddr_in local = ListenOnLoopback(listener);
    ASSERT_NE(local.sin_port, 0);
    const SOCKET client = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    ASSERT_EQ(connect(client, reinterpret_cast<const SOCKADDR*>(&local), sizeof local), 0);
    ASSERT_TRUE(PumpUntil([&] { return !listener.events.empty(); }, 3000));
    EXPECT_EQ(listener.events, std::vector<std::string>{"accept"});
    CTunnelEnd end;
    ASSERT_TRUE(listener.Accept(end));
    EXPECT_NE(listener.m_hSocket, INVALID_SOCKET);  // still listening
    EXPECT_EQ(send(client, "hi", 2, 0), 2);
    EXPECT_TRUE(PumpUntil([&] { return end.received == "hi"; }, 3000));
    closesocket(client);
}
