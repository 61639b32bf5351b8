/*
 * Runs both ends of a framed exchange over a tunnel: the peer echoes a request's data under a new
 * code, and the client side attaches a socket to the tunnel and sends through it. HandOverTunnel
 * has to succeed before ExchangeThroughTunnel is used.
 */
#include "tests/proxy/TunnelPeer.h"

void CEchoWirePeer::OnRequest(const MessageContext& context, const RequestRecord& request)
{
    if (!context.responseExpected) return;
    Bytes data(request.data, request.data + request.length);
    Reply(context.sequence, Record(request.head.id + 1, data));
}

BOOL HandOverTunnel(CPvkProxyConnector& connector, CPvkSocket& socket)
{
    // The codec is set before Attach, so it is in place when the socket starts on the tunnel.
    socket.ConfigureCodec(kTestKey, 128, PVK_CIPHER_AES, 0);
    const SOCKET tunnel = connector.Detach();
    if (tunnel == INVALID_SOCKET) return FALSE;
    return socket.Attach(tunnel, nullptr, GetCurrentThreadId(), 0, kTunnelHello, sizeof kTunnelHello, 10000, nullptr,
                         0, 5);
}

std::string ExchangeThroughTunnel(CPvkSocket& socket, uint32_t requestId, const std::string& text)
{
    Bytes body(text.begin(), text.end());
    MessageContext context{};
    context.responseExpected = 1;
    RequestRecord response{};
    BOOL timedOut = FALSE;
    if (!socket.Transact(context, Record(requestId, body), &response, &timedOut, 3000, 0, 0, TRUE, nullptr, 0))
        return timedOut ? "<timed out>" : "<not sent>";
    // Request 40 expects code 41; another code comes back as text, so a failed comparison shows
    // it.
    std::string answer = response.head.id == requestId + 1
                             ? std::string(reinterpret_cast<const char*>(response.data), response.length)
                             : "<reply code " + std::to_string(response.head.id) + ">";
    PvkFreeRequestData(&response);
    return answer;
}

