// The connector against small scripted proxies: the exact bytes of every request, refusals,
// malformed replies and the waiting rules.
#include "net/PvkProxyConnector.h"

#include <gtest/gtest.h>

#include <cstdio>

#include <string>
#include <vector>

#include "tests/proxy/ProxyTestSupport.h"
#include "tests/proxy/TestServer.h"
#include "tests/proxy/TunnelPeer.h"

namespace {

// The fake proxy is the tunnel's far end as well, so the target port only shows in the requests.
constexpr u_short kTargetPort = 4321;
// 4321 is 0x10E1, so this holds the bytes 10 E1, high byte first as the requests carry it. The
// strings further down are built from it, so it has to stay above them: such constants are
// initialised from top to bottom within one source file.
const std::string kPort = PortBytes(kTargetPort);
const std::string kLoopback = b({127, 0, 0, 1});
// A first label over 63 characters: no name service can resolve it, and no query goes out.
const std::string kUnresolvable = "zelk-" + std::string(60, 'n') + ".test";
// A SOCKS5 name is one length byte followed by the text, with no terminator. Here 5 + 60 + 5
// characters give the length byte 70.
const std::string kName = std::string(1, static_cast<char>(kUnresolvable.size())) + kUnresolvable;
const std::string kTail = "TAIL";  // what a proxy sends right after its reply
const char kUser[] = "player";
const char kPassword[] = "secret";
// user:password of 61 bytes: its base64 text is longer than one 72-character line.
const char kLongUser[] = "a-user-name-of-thirty-bytes-xx";
// 30 + 1 + 30 bytes become 21 base64 groups of four, 84 characters in all, so an encoder that
// wraps its lines would break the header.
const char kLongPassword[] = "and-a-password-of-thirty-bytes";

// In a SOCKS5 reply come version 5, result 0 for success, a reserved 0 and address type 1 for
// IPv4, then the address before the port. SOCKS4 differs: 0, then 90 for granted, then the port
// before the address.
const std::string kSocks5Granted = b({5, 0, 0, 1}) + kLoopback + kPort;
const std::string kSocks4Granted = b({0, 90}) + kPort + kLoopback;
// The login message has a version of its own, 1, and puts a length byte before each text. Both
// texts are six characters long here, so a changed kUser or kPassword needs its length byte
// changed too.
const std::string kLogin = b({1, 6}) + kUser + b({6}) + kPassword;

// Builds the request text that the HTTP rows expect. The fake proxy compares byte for byte, so the
// order of the headers and each line end count. The login is passed in already encoded and is
// expected twice, under both header names.
std::string HttpConnect(const std::string& target, const std::string& basic = "")
{
    std::string request = "CONNECT " + target + " HTTP/1.1\r\nHost: " + target + "\r\n";
    if (!basic.empty())
        request += "Authorization: Basic " + basic + "\r\nProxy-Authorization: Basic " + basic + "\r\n";
    return request + "\r\n";
}

// One successful handshake: what the connector is given, and the requests and replies that must
// follow in this order. Null user and password mean that no login is set.
struct TunnelCase {
    const char* label;
    UINT type;
    std::string host;
    const char* user;
    const char* password;
    std::vector<ScriptStep> script;  // kTail is added to the last reply
};

std::vector<TunnelCase> TunnelCases()
{
    const std::string loopbackTarget = "127.0.0.1:4321";
    std::vector<TunnelCase> cases = {
        {"SOCKS4 with an address", PROXY_TYPE_SOCKS4, "127.0.0.1", nullptr, nullptr,
         {{b({4, 1}) + kPort + kLoopback + b({0}), kSocks4Granted}}},
        {"SOCKS4A with a name", PROXY_TYPE_SOCKS4A, kUnresolvable, nullptr, nullptr,
         {{b({4, 1}) + kPort + b({0, 0, 0, 1, 0}) + kUnresolvable + b({0}), kSocks4Granted}}},
        {"SOCKS5 without a login, address", PROXY_TYPE_SOCKS5, "127.0.0.1", nullptr, nullptr,
         {{b({5, 1, 0}), b({5, 0})}, {b({5, 1, 0, 1}) + kLoopback + kPort, kSocks5Granted}}},
        {"SOCKS5 with a login, name, bound name in the reply", PROXY_TYPE_SOCKS5, kUnresolvable, kUser, kPassword,
         {{b({5, 2, 2, 0}), b({5, 2})},
          {kLogin, b({1, 0})},
          {b({5, 1, 0, 3}) + kName + kPort, b({5, 0, 0, 3, 5}) + "bound" + kPort}}},
        {"SOCKS5 offered a login that the proxy does not want", PROXY_TYPE_SOCKS5, "127.0.0.1", kUser, kPassword,
         {{b({5, 2, 2, 0}), b({5, 0})}, {b({5, 1, 0, 1}) + kLoopback + kPort, kSocks5Granted}}},
        {"SOCKS5 reply with an IPv6 address", PROXY_TYPE_SOCKS5, "127.0.0.1", nullptr, nullptr,
         {{b({5, 1, 0}), b({5, 0})},
          {b({5, 1, 0, 1}) + kLoopback + kPort, b({5, 0, 0, 4}) + std::string(15, '\0') + b({1}) + kPort}}},
        {"HTTP without a login", PROXY_TYPE_HTTP, "127.0.0.1", nullptr, nullptr,
         {{HttpConnect(loopbackTarget), "HTTP/1.1 200 Connection established\r\n\r\n"}}},
        {"HTTP sends the name", PROXY_TYPE_HTTP, kUnresolvable, nullptr, nullptr,
         {{HttpConnect(kUnresolvable + ":4321"), "HTTP/1.0 200 OK\r\nProxy-agent: fake\r\n\r\n"}}},
        {"HTTP with a short login", PROXY_TYPE_HTTP, "127.0.0.1", kUser, kPassword,
         {{HttpConnect(loopbackTarget, "cGxheWVyOnNlY3JldA=="), "HTTP/1.0 200 OK\r\n\r\n"}}},
        // A login goes out counted or in base64: spaces and control bytes in it are its own.
        {"SOCKS5 with a line break in the password", PROXY_TYPE_SOCKS5, "127.0.0.1", kUser, "pass\r\n",
         {{b({5, 2, 2, 0}), b({5, 2})},
          {b({1, 6}) + kUser + b({6}) + "pass\r\n", b({1, 0})},
          {b({5, 1, 0, 1}) + kLoopback + kPort, kSocks5Granted}}},
        {"HTTP with a control character in the user", PROXY_TYPE_HTTP, "127.0.0.1", "us\ter", kPassword,
         {{HttpConnect(loopbackTarget, "dXMJZXI6c2VjcmV0"), "HTTP/1.0 200 OK\r\n\r\n"}}},
        {"HTTP with a space in the password", PROXY_TYPE_HTTP, "127.0.0.1", kUser, "pass word",
         {{HttpConnect(loopbackTarget, "cGxheWVyOnBhc3Mgd29yZA=="), "HTTP/1.0 200 OK\r\n\r\n"}}},
        {"HTTP with a long login, base64 on one line", PROXY_TYPE_HTTP, "127.0.0.1", kLongUser, kLongPassword,
         {{HttpConnect(loopbackTarget, "YS11c2VyLW5hbWUtb2YtdGhpcnR5LWJ5dGVzLXh4OmFuZC1hLXBhc3N3b3JkLW9mLXRoaXJ0eS1ieXRlcw=="),
           "HTTP/1.1 200 OK\r\n\r\n"}}},
    };
    // A name that resolves here goes out as its address. "localhost" resolves only where the
    // machine has a hosts file (a bare chroot has none), so the row needs that first.
    IN_ADDR address;
    if (AfxResolveIPv4("localhost", address) && address.s_addr == htonl(INADDR_LOOPBACK)) {
        cases.push_back({"SOCKS4A with a name that resolves here", PROXY_TYPE_SOCKS4A, "localhost", nullptr, nullptr,
                         {{b({4, 1}) + kPort + kLoopback + b({0}), kSocks4Granted}}});
    } else {
        std::printf("note: \"localhost\" does not resolve to 127.0.0.1 here; its SOCKS4A row is left out\n");
    }
    return cases;
}

}  // namespace

