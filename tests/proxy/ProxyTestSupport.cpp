#include "tests/proxy/ProxyTestSupport.h"

#include <gtest/gtest.h>

#include "tests/net/SocketEnvironment.h"

namespace {

// Registered during static initialisation, before the tests run. GoogleTest takes ownership, so it
// is not deleted here.
const auto* const g_environment = ::testing::AddGlobalTestEnvironment(new SocketEnvironment);

}  // namespace

sockaddr_in ListenOnLoopback(CAsyncSocket& listener)
{
    sockaddr_in local = {};
    int size = sizeof local;
    if (!listener.Create() || !listener.Bind(0, "127.0.0.1") || !listener.Listen() ||
        getsockname(listener, reinterpret_cast<SOCKADDR*>(&local), &size) != 0) {
        local.sin_port = 0;
    }
    return local;
}

ConnectResult ConnectTimed(CPvkProxyConnector& connector, const ProxyTarget& target, UINT timeoutSeconds)
{
    const ULONGLONG start = GetTickCount64();
    const BOOL connected = connector.ConnectViaProxy(target.host.c_str(), target.port, target.type, "127.0.0.1",
                                                     target.proxyPort, target.user, target.password,
                                                     timeoutSeconds, 1);
    return {connected, connector.GetProxyError(), static_cast<DWORD>(GetTickCount64() - start)};
}

std::string RoundTrip(SOCKET handle, const std::string& text, size_t expected)
{
    const DWORD timeout = 3000;
    setsockopt(handle, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&timeout), sizeof timeout);
    if (send(handle, text.data(), static_cast<int>(text.size()), 0) != static_cast<int>(text.size())) return "<send failed>";
    std::string answer;
    // A time-out or a close ends the loop early and returns what has come so far, so the caller's
    // comparison shows the partial text.
    while (answer.size() < expected) {
        char chunk[512];
        const int n = recv(handle, chunk, static_cast<int>(std::min(sizeof chunk, expected - answer.size())), 0);
        if (n <= 0) break;
        answer.append(chunk, n);
    }
    return answer;
}
