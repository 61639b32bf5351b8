// The server process keeps clients to their own table: a refused enter leaves a client at
// none, a table no one is at is let go (also when its players all dropped in a game), the test
// hooks reach the caller's table only, no one else takes a player's chair away, and the turns
// of a player who dropped are played after a bounded wait.
#include "TestClient.h"

#include "rules/protocol/GameNotifications.h"
#include "rules/protocol/GameRequests.h"
#include "rules/protocol/ZelkRecords.h"
#include "tests/TestKey.h"
#include "tests/TestPlayer.h"
#include "tools/server/ServerProcess.h"
#include "tools/server/TestGameServer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace {

// Every push received before the reply to a request sent now.
std::vector<WireMessage> PushesSoFar(CTestClient& client)
{
    WireMessage reply;
    EXPECT_TRUE(client.Request(REQ_CHECK_VERSION, nullptr, 0, reply));
    std::vector<WireMessage> pushes;
    WireMessage push;
    while (client.NextPush(push, 0)) pushes.push_back(std::move(push));
    return pushes;
}

int CountOf(const std::vector<WireMessage>& pushes, uint32_t id)
{
    int count = 0;
    for (const WireMessage& push : pushes) count += push.id == id ? 1 : 0;
    return count;
}

bool Leave(CTestClient& client, int targetUserId)
{
    LeaveRequestBody leave = {};
    leave.targetUserId = targetUserId;
    return client.Post(REQ_LEAVE_TABLE, &leave, sizeof leave);
}

// Presses Start at chair 0 of table 5 and waits for the deal; the own hand.
std::vector<int32_t> StartAndTakeHand(CTestClient& client, int userId)
{
    SeatAddressBody start = {};
    start.seat = {userId, 0, 5, 0};
    EXPECT_TRUE(client.Post(REQ_START_GAME, &start, sizeof start));
    WireMessage push;
    while (client.NextPush(push, 5000)) {
        if (push.id != NTF_GAME_START) continue;
        GameStartRecord record = {};
        EXPECT_EQ(push.data.size(), sizeof record);
        std::memcpy(&record, push.data.data(), std::min(push.data.size(), sizeof record));
        return std::vector<int32_t>(record.OwnHand, record.OwnHand + RECORD_HAND_SLOTS);
    }
    ADD_FAILURE() << "no deal";
    return {};
}

template <typename T>
T As(const WireMessage& message)
{
    T value = {};
    std::memcpy(&value, message.data.data(), std::min(message.data.size(), sizeof value));
    return value;
}

// Plays the own turn of the player at chair 0 of table 5 as the simplest player does, when it
// has the turn (played tells); false when a request failed.
bool PlayOwnTurn(CTestClient& client, int userId, bool& played)
{
    played = false;
    SeatAddressBody seat = {};
    seat.seat = {userId, 0, 5, 0};
    WireMessage reply;
    if (!client.Request(REQ_GET_TABLE_STATE, &seat, sizeof seat, reply)) return false;
    const auto info = As<GameInfoRecord>(reply);
    if (info.CurrentChair != 0) return true;
    played = true;
    const ActionHead head = {uint32_t(userId), 0, 5, 0, 0, 5, 0, uint32_t(userId), {}};
    CardId cards[THROW_SLOTS];
    switch (ChooseTestMove(info, cards, THROW_SLOTS)) {
    case TestMove::kThrow: {
        ThrowRequest request = {};
        request.Head = head;
        request.Type = CT_SINGLE;
        request.CardCount = 1;
        request.Cards[0] = cards[0];
        return client.Request(REQ_THROW_CARDS, &request, ThrowRequestSize(1), reply);
    }
    case TestMove::kPass: {
        PassRequest request = {};
        request.Head = head;
        return client.Request(REQ_PASS, &request, sizeof request, reply);
    }
    case TestMove::kGiveUp: {
        const GiveUpJokersBody body = {{userId, 0, 5, 0}, 0};
        return client.Post(REQ_GIVE_UP_JOKERS, &body, sizeof body);
    }
    }
    return false;
}

}  // namespace