// Runs each handshake against the scripted proxy, then uses the detached handle as a plain socket.
// The proxy echoes once its script is done, which stands in for a target behind the tunnel.
TEST(ProxyConnectorFake, SendsTheExactRequestsAndLosesNothingAfterTheReply)
{
    for (TunnelCase& c : TunnelCases()) {
        SCOPED_TRACE(c.label);
        // The tail joins the last reply and leaves in the same send, so it can already be waiting
        // when the connector reads that reply. The row is taken by non-const reference for this
        // change.
        c.script.back().reply += kTail;
        CTestServer proxy(c.script);
        CPvkProxyConnector connector;
        const ConnectResult result = ConnectTimed(connector, {c.type, c.host, kTargetPort, proxy.Port(), c.user, c.password});
        // Looked at before the assertion below, which leaves the test at once: a wrong request is
        // then reported with its bytes and not just as a failed connection.
        EXPECT_EQ(proxy.Failure(), "");
        ASSERT_TRUE(result.connected);
        EXPECT_EQ(result.error, PROXY_ERR_NONE);
        EXPECT_TRUE(connector.IsTunnelReady());

        // After Detach the handle belongs to the test, which has to close it itself.
        const SOCKET tunnel = connector.Detach();
        ASSERT_NE(tunnel, INVALID_SOCKET);
        // The four tail bytes must come first and the seven echoed bytes after them, 11 in all.
        // Had the connector read too far, the answer would lack the start of "TAIL".
        EXPECT_EQ(RoundTrip(tunnel, "through", kTail.size() + 7), kTail + "through");
        closesocket(tunnel);
    }
}

