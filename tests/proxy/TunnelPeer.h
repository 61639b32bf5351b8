#pragma once
// The far end of the tunnel in the end-to-end tests: the socket layer's loopback wire peer, which
// reads the greeting and answers each request with code id + 1 and the request's data; and the
// hand-over of a tunnel to the framed socket as the framework's connection does it.
#include "net/PvkProxyConnector.h"
#include "net/PvkSocket.h"
#include "tests/SocketData.h"
#include "tests/net/WireTestSupport.h"
#include "tools/peer/WirePeer.h"

#include <string>

// The framework's greeting: the text and its NUL, 21 bytes.
inline const char kTunnelHello[] = "Hello! Viza Riradud.";

class CEchoWirePeer : public CWirePeer {
public:
    CEchoWirePeer() : CWirePeer(AesCodec()) { Start(); }
    ~CEchoWirePeer() override { Stop(); }

protected:
    void OnRequest(const MessageContext& context, const RequestRecord& request) override;
};

// The connector lets go of the tunnel and the framed socket starts on it: greeting first.
BOOL HandOverTunnel(CPvkProxyConnector& connector, CPvkSocket& socket);

// One request through the framed socket: the reply's data as text, or a note of what failed.
std::string ExchangeThroughTunnel(CPvkSocket& socket, uint32_t requestId, const std::string& text);