TEST(ServerTablePlaces, AClientWhoseEnterWasRefusedIsAtNoTable)
{
    // Bots hold chairs 1 and 2 once the first player sits down: no client holds them, but
    // they are not free.
    CServerProcess server;
    ASSERT_TRUE(server.Start(kTestMessageKeyHex, "--bots 2 --bot-delay 100000"));
    CTestClient seated, refused, later;
    ASSERT_TRUE(seated.Connect(server.GetPort()));
    ASSERT_TRUE(refused.Connect(server.GetPort()));
    ASSERT_TRUE(later.Connect(server.GetPort()));
    ASSERT_EQ(seated.Enter(821, 4, 0), RC_ENTERED_USER_LIST);
    PushesSoFar(seated);
    for (int chair : {1, 0}) ASSERT_EQ(refused.Enter(822, 4, chair), RC_ENTER_FAILED) << chair;

    const char chat[] = "hello";
    ASSERT_TRUE(refused.Post(REQ_CHAT, chat, sizeof chat));
    ASSERT_TRUE(refused.Post(REQ_CALL_PLAYER, chat, sizeof chat));
    ASSERT_TRUE(Leave(refused, 821));
    EXPECT_TRUE(PushesSoFar(refused).empty());
    const std::vector<WireMessage> pushes = PushesSoFar(seated);
    EXPECT_TRUE(pushes.empty()) << pushes.size() << " pushes, the first " << pushes.front().id;

    // The seated player is still there: its chair is not free, and its own chat reaches it.
    EXPECT_EQ(later.Enter(823, 4, 0), RC_ENTER_FAILED);
    ASSERT_TRUE(seated.Post(REQ_CHAT, chat, sizeof chat));
    EXPECT_EQ(CountOf(PushesSoFar(seated), REQ_CHAT), 1);
}

TEST(ServerTablePlaces, ATableNoOneIsAtIsFreedAndDealsAfresh)
{
    // Every table deals from the same seed: a table made anew deals the first hand again.
    CServerProcess server;
    ASSERT_TRUE(server.Start(kTestMessageKeyHex, "--bots 2 --bot-delay 100000 --seed 5"));
    CTestClient player;
    ASSERT_TRUE(player.Connect(server.GetPort()));
    ASSERT_EQ(player.Enter(831, 5, 0), RC_ENTERED_USER_LIST);
    const std::vector<int32_t> first = StartAndTakeHand(player, 831);
    ASSERT_FALSE(first.empty());

    ASSERT_TRUE(Leave(player, 831));  // bots alone stay behind
    ASSERT_EQ(player.Enter(831, 5, 0), RC_ENTERED_USER_LIST);
    EXPECT_EQ(StartAndTakeHand(player, 831), first);

    // A looker-on keeps the table: the next deal is the table's second.
    CTestClient looker;
    ASSERT_TRUE(looker.Connect(server.GetPort()));
    ASSERT_EQ(looker.Enter(832, 5, 0, true), RC_ENTERED_USER_LIST);
    ASSERT_TRUE(Leave(player, 831));
    ASSERT_EQ(player.Enter(831, 5, 0), RC_ENTERED_USER_LIST);
    const std::vector<int32_t> second = StartAndTakeHand(player, 831);
    ASSERT_FALSE(second.empty());
    EXPECT_NE(second, first);
}

