// The game's requests at the test server process: three players and a looker-on over the wire,
// what each of them receives, and what a player never gets back of its own.
#include "TestClient.h"

#include "rules/protocol/GameNotifications.h"
#include "rules/protocol/GameRequests.h"
#include "rules/Cards.h"
#include "rules/protocol/GameNotices.h"
#include "tests/TestKey.h"
#include "tools/server/TestGameServer.h"
#include "tools/server/ServerProcess.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr int kTable = 4;
constexpr int kLooker = 3;  // index of the looker-on, who watches chair 1
// Players are users 6000 to 6002 in chairs 0 to 2, so a player's client index, chair and id offset
// agree. The looker-on is user 6003 but names chair 1.
constexpr int kUserBase = 6000;

// Every test gets its own server process and four clients entered at one table. Posts have no
// reply, so a test first syncs the sender, which proves that the server has handled the post, and
// only then collects what the others received. Collecting the others first could miss a push still
// to come.
class GameRelayTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The fixed seed is passed to each server, and the hooks are needed by the bot test.
        ASSERT_TRUE(m_server.Start(kTestMessageKeyHex, "--test-hooks --seed 3"));
        for (int i = 0; i < 4; ++i) {
            m_clients[i] = std::make_unique<CTestClient>();
            ASSERT_TRUE(m_clients[i]->Connect(m_server.GetPort()));
            WireMessage reply;
            EnterAs(i, reply);
            ASSERT_EQ(reply.id, RC_ENTERED_USER_LIST);
        }
    }

    // The asserts in here only leave this function, so callers check reply.id themselves.
    void EnterAs(int i, WireMessage& reply)
    {
        EnterGameRecord record = {};
        record.userId = kUserBase + i;
        record.tableNo = kTable;
        record.chairNo = i == kLooker ? 1 : i;
        record.isLookerOn = i == kLooker ? 1 : 0;
        record.user.userId = record.userId;
        ASSERT_TRUE(m_clients[i]->Request(REQ_ENTER_GAME, &record, sizeof record, reply));
    }

    // An awaited request behind what the client sent: the server has handled it all, and what
    // it pushed to this client is in the client's queue.
    void Sync(int i)
    {
        WireMessage reply;
        EXPECT_TRUE(m_clients[i]->Request(REQ_CHECK_VERSION, nullptr, 0, reply));
    }

    // Every push the client has received so far.
    std::vector<WireMessage> Collect(int i)
    {
        // Takes the pushes out of the queue, so a second call returns only newer ones. Keep the
        // result when several ids are to be checked in it.
        Sync(i);
        std::vector<WireMessage> pushes;
        WireMessage push;
        while (m_clients[i]->NextPush(push, 0)) pushes.push_back(push);
        return pushes;
    }

    static std::vector<WireMessage> Of(const std::vector<WireMessage>& pushes, uint32_t id)
    {
        std::vector<WireMessage> found;
        for (const WireMessage& push : pushes)
            if (push.id == id) found.push_back(push);
        return found;
    }

    template <typename T>
    static T As(const WireMessage& message)
    {
        // A message of the wrong size fails the test, but the copy is limited to the shorter
        // length, so nothing is read or written past either end and missing fields stay zero.
        T value = {};
        EXPECT_EQ(message.data.size(), sizeof value) << message.id;
        std::memcpy(&value, message.data.data(), std::min(message.data.size(), sizeof value));
        return value;
    }

    // Fits the three players only; the looker-on's user id does not follow from its chair.
    SeatAddressBody Seat(int chair) const { return SeatAddressBody{{kUserBase + chair, 0, kTable, chair}, {}}; }

    // Every player presses Start; the game starts with the third.
    void StartGame()
    {
        // Syncing after each post makes the server take the starts in chair order, although they
        // arrive on separate connections.
        for (int chair = 0; chair < 3; ++chair) {
            const SeatAddressBody body = Seat(chair);
            ASSERT_TRUE(m_clients[chair]->Post(REQ_START_GAME, &body, sizeof body));
            Sync(chair);
        }
    }

    // Declared before the clients, so it is destroyed after them and the connections close while
    // the server still exists.
    CServerProcess m_server;
    // Held by pointer so that a test can drop a connection by replacing the client.
    std::unique_ptr<CTestClient> m_clients[4];
};

}  // namespace

