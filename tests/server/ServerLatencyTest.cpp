// The server process answers at once however its other clients behave: a reply right after a
// push is not held back for the client's acknowledgement.
#include "TestClient.h"

#include "rules/protocol/GameRequests.h"
#include "tests/TestKey.h"
#include "tools/server/ServerProcess.h"
#include "tools/server/TestGameServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

double NowMs()
{
    LARGE_INTEGER count, frequency;
    QueryPerformanceCounter(&count);
    QueryPerformanceFrequency(&frequency);
    return 1000.0 * static_cast<double>(count.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// The median time of rounds runs of step, which answers whether it succeeded; after each one
// comes the untimed next, when given.
double MedianMs(int rounds, const std::function<bool()>& step, const std::function<bool()>& next = nullptr)
{
    std::vector<double> times;
    for (int i = 0; i < rounds; ++i) {
        const double start = NowMs();
        const bool done = step();
        times.push_back(NowMs() - start);
        if (!done || (next && !next())) {
            ADD_FAILURE() << "round " << i << " failed";
            return 1e9;
        }
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

bool VersionCheck(CTestClient& client)
{
    WireMessage reply;
    return client.Request(REQ_CHECK_VERSION, nullptr, 0, reply) && reply.id == RC_OK;
}

// Takes what was pushed so far.
bool Drain(CTestClient& client)
{
    if (!VersionCheck(client)) return false;
    WireMessage push;
    while (client.NextPush(push, 0)) {
    }
    return true;
}

}  // namespace

TEST(ServerLatency, AReplyRightAfterAPushIsNotHeldBack)
{
    // Entering a table brings two bots that press Start: their starts are pushed to the player
    // just before the reply to the enter.
    CServerProcess server;
    ASSERT_TRUE(server.Start(kTestMessageKeyHex, "--bots 2 --bot-delay 100000"));
    CTestClient player;
    ASSERT_TRUE(player.Connect(server.GetPort()));
    constexpr int kRounds = 9;
    const double versionMs = MedianMs(kRounds, [&] { return VersionCheck(player); });
    const double enterMs = MedianMs(
        kRounds, [&] { return player.Enter(871, 7, 0) == RC_ENTERED_USER_LIST; },
        [&] {
            LeaveRequestBody leave = {};
            leave.targetUserId = 871;
            return player.Post(REQ_LEAVE_TABLE, &leave, sizeof leave) && Drain(player);
        });

    // The client's own socket: a send-only message (which the server does not answer) right
    // before an awaited request, as it is and with small writes sent at once.
    const auto postThenAsk = [&] {
        const LatencyReport report = {};
        return player.Post(REQ_REPORT_LATENCY, &report, sizeof report) && VersionCheck(player);
    };
    const double clientAsIsMs = MedianMs(kRounds, postThenAsk);
    ASSERT_TRUE(player.SetNoDelay(true));
    const double clientNoDelayMs = MedianMs(kRounds, postThenAsk);
    std::printf("median of %d: version check %.2f ms; enter with pushes before the reply %.2f ms; "
                "a send-only message then a request %.2f ms from a client socket as it is, %.2f ms with "
                "TCP_NODELAY\n",
                kRounds, versionMs, enterMs, clientAsIsMs, clientNoDelayMs);
    // Held back, each enter would wait some 40 ms for the client's delayed acknowledgement.
    EXPECT_LT(enterMs, 3 * versionMs + 20);
}