TEST(ServerTablePlaces, TestHooksNeedTheirOptionAndReachTheCallersTableOnly)
{
    {
        CServerProcess server;
        ASSERT_TRUE(server.Start(kTestMessageKeyHex, "--bots 1"));
        CTestClient client;
        ASSERT_TRUE(client.Connect(server.GetPort()));
        ASSERT_EQ(client.Enter(841, 1, 0), RC_ENTERED_USER_LIST);
        const std::string line = "201001 text no";
        const uint32_t id = REQ_CHECK_VERSION;
        const uint32_t count = 1;
        const struct {
            uint32_t id;
            const void* body;
            uint32_t length;
        } hooks[] = {{REQ_TEST_SCRIPT, line.c_str(), static_cast<uint32_t>(line.size() + 1)},
                     {REQ_TEST_LAST_BODY, &id, sizeof id},
                     {REQ_TEST_BOTS, &count, sizeof count},
                     {REQ_TEST_PUSH, nullptr, 0}};
        for (const auto& hook : hooks) {
            WireMessage reply;
            ASSERT_TRUE(client.Request(hook.id, hook.body, hook.length, reply));
            EXPECT_EQ(reply.id, RC_UNSUPPORTED) << hook.id;
        }
        WireMessage reply;
        ASSERT_TRUE(client.Request(REQ_CHECK_VERSION, nullptr, 0, reply));
        EXPECT_EQ(reply.id, RC_OK);
    }

    CServerProcess server;
    ASSERT_TRUE(server.Start(kTestMessageKeyHex, "--test-hooks"));
    CTestClient scripter, sameTable, otherTable, nowhere;
    for (CTestClient* client : {&scripter, &sameTable, &otherTable, &nowhere}) ASSERT_TRUE(client->Connect(server.GetPort()));
    ASSERT_EQ(scripter.Enter(851, 1, 0, true), RC_ENTERED_USER_LIST);
    ASSERT_EQ(sameTable.Enter(852, 1, 1, true), RC_ENTERED_USER_LIST);
    ASSERT_EQ(otherTable.Enter(853, 2, 1, true), RC_ENTERED_USER_LIST);
    ASSERT_TRUE(scripter.Script("201001 text 稍后"));
    WireMessage reply;
    for (CTestClient* client : {&otherTable, &nowhere}) {
        ASSERT_TRUE(client->Request(REQ_CHECK_VERSION, nullptr, 0, reply));
        EXPECT_EQ(reply.id, RC_OK);
    }
    ASSERT_TRUE(sameTable.Request(REQ_CHECK_VERSION, nullptr, 0, reply));
    EXPECT_EQ(reply.id, RC_SERVER_TEXT);
    // Before it is at a table, a client scripts its own replies only.
    ASSERT_TRUE(nowhere.Script("201001 text 稍后"));
    ASSERT_TRUE(otherTable.Request(REQ_CHECK_VERSION, nullptr, 0, reply));
    EXPECT_EQ(reply.id, RC_OK);
    ASSERT_TRUE(nowhere.Request(REQ_CHECK_VERSION, nullptr, 0, reply));
    EXPECT_EQ(reply.id, RC_SERVER_TEXT);

    // Pushes reach the others at the sender's table, in their order; a run cut inside an entry
    // or a sender at no table pushes nothing.
    const uint32_t run[] = {NTF_SYSTEM_MESSAGE, 4, 0x11111111, NTF_GAME_ABORTED, 0, NTF_TABLE_CHAT, 4, 0x22222222};
    const std::vector<uint8_t> bytes(reinterpret_cast<const uint8_t*>(run), reinterpret_cast<const uint8_t*>(run) + sizeof run);
    for (const size_t cut : {sizeof run - 1, sizeof(uint32_t)}) {
        ASSERT_TRUE(scripter.Request(REQ_TEST_PUSH, bytes.data(), static_cast<uint32_t>(cut), reply));
        EXPECT_EQ(reply.id, RC_INVALID_PARAM) << cut;
    }
    ASSERT_TRUE(nowhere.Request(REQ_TEST_PUSH, bytes.data(), static_cast<uint32_t>(bytes.size()), reply));
    EXPECT_EQ(reply.id, RC_INVALID_PARAM);
    ASSERT_TRUE(scripter.Request(REQ_TEST_PUSH, bytes.data(), static_cast<uint32_t>(bytes.size()), reply));
    EXPECT_EQ(reply.id, RC_OK);
    const std::vector<std::pair<uint32_t, std::vector<uint8_t>>> expected = {
        {NTF_SYSTEM_MESSAGE, {0x11, 0x11, 0x11, 0x11}}, {NTF_GAME_ABORTED, {}}, {NTF_TABLE_CHAT, {0x22, 0x22, 0x22, 0x22}}};
    const auto ours = [](uint32_t id) { return id == NTF_SYSTEM_MESSAGE || id == NTF_GAME_ABORTED || id == NTF_TABLE_CHAT; };
    std::vector<std::pair<uint32_t, std::vector<uint8_t>>> pushed;
    WireMessage push;
    while (pushed.size() < expected.size() && sameTable.NextPush(push)) {
        if (ours(push.id)) pushed.emplace_back(push.id, push.data);
    }
    EXPECT_EQ(pushed, expected);
    for (CTestClient* client : {&sameTable, &scripter, &otherTable, &nowhere}) {
        while (client->NextPush(push, 300)) EXPECT_FALSE(ours(push.id)) << push.id << " pushed once more or beyond the table";
    }
}

