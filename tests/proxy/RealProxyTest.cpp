// The connector against the real proxy daemons that the test fixture starts on loopback
// (dante, tinyproxy, microsocks). Behind them the socket layer's wire peer: the tunnel goes to
// the framed socket, and its greeting and a request and reply must pass intact.
#include "net/PvkProxyConnector.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/proxy/ProxyTestSupport.h"
#include "tests/proxy/TunnelPeer.h"

namespace {

// Ports and logins of the running daemons, from the file the fixture writes.
class CDaemons {
public:
    // A std::string must not be built from a null pointer, so an unset variable becomes an empty
    // path, which Known reports as false.
    CDaemons() : m_path(getenv("ZELK_PROXY_DAEMONS") ? getenv("ZELK_PROXY_DAEMONS") : "") {}
    bool Known() const { return !m_path.empty() && GetFileAttributesA(m_path.c_str()) != INVALID_FILE_ATTRIBUTES; }
    u_short Port(const char* daemon) const
    {
        // A daemon missing from the file gives port 0.
        return static_cast<u_short>(GetPrivateProfileIntA("ports", daemon, 0, m_path.c_str()));
    }
    std::string Text(const char* section, const char* key) const
    {
        // Holds up to 255 characters and the terminator; a missing key gives an empty string.
        char text[256] = {};
        GetPrivateProfileStringA(section, key, "", text, sizeof text, m_path.c_str());
        return text;
    }

private:
    std::string m_path;
};

// Every test here needs the daemons running; without them it fails before it starts.
class RealDaemons : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(daemons.Known()) << "run through ctest, whose fixture starts the proxy daemons "
                                        "and sets ZELK_PROXY_DAEMONS";
    }

    const CDaemons daemons;
};

using ProxyConnectorReal = RealDaemons;
using ProxyBindReal = RealDaemons;

// One daemon and login with the expected result. A null login connects without credentials, and
// wrongPassword keeps the real user name but replaces the password.
struct DaemonCase {
    const char* label;
    UINT type;
    const char* daemon;
    const char* login;      // section of the login in the daemons' file, or nullptr
    bool wrongPassword;
    UINT error;             // PROXY_ERR_NONE: the tunnel must stand
};

const DaemonCase kCases[] = {
    {"dante, SOCKS4", PROXY_TYPE_SOCKS4, "dante", nullptr, false, PROXY_ERR_NONE},
    {"dante, SOCKS4A", PROXY_TYPE_SOCKS4A, "dante", nullptr, false, PROXY_ERR_NONE},
    {"dante, SOCKS5 without a login", PROXY_TYPE_SOCKS5, "dante", nullptr, false, PROXY_ERR_NONE},
    {"dante, SOCKS5 with a login", PROXY_TYPE_SOCKS5, "dante_login", "socks_login", false, PROXY_ERR_NONE},
    {"dante, SOCKS5 with a wrong password", PROXY_TYPE_SOCKS5, "dante_login", "socks_login", true, PROXY_ERR_AUTH_REJECTED},
    {"dante, SOCKS5 login required, none offered", PROXY_TYPE_SOCKS5, "dante_login", nullptr, false, PROXY_ERR_VERSION},
    {"microsocks, SOCKS5 with a login", PROXY_TYPE_SOCKS5, "microsocks", "micro_login", false, PROXY_ERR_NONE},
    {"tinyproxy, HTTP CONNECT", PROXY_TYPE_HTTP, "tinyproxy", nullptr, false, PROXY_ERR_NONE},
    {"tinyproxy, HTTP CONNECT with a long Basic login", PROXY_TYPE_HTTP, "tinyproxy_login", "http_login", false, PROXY_ERR_NONE},
    {"tinyproxy, HTTP CONNECT without the login it needs (407)", PROXY_TYPE_HTTP, "tinyproxy_login", nullptr, false,
     PROXY_ERR_PROTOCOL},
};

}  // namespace

TEST_F(ProxyConnectorReal, EveryKindConnectsThroughARealDaemonAndRefusalsFail)
{
    for (const DaemonCase& c : kCases) {
        SCOPED_TRACE(c.label);
        CEchoWirePeer peer;
        const std::string user = c.login ? daemons.Text(c.login, "user") : "";
        const std::string password = c.login ? (c.wrongPassword ? "wrong" : daemons.Text(c.login, "password")) : "";
        CPvkProxyConnector connector;
        const ConnectResult result =
            ConnectTimed(connector, {c.type, "127.0.0.1", static_cast<u_short>(peer.GetPort()), daemons.Port(c.daemon),
                                     c.login ? user.c_str() : nullptr, c.login ? password.c_str() : nullptr});
        EXPECT_EQ(result.error, c.error);
        if (c.error != PROXY_ERR_NONE) {
            EXPECT_FALSE(result.connected);
            EXPECT_LT(result.milliseconds, kPromptMs);
            EXPECT_EQ(connector.m_hSocket, INVALID_SOCKET);
            continue;
        }
        ASSERT_TRUE(result.connected);
        CPvkSocket socket(nullptr, 0, 0, 0, TRUE, 4000);
        ASSERT_TRUE(HandOverTunnel(connector, socket));
        const std::string text = std::string("request through ") + c.label;
        EXPECT_EQ(ExchangeThroughTunnel(socket, 201001, text), text);
        const auto greetings = peer.GetGreetings();
        ASSERT_EQ(greetings.size(), 1u);
        EXPECT_EQ(greetings[0], std::string("\x15\0\0\0", 4) + std::string(kTunnelHello, sizeof kTunnelHello));
        socket.Close();
    }
}

