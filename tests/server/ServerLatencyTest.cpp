// The server process answers at once however its other clients behave: a client flooding its
// table slows no one else, and a reply right after a push is not held back for the client's
// acknowledgement.
#include "TestClient.h"

#include "rules/protocol/GameRequests.h"
#include "tests/TestKey.h"
#include "tools/server/ServerProcess.h"
#include "tools/server/TestGameServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

double NowMs()
{
    LARGE_INTEGER count, frequency;
    QueryPerformanceCounter(&count);
    QueryPerformanceFrequency(&frequency);
    return 1000.0 * static_cast<double>(count.QuadPart) / static_cast<double>(frequency.QuadPart);
}

double Median(std::vector<double> times)
{
    if (times.empty()) return 1e9;
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

double Mean(const std::vector<double>& times)
{
    double sum = 0;
    for (double ms : times) sum += ms;
    return times.empty() ? 1e9 : sum / static_cast<double>(times.size());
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
    return Median(times);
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

TEST(ServerLatency, AClientFloodingItsTableSlowsNoOneElse)
{
    // A talker sends chats that are small on the wire and large once inflated, which the server
    // relays to its table of lookers-on. No relay budget here: only what the relays cost the
    // server while it serves the others.
    CServerProcess server;
    ASSERT_TRUE(server.Start(kTestMessageKeyHex, "--relay-rate 2000000000"));
    constexpr int kLookers = 10;
    constexpr int kChats = 12;
    constexpr uint32_t kChat = 2 * 1024 * 1024;
    CTestClient bystander, talker;
    std::unique_ptr<CTestClient> lookers[kLookers];
    ASSERT_TRUE(bystander.Connect(server.GetPort()));
    ASSERT_EQ(bystander.Enter(881, 21, 0, true), RC_ENTERED_USER_LIST);
    ASSERT_TRUE(talker.Connect(server.GetPort()));
    ASSERT_EQ(talker.Enter(882, 20, 0, true), RC_ENTERED_USER_LIST);
    talker.SetCompressed();
    for (int i = 0; i < kLookers; ++i) {
        lookers[i] = std::make_unique<CTestClient>();
        ASSERT_TRUE(lookers[i]->Connect(server.GetPort()));
        ASSERT_EQ(lookers[i]->Enter(883 + i, 20, i % 3, true), RC_ENTERED_USER_LIST);
    }
    std::vector<double> quiet;
    for (int i = 0; i < 50; ++i) {
        const double start = NowMs();
        ASSERT_TRUE(VersionCheck(bystander));
        quiet.push_back(NowMs() - start);
    }

    // The lookers-on take everything unread; the talker sends each chat once its copy of the one
    // before is back; the bystander asks all the while.
    std::atomic<bool> talking{true};
    std::atomic<int> echoed{0};
    std::vector<std::thread> readers;
    for (auto& looker : lookers) {
        readers.emplace_back([&, client = looker.get()] {
            while (talking && client->Discard(100)) {
            }
        });
    }
    std::thread talk([&] {
        const std::vector<uint8_t> chat(kChat, 0x41);
        WireMessage push;
        for (int i = 0; i < kChats && talker.Post(REQ_CHAT, chat.data(), kChat); ++i) {
            bool back = false;
            while (!back && talker.NextPush(push, 30000)) back = push.id == REQ_CHAT;
            if (!back) break;
            ++echoed;
        }
        talking = false;
    });
    std::vector<double> noisy;
    while (talking) {
        const double start = NowMs();
        if (!VersionCheck(bystander)) {
            ADD_FAILURE() << "the bystander's version check failed";
            break;
        }
        noisy.push_back(NowMs() - start);
    }
    talk.join();
    for (std::thread& reader : readers) reader.join();
    const double quietMs = Mean(quiet);
    const double noisyMs = Mean(noisy);
    std::printf("a bystander's version check: %.2f ms quiet; while %d chats of %u bytes went to %d clients, "
                "%.2f ms on average, %.2f ms at the median (%zu checks): %.1f times\n",
                quietMs, kChats, kChat, kLookers + 1, noisyMs, Median(noisy), noisy.size(), noisyMs / quietMs);
    EXPECT_EQ(echoed.load(), kChats);
    // At least 10 ms: on a loaded machine the relays' work slows the bystander somewhat all the same.
    EXPECT_LT(noisyMs, 10 * std::max(quietMs, 1.0));
}

TEST(ServerLatency, AClientsRelaysAreHeldToItsRateAndOnlyItWaits)
{
    // Each chat goes to the talker and one looker-on: twice its size sent. With a second's
    // worth in hand, the first two chats go at once, each later one half a second after the one
    // before.
    constexpr uint32_t kRate = 1000000;
    constexpr uint32_t kChat = 250000;
    constexpr int kChats = 6;
    CServerProcess server;
    ASSERT_TRUE(server.Start(kTestMessageKeyHex, "--relay-rate " + std::to_string(kRate)));
    CTestClient talker, looker, bystander;
    for (CTestClient* client : {&talker, &looker, &bystander}) ASSERT_TRUE(client->Connect(server.GetPort()));
    ASSERT_EQ(talker.Enter(901, 22, 0, true), RC_ENTERED_USER_LIST);
    ASSERT_EQ(looker.Enter(902, 22, 1, true), RC_ENTERED_USER_LIST);
    ASSERT_EQ(bystander.Enter(903, 23, 0, true), RC_ENTERED_USER_LIST);

    const double start = NowMs();
    const std::vector<uint8_t> chat(kChat, 0x41);
    for (int i = 0; i < kChats; ++i) ASSERT_TRUE(talker.Post(REQ_CHAT, chat.data(), kChat));
    const double bystanderMs = MedianMs(5, [&] { return VersionCheck(bystander); });
    ASSERT_TRUE(VersionCheck(talker));  // answered after the talker's relays
    const double talkerMs = NowMs() - start;
    int relayed = 0;
    WireMessage push;
    while (relayed < kChats && looker.NextPush(push)) relayed += push.id == REQ_CHAT ? 1 : 0;
    const double expectedMs = 1000.0 * (2.0 * kChat * kChats - kRate) / kRate - 500.0;
    std::printf("%d chats of %u bytes to two clients at %u bytes/s: relayed in %.0f ms (%.0f ms expected); "
                "meanwhile a bystander's version check took %.2f ms at the median\n",
                kChats, kChat, kRate, talkerMs, expectedMs, bystanderMs);
    EXPECT_EQ(relayed, kChats) << "held back, not dropped";
    EXPECT_GE(talkerMs, 0.8 * expectedMs);
    EXPECT_LT(bystanderMs, 200);
}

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