// With no proxy the connector must send nothing of its own. The echo server has no script and
// returns whatever it gets, so stray handshake bytes would come back ahead of "direct".
TEST(ProxyConnectorFake, ConnectsDirectlyWithoutAProxy)
{
    CTestServer target;  // echo
    CPvkProxyConnector connector;
    // The target port is the server's own port here, as the connection really goes there; the
    // proxy port is unused and stays 0.
    const ConnectResult result = ConnectTimed(connector, {PROXY_TYPE_NONE, "127.0.0.1", target.Port(), 0, nullptr, nullptr});
    ASSERT_TRUE(result.connected);
    EXPECT_LT(result.milliseconds, kPromptMs);
    const SOCKET handle = connector.Detach();
    EXPECT_EQ(RoundTrip(handle, "direct", 6), "direct");
    closesocket(handle);
}

namespace {

struct RefusalCase {
    const char* label;
    UINT type;
    const char* user;
    const char* password;
    std::vector<ScriptStep> script;
    UINT error;
};

// Version 4, command 1 for connect, port, address, and a lone zero that ends an empty user id.
const std::string kSocks4Request = b({4, 1}) + kPort + kLoopback + b({0});
const std::string kSocks5Request = b({5, 1, 0, 1}) + kLoopback + kPort;
const std::string kHttpRequest = HttpConnect("127.0.0.1:4321");

// The expected error tells how far the handshake got. For SOCKS5, a bad version or 0xFF in the
// method reply gives PROXY_ERR_VERSION, a method that was not offered PROXY_ERR_AUTH_METHOD,
// method 2 without a login PROXY_ERR_NO_CREDENTIALS, and a failed login PROXY_ERR_AUTH_REJECTED.
// Failures of the connect request itself, and those of SOCKS4 and HTTP, give PROXY_ERR_PROTOCOL. A
// true after the reply makes the proxy close its side. The row with the oversized head does not
// close, so there the size alone must end the call.
std::vector<RefusalCase> RefusalCases()
{
    return {
        {"SOCKS4 request refused (91)", PROXY_TYPE_SOCKS4, nullptr, nullptr,
         {{kSocks4Request, b({0, 91}) + kPort + kLoopback}}, PROXY_ERR_PROTOCOL},
        {"SOCKS4 reply of a wrong version", PROXY_TYPE_SOCKS4, nullptr, nullptr,
         {{kSocks4Request, b({4, 90}) + kPort + kLoopback}}, PROXY_ERR_PROTOCOL},
        {"SOCKS4 reply cut short", PROXY_TYPE_SOCKS4, nullptr, nullptr,
         {{kSocks4Request, b({0, 90, 0}), true}}, PROXY_ERR_PROTOCOL},
        {"SOCKS5 accepts no offered method (0xFF)", PROXY_TYPE_SOCKS5, kUser, kPassword,
         {{b({5, 2, 2, 0}), b({5, 0xFF})}}, PROXY_ERR_VERSION},
        {"SOCKS5 method reply of a wrong version", PROXY_TYPE_SOCKS5, nullptr, nullptr,
         {{b({5, 1, 0}), b({4, 0})}}, PROXY_ERR_VERSION},
        {"SOCKS5 picks an unknown method", PROXY_TYPE_SOCKS5, nullptr, nullptr,
         {{b({5, 1, 0}), b({5, 1})}}, PROXY_ERR_AUTH_METHOD},
        {"SOCKS5 asks for a login that is not set", PROXY_TYPE_SOCKS5, nullptr, nullptr,
         {{b({5, 1, 0}), b({5, 2})}}, PROXY_ERR_NO_CREDENTIALS},
        {"SOCKS5 login refused", PROXY_TYPE_SOCKS5, kUser, kPassword,
         {{b({5, 2, 2, 0}), b({5, 2})}, {kLogin, b({1, 1})}}, PROXY_ERR_AUTH_REJECTED},
        {"SOCKS5 login reply cut short", PROXY_TYPE_SOCKS5, kUser, kPassword,
         {{b({5, 2, 2, 0}), b({5, 2})}, {kLogin, b({1}), true}}, PROXY_ERR_AUTH_REJECTED},
        {"SOCKS5 connection refused by the target", PROXY_TYPE_SOCKS5, nullptr, nullptr,
         {{b({5, 1, 0}), b({5, 0})}, {kSocks5Request, b({5, 5, 0, 1}) + kLoopback + kPort}}, PROXY_ERR_PROTOCOL},
        {"SOCKS5 reply of an unknown address type", PROXY_TYPE_SOCKS5, nullptr, nullptr,
         {{b({5, 1, 0}), b({5, 0})}, {kSocks5Request, b({5, 0, 0, 7}) + kLoopback + kPort}}, PROXY_ERR_PROTOCOL},
        {"HTTP 407", PROXY_TYPE_HTTP, nullptr, nullptr,
         {{kHttpRequest, "HTTP/1.1 407 Proxy Authentication Required\r\n\r\n"}}, PROXY_ERR_PROTOCOL},
        {"HTTP answer that is no HTTP", PROXY_TYPE_HTTP, nullptr, nullptr,
         {{kHttpRequest, "SSH-2.0-OpenSSH\r\n"}}, PROXY_ERR_PROTOCOL},
        {"HTTP status line without a status", PROXY_TYPE_HTTP, nullptr, nullptr,
         {{kHttpRequest, "HTTP/1.1\r\n\r\n"}}, PROXY_ERR_PROTOCOL},
        {"HTTP reply head beyond the cap", PROXY_TYPE_HTTP, nullptr, nullptr,
         {{kHttpRequest, "HTTP/1.1 200 OK\r\nX-Filler: " + std::string(PROXY_HTTP_REPLY_MAX, 'f')}},
         PROXY_ERR_PROTOCOL},
        {"HTTP proxy closes before the empty line", PROXY_TYPE_HTTP, nullptr, nullptr,
         {{kHttpRequest, "HTTP/1.1 200 OK\r\n", true}}, PROXY_ERR_PROTOCOL},
    };
}

}  // namespace