TEST(ServerTablePlaces, OnlyAPlayerLeavesForItselfOrForOneWhoDropped)
{
    // The first player brings a bot to chair 1, so the two players' starts begin a game.
    CServerProcess server;
    ASSERT_TRUE(server.Start(kTestMessageKeyHex, "--bots 1 --bot-delay 100000"));
    auto first = std::make_unique<CTestClient>();
    CTestClient second, looker, newcomer;
    for (CTestClient* client : {first.get(), &second, &looker, &newcomer}) ASSERT_TRUE(client->Connect(server.GetPort()));
    ASSERT_EQ(first->Enter(861, 6, 0), RC_ENTERED_USER_LIST);
    ASSERT_EQ(second.Enter(862, 6, 2), RC_ENTERED_USER_LIST);
    ASSERT_EQ(looker.Enter(863, 6, 0, true), RC_ENTERED_USER_LIST);

    // Neither a looker-on nor another player removes a player who is still there.
    for (CTestClient* other : {&looker, &second}) {
        ASSERT_TRUE(Leave(*other, 861));
        PushesSoFar(*other);
        for (CTestClient* client : {first.get(), &second, &looker}) {
            EXPECT_EQ(CountOf(PushesSoFar(*client), NTF_PLAYER_LEFT), 0);
        }
        EXPECT_EQ(newcomer.Enter(864, 6, 0), RC_ENTER_FAILED) << "chair 0 was taken from its player";
    }

    // A player who dropped during a game keeps the chair until another player leaves for it;
    // a looker-on cannot.
    for (auto [client, user, chair] : {std::tuple{first.get(), 861, 0}, std::tuple{&second, 862, 2}}) {
        SeatAddressBody start = {};
        start.seat = {user, 0, 6, chair};
        ASSERT_TRUE(client->Post(REQ_START_GAME, &start, sizeof start));
    }
    WireMessage push;
    do {
        ASSERT_TRUE(second.NextPush(push)) << "no deal";
    } while (push.id != NTF_GAME_START);
    first.reset();
    do {
        ASSERT_TRUE(second.NextPush(push)) << "no notice of the drop";
    } while (push.id != NTF_PLAYER_OFFLINE);
    ASSERT_TRUE(Leave(looker, 861));
    PushesSoFar(looker);
    EXPECT_EQ(CountOf(PushesSoFar(second), NTF_PLAYER_LEFT), 0);
    EXPECT_EQ(newcomer.Enter(864, 6, 0), RC_ENTER_FAILED);

    ASSERT_TRUE(Leave(second, 861));
    const std::vector<WireMessage> pushes = PushesSoFar(second);
    EXPECT_EQ(CountOf(pushes, NTF_PLAYER_LEFT), 1);
    EXPECT_EQ(CountOf(pushes, NTF_GAME_ABORTED), 1);
    EXPECT_EQ(CountOf(PushesSoFar(looker), NTF_PLAYER_LEFT), 1);
    EXPECT_EQ(newcomer.Enter(864, 6, 0), RC_ENTERED_USER_LIST);
}

