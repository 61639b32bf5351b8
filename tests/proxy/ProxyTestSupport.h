#pragma once
// What the proxy tests share: Winsock for the program, a timed connector call, a round trip
// through a handed-over tunnel and the receiving end of an accepted one.
#include "net/PvkProxyConnector.h"
#include "platform/mfc/CAsyncSocket.h"
#include "tests/support/Pump.h"

#include <functional>
#include <string>

struct ProxyTarget {
    UINT type;
    std::string host;      // the target
    u_short port;
    u_short proxyPort;     // the proxy listens on 127.0.0.1
    const char* user;      // nullptr: no login
    const char* password;
};

struct ConnectResult {
    BOOL connected;
    UINT error;            // GetProxyError
    DWORD milliseconds;    // how long the call took
};

ConnectResult ConnectTimed(CPvkProxyConnector& connector, const ProxyTarget& target, UINT timeoutSeconds = 10);

// Creates listener, binds it to an ephemeral port on 127.0.0.1 and listens; returns where it
// listens (a zero port when any step failed).
sockaddr_in ListenOnLoopback(CAsyncSocket& listener);

// Sends text through a blocking handle and returns what comes back, at most expected bytes
// (waiting at most 3 s).
std::string RoundTrip(SOCKET handle, const std::string& text, size_t expected);

// The client's end of an accepted tunnel: keeps what it receives.
class CTunnelEnd : public CAsyncSocket {
public:
    std::string received;

protected:
    void OnReceive(int) override
    {
        char chunk[64];
        const int n = Receive(chunk, sizeof chunk);
        if (n > 0) received.append(chunk, n);
    }
};

// Failures end the call at once: well before any time-out the tests pass.
constexpr DWORD kPromptMs = 3000;
