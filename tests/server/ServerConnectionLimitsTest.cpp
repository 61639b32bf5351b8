// The server process under clients that misbehave: one that stops reading, one that never
// enters, more connections than it serves, lookers-on that would take every place.
#include "TestClient.h"

#include "rules/protocol/GameRequests.h"
#include "tests/TestKey.h"
#include "tools/server/KeptBodies.h"
#include "tools/server/ServerProcess.h"
#include "tools/server/TestGameServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <memory>
#include <vector>

namespace {

// One version check; its time in ms, or -1 when it failed.
int RoundTripMs(CTestClient& client, int timeoutMs)
{
    const DWORD start = GetTickCount();
    WireMessage reply;
    if (!client.Request(REQ_CHECK_VERSION, nullptr, 0, reply, timeoutMs) || reply.id != RC_OK) return -1;
    return static_cast<int>(GetTickCount() - start);
}

// A chat of its own size: the server relays it to the whole table, the sender included.
bool PostChat(CTestClient& client, size_t size)
{
    const std::vector<uint8_t> chat(size, 0x41);
    return client.Post(REQ_CHAT, chat.data(), static_cast<uint32_t>(chat.size()));
}

// Takes the pushes already received (the relays of the own chats); false if the stream ended.
bool DrainPushes(CTestClient& client)
{
    WireMessage push;
    while (client.NextPush(push, 0)) {
    }
    return client.LastResult() == WireReadResult::kTimeout;
}

}  // namespace

TEST(ServerConnections, AClientThatStopsReadingStallsNoOneAndIsCutOff)
{
    // No relay budget: the sender's relays fill the stalled reader's buffers as fast as they go.
    CServerProcess server;
    ASSERT_TRUE(server.Start(kTestMessageKeyHex, "--relay-rate 2000000000"));
    CTestClient stalled, sender, other;
    ASSERT_TRUE(stalled.Connect(server.GetPort()));
    ASSERT_TRUE(sender.Connect(server.GetPort()));
    ASSERT_TRUE(other.Connect(server.GetPort()));
    ASSERT_EQ(stalled.Enter(801, 9, 0, true), RC_ENTERED_USER_LIST);
    ASSERT_EQ(sender.Enter(802, 9, 1, true), RC_ENTERED_USER_LIST);
    ASSERT_EQ(other.Enter(803, 10, 0, true), RC_ENTERED_USER_LIST);  // at another table
    const int quietMs = RoundTripMs(other, 5000);
    ASSERT_GE(quietMs, 0);

    // Relays fill the stalled client's socket buffers, then what the server queues for it,
    // until it is past the bound. All the while the others go on as before: the sender, a
    // client at another table, and a client that connects meanwhile.
    constexpr size_t kChat = 1024 * 1024;
    constexpr int kRelays = 24;
    constexpr int kJoinAt = 6;
    int slowestMs = 0;
    int joinMs = -1;
    CTestClient newcomer;
    for (int i = 0; i < kRelays; ++i) {
        ASSERT_TRUE(PostChat(sender, kChat));
        ASSERT_GE(RoundTripMs(sender, 10000), 0) << "relay " << i << " held up the sender";
        ASSERT_TRUE(DrainPushes(sender));
        const int otherMs = RoundTripMs(other, 5000);
        ASSERT_GE(otherMs, 0) << "relay " << i << " held up another table";
        slowestMs = std::max(slowestMs, otherMs);
        if (i == kJoinAt) {
            const DWORD joinStart = GetTickCount();
            ASSERT_TRUE(newcomer.Connect(server.GetPort()));
            ASSERT_EQ(newcomer.Enter(804, 11, 0, true), RC_ENTERED_USER_LIST);
            joinMs = static_cast<int>(GetTickCount() - joinStart);
        }
    }
    std::printf("round trip of a client at another table: %d ms quiet, at most %d ms beside a stalled reader; "
                "a client connects and enters in %d ms\n", quietMs, slowestMs, joinMs);
    EXPECT_LT(slowestMs, 2000);
    EXPECT_LT(joinMs, 2000);

    // Cut off: once it reads, its stream ends short of everything relayed to it.
    int relays = 0;
    WireMessage push;
    while (stalled.NextPush(push, 10000)) relays += push.id == REQ_CHAT ? 1 : 0;
    EXPECT_EQ(stalled.LastResult(), WireReadResult::kClosed);
    std::printf("the stalled client got %d of %d relays of %u bytes before it was cut off\n", relays, kRelays,
                static_cast<unsigned>(kChat));
    EXPECT_LT(relays, kRelays);
    EXPECT_GE(RoundTripMs(newcomer, 5000), 0);
}