namespace {

// Listens through the proxy: where the proxy bound, and when the peer came.
class CListeningSocket : public CPvkProxySocket {
public:
    ULONG boundAddress = 0;
    u_short boundPort = 0;  // network order
    int accepts = 0;
    int errors = 0;

protected:
    void OnProxyBound(ULONG address, u_short port) override
    {
        boundAddress = address;
        boundPort = port;
    }
    void OnAccept(int error) override
    {
        if (!error) ++accepts;
    }
    void OnProxyError(UINT) override { ++errors; }
};

struct BindCase {
    const char* label;
    UINT type;
    const char* daemon;
    const char* login;  // section of the login in the daemons' file, or nullptr
    UINT error;         // PROXY_ERR_NONE: the daemon binds and the peer's bytes must pass
};

// tinyproxy speaks HTTP, which has no bind; microsocks refuses the SOCKS5 bind command.
const BindCase kBindCases[] = {
    {"dante, SOCKS4 bind", PROXY_TYPE_SOCKS4, "dante", nullptr, PROXY_ERR_NONE},
    {"dante, SOCKS4A bind", PROXY_TYPE_SOCKS4A, "dante", nullptr, PROXY_ERR_NONE},
    {"dante, SOCKS5 bind", PROXY_TYPE_SOCKS5, "dante", nullptr, PROXY_ERR_NONE},
    {"dante, SOCKS5 bind with a login", PROXY_TYPE_SOCKS5, "dante_login", "socks_login", PROXY_ERR_NONE},
    {"microsocks, which has no bind", PROXY_TYPE_SOCKS5, "microsocks", "micro_login", PROXY_ERR_PROTOCOL},
};

}  // namespace

TEST_F(ProxyBindReal, APeerConnectsToWhereTheDaemonListensAndBytesPassBothWays)
{
    for (const BindCase& c : kBindCases) {
        SCOPED_TRACE(c.label);
        CListeningSocket listener;
        const u_short proxyPort = daemons.Port(c.daemon);
        if (c.login) {
            listener.SetProxyWithLogin(c.type, "127.0.0.1", proxyPort, daemons.Text(c.login, "user").c_str(),
                                       daemons.Text(c.login, "password").c_str());
        } else {
            listener.SetProxy(c.type, "127.0.0.1", proxyPort);
        }
        ASSERT_TRUE(listener.Create());
        sockaddr_in expected = {};
        expected.sin_family = AF_INET;
        expected.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ASSERT_TRUE(listener.BindViaProxy(expected));
        EXPECT_TRUE(listener.Listen());
        ASSERT_TRUE(PumpUntil([&] { return listener.boundPort != 0 || listener.errors > 0; }, 5000));
        if (c.error != PROXY_ERR_NONE) {
            EXPECT_EQ(listener.errors, 1);
            EXPECT_EQ(listener.GetProxyError(), c.error);
            EXPECT_EQ(listener.boundPort, 0);
            EXPECT_EQ(listener.m_hSocket, INVALID_SOCKET);
            continue;
        }
        ASSERT_EQ(listener.errors, 0) << "proxy error " << listener.GetProxyError();
        EXPECT_EQ(listener.boundAddress, htonl(INADDR_LOOPBACK));
        EXPECT_NE(listener.boundPort, proxyPort);
        // Until the peer has come, the socket's bytes are the handshake's.
        char byte;
        EXPECT_EQ(listener.Send("x", 1), SOCKET_ERROR);
        EXPECT_EQ(WSAGetLastError(), WSAEWOULDBLOCK);
        EXPECT_EQ(listener.Receive(&byte, 1), SOCKET_ERROR);

        const SOCKET peer = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        sockaddr_in bound = {};
        bound.sin_family = AF_INET;
        bound.sin_addr.s_addr = listener.boundAddress;
        bound.sin_port = listener.boundPort;
        ASSERT_EQ(connect(peer, reinterpret_cast<const SOCKADDR*>(&bound), sizeof bound), 0);
        ASSERT_TRUE(PumpUntil([&] { return listener.accepts > 0 || listener.errors > 0; }, 5000));
        ASSERT_EQ(listener.accepts, 1) << "proxy error " << listener.GetProxyError();

        CTunnelEnd end;
        ASSERT_TRUE(listener.Accept(end));
        EXPECT_EQ(listener.m_hSocket, INVALID_SOCKET);
        EXPECT_NE(end.m_hSocket, INVALID_SOCKET);
        EXPECT_EQ(end.Send("down", 4), 4);
        EXPECT_EQ(RoundTrip(peer, "up through the proxy", 4), "down");
        EXPECT_TRUE(PumpUntil([&] { return end.received == "up through the proxy"; }, 3000));
        closesocket(peer);
    }
}