// A refusal must end the call by itself and leave the connector without a socket.
TEST(ProxyConnectorFake, RefusalsAndMalformedRepliesFailAtOnceWithTheSocketClosed)
{
    for (const RefusalCase& c : RefusalCases()) {
        SCOPED_TRACE(c.label);
        // Echo is off, so the client receives the scripted bytes and nothing else.
        CTestServer proxy(c.script, false);
        CPvkProxyConnector connector;
        const ConnectResult result = ConnectTimed(connector, {c.type, "127.0.0.1", kTargetPort, proxy.Port(), c.user, c.password});
        EXPECT_FALSE(result.connected);
        EXPECT_EQ(result.error, c.error);
        // The call runs with the default time-out of 10 s; ending within 3 s shows that the reply
        // ended it and not the clock.
        EXPECT_LT(result.milliseconds, kPromptMs);
        EXPECT_EQ(connector.m_hSocket, INVALID_SOCKET);
        EXPECT_FALSE(connector.IsTunnelReady());
        // The requests leading up to the refusal must be exact as well.
        EXPECT_EQ(proxy.Failure(), "");
    }
}

namespace {

// Input that must be turned down before a connection is made. It has no script, because the proxy
// should never see a client.
struct UnsentCase {
    const char* label;
    UINT type;
    std::string host;
    const char* user;
    const char* password;
    UINT error;
};

}  // namespace