TEST(ServerConnections, AConnectionNotAtATableIsClosedWhenIdle)
{
    CServerProcess server;
    ASSERT_TRUE(server.Start(kTestMessageKeyHex, "--idle-timeout 400"));
    CTestClient silent, busy, seated;
    ASSERT_TRUE(silent.Connect(server.GetPort()));
    ASSERT_TRUE(seated.Connect(server.GetPort()));
    ASSERT_EQ(seated.Enter(811, 3, 0), RC_ENTERED_USER_LIST);

    const DWORD start = GetTickCount();
    WireMessage push;
    EXPECT_FALSE(silent.NextPush(push, 5000));
    EXPECT_EQ(silent.LastResult(), WireReadResult::kClosed);
    const int closedMs = static_cast<int>(GetTickCount() - start);
    EXPECT_GE(closedMs, 300);
    EXPECT_LT(closedMs, 3000);

    // The limit runs from the last message, not from the connection.
    ASSERT_TRUE(busy.Connect(server.GetPort()));
    for (int i = 0; i < 5; ++i) {
        EXPECT_FALSE(busy.NextPush(push, 200));
        ASSERT_EQ(busy.LastResult(), WireReadResult::kTimeout) << i;
        ASSERT_GE(RoundTripMs(busy, 5000), 0) << i;
    }
    // A connection at a table may stay silent.
    EXPECT_FALSE(seated.NextPush(push, 1000));
    EXPECT_EQ(seated.LastResult(), WireReadResult::kTimeout);
    EXPECT_GE(RoundTripMs(seated, 5000), 0);
}

TEST(ServerConnections, ConnectionsOverTheLimitAreToldSoAndClosed)
{
    CServerProcess server;
    ASSERT_TRUE(server.Start(kTestMessageKeyHex, "--max-clients 2"));
    auto first = std::make_unique<CTestClient>();
    CTestClient second, third;
    ASSERT_TRUE(first->Connect(server.GetPort()));
    ASSERT_TRUE(second.Connect(server.GetPort()));
    ASSERT_GE(RoundTripMs(*first, 5000), 0);
    ASSERT_GE(RoundTripMs(second, 5000), 0);

    ASSERT_TRUE(third.Connect(server.GetPort()));
    WireMessage reply;
    ASSERT_TRUE(third.Request(REQ_CHECK_VERSION, nullptr, 0, reply));
    EXPECT_EQ(reply.id, RC_SERVER_TEXT);
    EXPECT_STREQ(reinterpret_cast<const char*>(reply.data.data()), "服务器连接已满，请稍后再试");
    WireMessage push;
    EXPECT_FALSE(third.NextPush(push, 5000));
    EXPECT_EQ(third.LastResult(), WireReadResult::kClosed);

    // A place that comes free is served again.
    first.reset();
    bool served = false;
    for (const DWORD start = GetTickCount(); !served && GetTickCount() - start < 5000;) {
        CTestClient next;
        ASSERT_TRUE(next.Connect(server.GetPort()));
        ASSERT_TRUE(next.Request(REQ_CHECK_VERSION, nullptr, 0, reply));
        served = reply.id == RC_OK;
    }
    EXPECT_TRUE(served);
    EXPECT_GE(RoundTripMs(second, 5000), 0);
}