TEST_F(GameRelayTest, StartsAreRelayedToTheOthersAndEachChairGetsItsOwnHand)
{
    const SeatAddressBody body = Seat(0);
    ASSERT_TRUE(m_clients[0]->Post(REQ_START_GAME, &body, sizeof body));
    // Also serves as the sync for chair 0, so the relays are already queued for the other clients
    // below.
    EXPECT_TRUE(Of(Collect(0), REQ_START_GAME).empty()) << "never echoed";
    for (int i : {1, 2, kLooker}) {
        const auto relayed = Of(Collect(i), REQ_START_GAME);
        ASSERT_EQ(relayed.size(), 1u) << i;
        EXPECT_EQ(As<SeatAddressBody>(relayed[0]).seat.userId, kUserBase);
        EXPECT_EQ(As<SeatAddressBody>(relayed[0]).seat.chairNo, 0);
    }
    // The third start sets the game going, so NTF_GAME_START is expected from everyone's next
    // collection.
    for (int chair : {1, 2}) {
        const SeatAddressBody other = Seat(chair);
        ASSERT_TRUE(m_clients[chair]->Post(REQ_START_GAME, &other, sizeof other));
        Sync(chair);
    }
    int bankers = 0;
    for (int i = 0; i < 4; ++i) {
        const auto pushes = Collect(i);
        const auto starts = Of(pushes, NTF_GAME_START);
        ASSERT_EQ(starts.size(), 1u) << i;
        const auto start = As<GameStartRecord>(starts[0]);
        // Side 0 marks the banker. The looker-on is ruled out first, since its index 3 is not a
        // chair.
        const bool banker = i != kLooker && start.Sides[i] == 0;
        bankers += banker;
        EXPECT_EQ(CountCardsInList(start.OwnHand, RECORD_HAND_SLOTS), i == kLooker ? 0 : 36) << i;
        // The bottom cards are shown to the banker alone; the other players and the looker-on get
        // none.
        EXPECT_EQ(CountCardsInList(start.BottomCards, RECORD_BOTTOM_CARDS), banker ? 3 : 0) << i;
        for (const WireMessage& relayed : Of(pushes, REQ_START_GAME))
            EXPECT_NE(As<SeatAddressBody>(relayed).seat.chairNo, i) << "never echoed";
    }
    EXPECT_EQ(bankers, 1);

    // The table state: the own hand for a player, none for the looker-on.
    WireMessage reply;
    // Both askers send chair 0's seat, so the difference between the two replies comes from the
    // connection: 36 cards for the player, none for the looker-on.
    ASSERT_TRUE(m_clients[1]->Request(REQ_GET_TABLE_STATE, &body, sizeof body, reply));
    ASSERT_EQ(reply.data.size(), sizeof(GameInfoRecord));
    EXPECT_EQ(As<GameInfoRecord>(reply).HandCounts[1], 36);
    EXPECT_EQ(CountCardsInList(As<GameInfoRecord>(reply).OwnHand, RECORD_HAND_SLOTS), 36);
    ASSERT_TRUE(m_clients[kLooker]->Request(REQ_GET_TABLE_STATE, &body, sizeof body, reply));
    EXPECT_EQ(CountCardsInList(As<GameInfoRecord>(reply).OwnHand, RECORD_HAND_SLOTS), 0);
}