TEST(ProxyConnectorFake, RefusesTargetsAndLoginsThatCannotGoIntoARequest)
{
    const std::string longField(256, 'x');
    const std::vector<UnsentCase> cases = {
        {"SOCKS4 with a name that does not resolve here", PROXY_TYPE_SOCKS4, kUnresolvable, nullptr, nullptr,
         PROXY_ERR_UNRESOLVED_HOST},
        {"a host with a line break", PROXY_TYPE_HTTP, "example.test\r\nX-Injected: 1", nullptr, nullptr, PROXY_ERR_PROTOCOL},
        {"a host with a space", PROXY_TYPE_HTTP, "example.test HTTP/1.0", nullptr, nullptr, PROXY_ERR_PROTOCOL},
        {"an empty host", PROXY_TYPE_SOCKS5, "", nullptr, nullptr, PROXY_ERR_PROTOCOL},
        {"a SOCKS5 name over 255 bytes", PROXY_TYPE_SOCKS5, longField + ".test", nullptr, nullptr, PROXY_ERR_PROTOCOL},
        {"a SOCKS5 user over 255 bytes", PROXY_TYPE_SOCKS5, "127.0.0.1", longField.c_str(), kPassword, PROXY_ERR_PROTOCOL},
        {"a SOCKS5 password over 255 bytes", PROXY_TYPE_SOCKS5, "127.0.0.1", kUser, longField.c_str(), PROXY_ERR_PROTOCOL},
    };
    for (const UnsentCase& c : cases) {
        SCOPED_TRACE(c.label);
        CTestServer proxy({}, false);
        CPvkProxyConnector connector;
        const ConnectResult result = ConnectTimed(connector, {c.type, c.host, kTargetPort, proxy.Port(), c.user, c.password});
        EXPECT_FALSE(result.connected);
        EXPECT_EQ(result.error, c.error);
        EXPECT_LT(result.milliseconds, kPromptMs);
        EXPECT_EQ(connector.m_hSocket, INVALID_SOCKET);
        Sleep(50);
        EXPECT_EQ(proxy.Accepted(), 0);
    }
}

TEST(ProxyConnectorFake, AProxyThatIsNotThereFailsAtOnce)
{
    // The port was just in use by a listener that is gone when the block ends, so a connection to
    // it is refused rather than left unanswered.
    u_short closedPort;
    {
        CTestServer gone;
        closedPort = gone.Port();
    }
    CPvkProxyConnector connector;
    const ConnectResult result = ConnectTimed(connector, {PROXY_TYPE_SOCKS5, "127.0.0.1", kTargetPort, closedPort, nullptr, nullptr});
    EXPECT_FALSE(result.connected);
    EXPECT_EQ(result.error, PROXY_ERR_CONNECT);
    EXPECT_LT(result.milliseconds, kPromptMs);
    EXPECT_FALSE(connector.ConnectViaProxy("127.0.0.1", kTargetPort, 9, "127.0.0.1", closedPort, nullptr, nullptr, 1, 1));
}

// The proxy reads the greeting and then says nothing, so only the one-second limit can end the
// call.
TEST(ProxyConnectorFake, ASilentProxyTimesOutWithTheSocketClosed)
{
    // An empty reply sends nothing; the server then keeps the connection open and waits for the
    // client to close it.
    CTestServer proxy({{b({5, 1, 0}), ""}}, false);
    CPvkProxyConnector connector;
    const ConnectResult result = ConnectTimed(connector, {PROXY_TYPE_SOCKS5, "127.0.0.1", kTargetPort, proxy.Port(), nullptr, nullptr}, 1);
    EXPECT_FALSE(result.connected);
    // The lower bound is a little under the full second to allow for the coarse tick count.
    EXPECT_GE(result.milliseconds, 900u);
    EXPECT_LT(result.milliseconds, kPromptMs);
    EXPECT_EQ(connector.m_hSocket, INVALID_SOCKET);
    // The server counts an orderly close on its own thread, some time after the call returns,
    // hence the wait. A reset would not be counted.
    EXPECT_TRUE(PumpUntil([&] { return proxy.ClientClosed() == 1; }, 2000));
    EXPECT_EQ(proxy.Failure(), "");
}