TEST(ServerConnections, LookersOnAreBoundedSoThatAPlayerAlwaysEnters)
{
    // Six connections in all: lookers-on fill them all unless bounded, two to a table and three
    // (half the connections) in all.
    CServerProcess server;
    ASSERT_TRUE(server.Start(kTestMessageKeyHex, "--max-clients 6 --table-lookers 2"));
    const struct {
        int table;
        bool room;
    } lookers[] = {{1, true}, {1, true}, {1, false}, {2, true}, {3, false}, {3, false}};
    std::unique_ptr<CTestClient> clients[std::size(lookers)];
    for (size_t i = 0; i < std::size(lookers); ++i) {
        clients[i] = std::make_unique<CTestClient>();
        ASSERT_TRUE(clients[i]->Connect(server.GetPort()));
        EnterGameRecord record = {};
        record.userId = record.user.userId = static_cast<int32_t>(841 + i);
        record.tableNo = lookers[i].table;
        record.isLookerOn = 1;
        WireMessage reply;
        ASSERT_TRUE(clients[i]->Request(REQ_ENTER_GAME, &record, sizeof record, reply)) << i;
        if (lookers[i].room) {
            EXPECT_EQ(reply.id, RC_ENTERED_USER_LIST) << i;
            continue;
        }
        EXPECT_EQ(reply.id, RC_SERVER_TEXT) << i;
        EXPECT_STREQ(reinterpret_cast<const char*>(reply.data.data()), "旁观人数已满，请稍后再试") << i;
        WireMessage push;
        EXPECT_FALSE(clients[i]->NextPush(push, 5000)) << i;
        EXPECT_EQ(clients[i]->LastResult(), WireReadResult::kClosed) << i;
    }
    CTestClient player;
    ASSERT_TRUE(player.Connect(server.GetPort()));
    EXPECT_EQ(player.Enter(851, 4, 0), RC_ENTERED_USER_LIST);

    // A place a looker-on leaves is another's.
    clients[0].reset();
    CTestClient next;
    ASSERT_TRUE(next.Connect(server.GetPort()));
    uint32_t entered = 0;
    for (const DWORD start = GetTickCount(); entered != RC_ENTERED_USER_LIST && GetTickCount() - start < 5000;) {
        if (entered == RC_SERVER_TEXT) {
            ASSERT_TRUE(next.Connect(server.GetPort()));  // refused before the place came free
        }
        entered = next.Enter(852, 1, 0, true);
    }
    EXPECT_EQ(entered, RC_ENTERED_USER_LIST);
}

TEST(ServerConnections, TheBodiesKeptForTheHookAreBounded)
{
    CServerProcess server;
    ASSERT_TRUE(server.Start(kTestMessageKeyHex, "--test-hooks"));
    CTestClient client;
    ASSERT_TRUE(client.Connect(server.GetPort()));
    // Unknown request ids, each with a body: the server keeps only the most recent ones.
    constexpr uint32_t kFirstId = 700000;
    constexpr uint32_t kIds = 2 * KEPT_BODY_IDS;
    const std::vector<uint8_t> body(1000, 0x5A);
    for (uint32_t id = kFirstId; id < kFirstId + kIds; ++id) {
        ASSERT_TRUE(client.Post(id, body.data(), static_cast<uint32_t>(body.size())));
    }
    const struct {
        uint32_t id;
        uint32_t code;
    } cases[] = {{kFirstId, RC_NOT_FOUND}, {kFirstId + kIds - KEPT_BODY_IDS - 1, RC_NOT_FOUND},
                 {kFirstId + kIds - KEPT_BODY_IDS + 1, RC_OK}, {kFirstId + kIds - 1, RC_OK}};
    for (const auto& c : cases) {
        WireMessage reply;
        ASSERT_TRUE(client.Request(REQ_TEST_LAST_BODY, &c.id, sizeof c.id, reply));
        EXPECT_EQ(reply.id, c.code) << c.id;
        if (c.code == RC_OK) {
            EXPECT_EQ(reply.data, body) << c.id;
        }
    }
}