TEST_F(GameRelayTest, ThrowsAndPassesAreJudgedAnsweredAndNotifiedToTheOthers)
{
    StartGame();
    WireMessage reply;
    const SeatAddressBody seat = Seat(0);
    ASSERT_TRUE(m_clients[0]->Request(REQ_GET_TABLE_STATE, &seat, sizeof seat, reply));
    const int banker = As<GameInfoRecord>(reply).CurrentChair;
    ASSERT_TRUE(banker >= 0 && banker < 3);
    // Asked again on the banker's own connection, because OwnHand is filled for the one who asks
    // and the throw needs a card the banker holds.
    ASSERT_TRUE(m_clients[banker]->Request(REQ_GET_TABLE_STATE, &seat, sizeof seat, reply));
    const auto info = As<GameInfoRecord>(reply);

    ThrowRequest request = {};
    // The casts are needed because braces do not allow a non-constant int to narrow to an unsigned
    // field.
    request.Head = {uint32_t(kUserBase + banker), 0, kTable, banker, 0, kTable, banker, uint32_t(kUserBase + banker), {}};
    request.Type = CT_SINGLE;
    request.CardCount = 1;
    // A throw that names another chair is refused; so is one shorter than its head.
    request.Head.Chair = (banker + 1) % 3;
    ASSERT_TRUE(m_clients[banker]->Request(REQ_THROW_CARDS, &request, ThrowRequestSize(1), reply));
    // A refused throw still gets a ThrowReply, with -1 as the next chair, while a body that is too
    // short gets an error id instead.
    EXPECT_EQ(As<ThrowReply>(reply).NextChair, -1);
    ASSERT_TRUE(m_clients[banker]->Request(REQ_THROW_CARDS, &request, 50, reply));
    EXPECT_EQ(reply.id, RC_INVALID_PARAM);
    request.Head.Chair = banker;
    // Takes the first id from 0 to 103 and passes over all other slots.
    for (int32_t id : info.OwnHand) {
        if (id >= 0 && id < 104) {
            request.Cards[0] = id;
            break;
        }
    }
    // A count beyond the bytes sent reads only the cards that came: the one card, a single.
    request.CardCount = 40;
    ASSERT_TRUE(m_clients[banker]->Request(REQ_THROW_CARDS, &request, ThrowRequestSize(1), reply));
    ASSERT_EQ(reply.id, RC_OK);
    const auto thrown = As<ThrowReply>(reply);
    // The turn moves to the chair one lower, wrapping round: from 0 to 2, from 2 to 1, from 1 to
    // 0.
    const int next = (banker + 2) % 3;
    EXPECT_EQ(thrown.NextChair, next);
    EXPECT_EQ(thrown.NewRound, 0u);
    // The thrower learns the outcome from its reply and gets no notice.
    EXPECT_TRUE(Of(Collect(banker), NTF_CARDS_THROWN).empty());
    for (int i = 0; i < 4; ++i) {
        if (i == banker) continue;
        const auto notices = Of(Collect(i), NTF_CARDS_THROWN);
        ASSERT_EQ(notices.size(), 1u) << i;
        const auto notice = As<ThrowNotice>(notices[0]);
        EXPECT_EQ(notice.Chair, banker);
        EXPECT_EQ(notice.NextChair, next);
        // One card of the 36 is gone.
        EXPECT_EQ(notice.CardsLeft, 35);
        EXPECT_EQ(notice.CardCount, 1u);
        EXPECT_EQ(notice.Cards[0], request.Cards[0]);
        EXPECT_EQ(notice.Cards[1], NO_CARD);
    }

    // The next chair passes; the one after it may not pass for it.
    PassRequest pass = {};
    pass.Head = {uint32_t(kUserBase + next), 0, kTable, next, 0, kTable, next, uint32_t(kUserBase + next), {}};
    // The same record is sent twice. On the banker's connection it names a foreign chair and is
    // refused; on the chair's own connection it is accepted.
    ASSERT_TRUE(m_clients[banker]->Request(REQ_PASS, &pass, sizeof pass, reply));
    EXPECT_EQ(As<PassReply>(reply).NextChair, -1);
    ASSERT_TRUE(m_clients[next]->Request(REQ_PASS, &pass, sizeof pass, reply));
    EXPECT_EQ(As<PassReply>(reply).NextChair, (next + 2) % 3);
    EXPECT_TRUE(Of(Collect(next), NTF_PASSED).empty());
    const auto passed = Of(Collect(banker), NTF_PASSED);
    ASSERT_EQ(passed.size(), 1u);
    EXPECT_EQ(As<PassNotice>(passed[0]).Chair, next);
}