// The timer wakes the wait about 50 times in the one second allowed. If each wake started the full
// second again, the call would not end while the timer runs, so the deadline has to be fixed once
// at the start.
TEST(ProxyConnectorFake, MessagesDuringTheWaitDoNotMoveTheDeadline)
{
    CTestServer proxy({{b({5, 1, 0}), ""}}, false);
    CPvkProxyConnector connector;
    // A thread timer wakes the wait every 20 ms.
    const UINT_PTR timer = SetTimer(nullptr, 0, 20, nullptr);
    const ConnectResult result = ConnectTimed(connector, {PROXY_TYPE_SOCKS5, "127.0.0.1", kTargetPort, proxy.Port(), nullptr, nullptr}, 1);
    // Stopped before the checks, so that no timer messages reach later tests on this thread. With
    // no window, SetTimer picks the id itself, so its return value is the one to pass.
    KillTimer(nullptr, timer);
    EXPECT_FALSE(result.connected);
    EXPECT_GE(result.milliseconds, 900u);
    EXPECT_LT(result.milliseconds, kPromptMs);
}

TEST(ProxyConnectorFake, AQuitMessageEndsTheWaitAndIsPostedAgain)
{
    CTestServer proxy({{b({5, 1, 0}), ""}}, false);
    CPvkProxyConnector connector;
    // Posted before the call, so that the wait finds it in the queue. The time-out is 5 s, above
    // the 3 s bound, so a prompt end must come from this message.
    PostQuitMessage(7);
    const ConnectResult result = ConnectTimed(connector, {PROXY_TYPE_SOCKS5, "127.0.0.1", kTargetPort, proxy.Port(), nullptr, nullptr}, 5);
    EXPECT_FALSE(result.connected);
    EXPECT_LT(result.milliseconds, kPromptMs);
    EXPECT_EQ(connector.m_hSocket, INVALID_SOCKET);
    MSG msg;
    // The quit message must still be there with its exit code for the program's own message loop.
    // Removing it also keeps it from ending the waits of later tests.
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 7u);
}

// Covers the whole way of early data: behind the proxy's reply, past the connector, into the
// framed socket and out as a decoded message.
TEST(ProxyConnectorFake, WhatTheProxySendsAfterItsReplyReachesTheFramedSocket)
{
    // The server's first message comes right behind the proxy's reply, in the same write.
    Bytes body{'f', 'i', 'r', 's', 't'};
    volatile long serial = 0;
    const Bytes push = EncodeFrames(Record(211080, body), AesCodec(), 4000, FRAME_KIND_MESSAGE, 1, &serial);
    // Echo is off so that what the framed socket sends does not come back to it as incoming data.
    CTestServer proxy({{b({5, 1, 0}), b({5, 0})},
                       {kSocks5Request, kSocks5Granted + std::string(push.begin(), push.end())}},
                      false);
    CPvkProxyConnector connector;
    ASSERT_TRUE(ConnectTimed(connector, {PROXY_TYPE_SOCKS5, "127.0.0.1", kTargetPort, proxy.Port(), nullptr, nullptr}).connected);
    CPvkSocket socket(nullptr, 0, 0, 0, TRUE, 4000);
    ASSERT_TRUE(HandOverTunnel(connector, socket));
    // The connector hears nothing more of the handle it let go of.
    EXPECT_EQ(connector.m_hSocket, INVALID_SOCKET);
    EXPECT_FALSE(connector.IsTunnelReady());

    uint32_t id = 0;
    std::string data;
    // Id and data are only worth comparing once a message has arrived, so this one is an
    // assertion.
    ASSERT_TRUE(TakeSocketData(id, data, 3000));
    EXPECT_EQ(id, 211080u);
    EXPECT_EQ(data, "first");
    socket.Close();
}
