// A request right after a send-only message goes out at once, not after the peer's delayed
// acknowledgement of the message.
#include "net/PvkSocket.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "SocketTestSupport.h"

namespace {

constexpr int kRounds = 9;
// Well under the ~40 ms a receiver delays its acknowledgement, well over a loopback round trip
// on a loaded machine.
constexpr double kBoundMs = 20.0;

double NowMs()
{
    LARGE_INTEGER count, frequency;
    QueryPerformanceCounter(&count);
    QueryPerformanceFrequency(&frequency);
    return 1000.0 * static_cast<double>(count.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// The handle reaches the socket connected by the caller, as after a proxy's tunnel.
BOOL AttachToPeer(CPvkSocket& socket, ScriptedPeer& peer)
{
    const SOCKET handle = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<u_short>(peer.GetPort()));
    if (connect(handle, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
        closesocket(handle);
        return FALSE;
    }
    socket.ConfigureCodec(kTestKey, 128, PVK_CIPHER_AES, 0);
    return socket.Attach(handle, nullptr, GetCurrentThreadId(), 0, kHello, sizeof(kHello), 10000, "127.0.0.1",
                         peer.GetPort(), 5);
}

// Sends one message; an awaited one returns once its reply is in.
BOOL Send(CPvkSocket& socket, bool awaited)
{
    TestRequest request(202001, awaited ? "awaited" : "send-only");
    RequestRecord response{};
    BOOL timedOut = FALSE;
    const MessageContext context{0, 0, awaited ? 1u : 0u, 0, {0, 0}};
    const BOOL sent = socket.Transact(context, request.record, &response, &timedOut, 2000, 0, 0, TRUE, nullptr, 0);
    PvkFreeRequestData(&response);
    return sent;
}

}  // namespace

TEST(PvkSocketLatency, ARequestRightAfterASendOnlyMessageIsNotHeldBack)
{
    // The peer answers the request at once and the send-only message never; it acknowledges as
    // any receiver does, so a sender that holds small writes back waits for the delayed ACK of
    // the message before the request leaves.
    const struct {
        const char* path;
        BOOL (*start)(CPvkSocket&, ScriptedPeer&);
    } starts[] = {{"connect", [](CPvkSocket& s, ScriptedPeer& p) { return ConnectToPeer(s, p); }},
                  {"attach", AttachToPeer}};
    for (const auto& start : starts) {
        SCOPED_TRACE(start.path);
        ScriptedPeer peer;
        ASSERT_TRUE(peer.Start());
        CPvkSocket socket{nullptr, 0, 0, 0, TRUE, PVK_MAX_PIECE};
        ASSERT_TRUE(start.start(socket, peer));
        std::vector<double> times;
        for (int i = 0; i < kRounds; ++i) {
            ASSERT_TRUE(Send(socket, false));
            const double begin = NowMs();
            ASSERT_TRUE(Send(socket, true));
            times.push_back(NowMs() - begin);
        }
        std::sort(times.begin(), times.end());
        const double medianMs = times[times.size() / 2];
        std::printf("%s: a request right after a send-only message, median of %d round trips %.2f ms\n", start.path,
                    kRounds, medianMs);
        EXPECT_LT(medianMs, kBoundMs);
        EXPECT_EQ(peer.Requests().size(), 2u * kRounds) << "every message reached the peer";
    }
}