TEST_F(GameRelayTest, LeaveVotesAndLookPermissionsReachTheOthers)
{
    StartGame();
    ExitRequestBody exit = {{kUserBase, 0, kTable, 0}, {}};
    // The size includes the closing null, which EXPECT_STREQ relies on later.
    std::memcpy(exit.Reason, "有事", sizeof "有事");
    ASSERT_TRUE(m_clients[0]->Post(REQ_EXIT_REQUEST, &exit, sizeof exit));
    EXPECT_TRUE(Of(Collect(0), REQ_EXIT_REQUEST).empty());
    for (int i : {1, 2, kLooker}) {
        const auto relayed = Of(Collect(i), REQ_EXIT_REQUEST);
        ASSERT_EQ(relayed.size(), 1u) << i;
        EXPECT_EQ(As<ExitRequestBody>(relayed[0]).Seat.UserId, kUserBase);
        EXPECT_STREQ(As<ExitRequestBody>(relayed[0]).Reason, "有事");
    }
    ExitAnswerBody answer = {{kUserBase + 2, 0, kTable, 2}, kUserBase, 1, {}};
    ASSERT_TRUE(m_clients[2]->Post(REQ_EXIT_ANSWER, &answer, sizeof answer));
    EXPECT_TRUE(Of(Collect(2), REQ_EXIT_ANSWER).empty());
    // Chair 2 was collected just before, so its answer has been handled by now.
    const auto answers = Of(Collect(0), REQ_EXIT_ANSWER);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(As<ExitAnswerBody>(answers[0]).RequesterUserId, kUserBase);
    EXPECT_EQ(As<ExitAnswerBody>(answers[0]).Agree, 1u);

    // The looker-on asks the watched player, who allows it: the hand follows.
    const SeatAddressBody ask = {{kUserBase + kLooker, 0, kTable, 1}, {}};
    ASSERT_TRUE(m_clients[kLooker]->Post(REQ_LOOK_ASK, &ask, sizeof ask));
    // The result is dropped on purpose: the call waits until the server has handled the question,
    // and it empties the queue so that the later collection starts fresh.
    Collect(kLooker);
    EXPECT_TRUE(Of(Collect(0), REQ_LOOK_ASK).empty());
    const auto asks = Of(Collect(1), REQ_LOOK_ASK);
    ASSERT_EQ(asks.size(), 1u);
    EXPECT_EQ(As<SeatAddressBody>(asks[0]).seat.userId, kUserBase + kLooker);
    LookPermissionBody permission = {{kUserBase + 1, 0, kTable, 1}, kUserBase + kLooker, 1, {}};
    ASSERT_TRUE(m_clients[1]->Post(REQ_LOOK_PERMISSION, &permission, sizeof permission));
    // The permission goes out under a notification id of its own, and not to the player who gave
    // it.
    EXPECT_TRUE(Of(Collect(1), NTF_LOOK_PERMISSION).empty());
    // The permission and the hand arrive together, so both are looked up in one collection.
    const auto pushes = Collect(kLooker);
    ASSERT_EQ(Of(pushes, NTF_LOOK_PERMISSION).size(), 1u);
    EXPECT_EQ(As<LookPermissionBody>(Of(pushes, NTF_LOOK_PERMISSION)[0]).LookerUserId, kUserBase + kLooker);
    const auto hands = Of(pushes, NTF_LOOKON_CARDS);
    ASSERT_EQ(hands.size(), 1u);
    EXPECT_EQ(As<LookOnCardsNotice>(hands[0]).Chair, 1);
    EXPECT_EQ(As<LookOnCardsNotice>(hands[0]).CardCount, 36u);
    EXPECT_TRUE(Of(Collect(0), NTF_LOOKON_CARDS).empty());
}