TEST(ServerTablePlaces, AGameWhosePlayersAllDroppedEndsAndItsTableIsFreed)
{
    // Every table deals from the same seed: a table made anew deals the first hand again.
    CServerProcess server;
    ASSERT_TRUE(server.Start(kTestMessageKeyHex, "--bots 2 --bot-delay 100000 --seed 5"));
    auto player = std::make_unique<CTestClient>();
    ASSERT_TRUE(player->Connect(server.GetPort()));
    ASSERT_EQ(player->Enter(871, 5, 0), RC_ENTERED_USER_LIST);
    const std::vector<int32_t> first = StartAndTakeHand(*player, 871);
    ASSERT_FALSE(first.empty());
    player.reset();  // the only player drops in the middle of the game

    // The game ends with it, so the chair comes free; the table is made anew.
    CTestClient next;
    ASSERT_TRUE(next.Connect(server.GetPort()));
    uint32_t entered = 0;
    for (const DWORD start = GetTickCount(); entered != RC_ENTERED_USER_LIST && GetTickCount() - start < 5000;) {
        entered = next.Enter(872, 5, 0);
    }
    ASSERT_EQ(entered, RC_ENTERED_USER_LIST) << "the dropped player still holds the chair";
    EXPECT_EQ(StartAndTakeHand(next, 872), first);
}

TEST(ServerTablePlaces, AnOfflinePlayersTurnIsPlayedAfterABoundedWait)
{
    // A bot at chair 1; the player at chair 2 drops. The one at chair 0 plays its own turns
    // only, as a careless client would, so only the server plays chair 2's.
    constexpr int kWaitMs = 400;
    CServerProcess server;
    ASSERT_TRUE(server.Start(kTestMessageKeyHex, "--bots 1 --bot-delay 50 --seed 5 --absent-wait " + std::to_string(kWaitMs)));
    CTestClient player;
    auto dropping = std::make_unique<CTestClient>();
    ASSERT_TRUE(player.Connect(server.GetPort()));
    ASSERT_TRUE(dropping->Connect(server.GetPort()));
    ASSERT_EQ(player.Enter(881, 5, 0), RC_ENTERED_USER_LIST);
    ASSERT_EQ(dropping->Enter(882, 5, 2), RC_ENTERED_USER_LIST);
    SeatAddressBody start = {};
    start.seat = {882, 0, 5, 2};
    ASSERT_TRUE(dropping->Post(REQ_START_GAME, &start, sizeof start));
    ASSERT_FALSE(StartAndTakeHand(player, 881).empty());
    dropping.reset();

    int playedFor = 0;
    int shortestWaitMs = 1 << 30;
    DWORD turnAt = 0;  // when chair 2's turn began: it follows chair 0's
    bool ended = false;
    for (const DWORD begin = GetTickCount(); playedFor < 3 && !ended && GetTickCount() - begin < 20000;) {
        bool played = false;
        ASSERT_TRUE(PlayOwnTurn(player, 881, played));
        if (played) turnAt = GetTickCount();
        WireMessage push;
        if (!player.NextPush(push, 1000)) continue;
        const DWORD now = GetTickCount();
        ended = push.id == NTF_GAME_END;
        const bool acted = push.id == NTF_CARDS_THROWN || push.id == NTF_PASSED || push.id == REQ_GIVE_UP_JOKERS;
        const int actor = push.id == REQ_GIVE_UP_JOKERS ? As<GiveUpJokersBody>(push).Seat.Chair : As<PassNotice>(push).Chair;
        if (acted && actor == 2) {
            ++playedFor;
            if (turnAt != 0) shortestWaitMs = std::min(shortestWaitMs, static_cast<int>(now - turnAt));
            turnAt = 0;
        }
    }
    std::printf("chair 2 played for %d times, after %d ms at the shortest (the wait is %d ms)\n", playedFor,
                shortestWaitMs, kWaitMs);
    EXPECT_TRUE(playedFor >= 3 || ended) << "the game stopped at the offline chair";
    EXPECT_GE(playedFor, 1);
    EXPECT_GE(shortestWaitMs, kWaitMs / 2) << "played before the others had their time";
}