TEST_F(GameRelayTest, APlayerDropsComesBackAndLeavingAbortsTheGame)
{
    StartGame();
    // Destroying the old client closes its connection; the new one stays unconnected until further
    // down.
    m_clients[2] = std::make_unique<CTestClient>();  // the connection goes away
    for (int i : {0, 1}) {
        WireMessage push;
        // The drop is noticed on another connection, so a sync cannot tell when it has been
        // handled. The loop waits for the notice and discards the pushes queued before it, such as
        // the game start.
        do {
            ASSERT_TRUE(m_clients[i]->NextPush(push, 5000)) << i;
        } while (push.id != NTF_PLAYER_OFFLINE);
        EXPECT_EQ(As<PlayerOfflineNotice>(push).Seat.Chair, 2);
        EXPECT_EQ(As<PlayerOfflineNotice>(push).State, OFFLINE_DROPPED);
        EXPECT_TRUE(Of(Collect(i), NTF_PLAYER_LEFT).empty()) << "the chair stays the player's";
    }
    ASSERT_TRUE(m_clients[2]->Connect(m_server.GetPort()));
    WireMessage reply;
    // The same user id and chair as before bring the player back into the running game.
    EnterAs(2, reply);
    ASSERT_EQ(reply.id, RC_ENTERED_USER_LIST);
    // The user list is followed by the running game's table state with the own hand.
    const size_t list = USER_LIST_RECORDS_OFFSET + 3 * sizeof(WireUserRecord);
    ASSERT_EQ(reply.data.size(), list + sizeof(GameInfoRecord));
    GameInfoRecord state;
    // Copied out because the state begins behind the user records, where its alignment is not
    // assured.
    std::memcpy(&state, reply.data.data() + list, sizeof state);
    EXPECT_EQ(CountCardsInList(state.OwnHand, RECORD_HAND_SLOTS), 36);
    // Client 0's queue was emptied after the drop, so the only offline notice left is the one for
    // the return.
    const auto back = Of(Collect(0), NTF_PLAYER_OFFLINE);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(As<PlayerOfflineNotice>(back[0]).State, OFFLINE_BACK);

    LeaveRequestBody leave = {};
    leave.targetUserId = kUserBase + 1;
    leave.tableNo = kTable;
    leave.targetChair = 1;
    ASSERT_TRUE(m_clients[1]->Post(REQ_LEAVE_TABLE, &leave, sizeof leave));
    // Syncs the leaver before the others are asked for the abort notice.
    Collect(1);
    for (int i : {0, 2}) {
        const auto aborted = Of(Collect(i), NTF_GAME_ABORTED);
        ASSERT_EQ(aborted.size(), 1u) << i;
        EXPECT_EQ(As<GameAbortedNotice>(aborted[0]).Chair, 1);
        EXPECT_EQ(As<GameAbortedNotice>(aborted[0]).Forced, 1u);
    }
    const SeatAddressBody seat = Seat(0);
    ASSERT_TRUE(m_clients[0]->Request(REQ_GET_TABLE_STATE, &seat, sizeof seat, reply));
    // Status is back to 0 once the game has been aborted.
    EXPECT_EQ(As<GameInfoRecord>(reply).Status, 0u);
}

TEST_F(GameRelayTest, TheTestHookSeatsBotsInFreeChairs)
{
    // No game is running here, so dropping the client frees chair 2.
    m_clients[2] = std::make_unique<CTestClient>();
    // Clears entries from the set-up, which would otherwise be counted with the bot's below.
    Collect(0);
    const uint32_t count = 3;
    WireMessage reply;
    ASSERT_TRUE(m_clients[0]->Request(REQ_TEST_BOTS, &count, sizeof count, reply));
    ASSERT_EQ(reply.id, RC_OK);
    // Three bots are asked for, but only one chair is free; the looker-on does not take one up.
    EXPECT_EQ(As<int32_t>(reply), 1);
    const auto entered = Of(Collect(0), NTF_PLAYER_ENTERED);
    ASSERT_EQ(entered.size(), 1u);
    EXPECT_EQ(As<WireUserRecord>(entered[0]).chairNo, 2);
}
