// Whole games of the test server's table, in process: bots in every chair or beside players
// driven by the test, with every pushed body checked on its way out.
#include "rules/Cards.h"
#include "tools/server/ServerBot.h"
#include "tools/server/ServerTable.h"
#include "tests/TestPlayer.h"

#include "rules/protocol/GameNotifications.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// CRecordingSink expects this number in each push, so a table that reports to it must be built
// with it.
constexpr int kTable = 4;

// One call to the sink, with its own copy of the body so that it can be read after the call has
// returned. lookers tells a push to the chair's lookers from one to its player.
struct Push {
    int chair;
    bool lookers;
    uint32_t id;
    std::vector<uint8_t> data;

    // Copies no more than the body holds: a short body leaves the remaining fields zero and a long
    // one is cut. A wrong length therefore goes unnoticed here and has to be checked apart.
    template <typename T>
    T As() const
    {
        T value = {};
        std::memcpy(&value, data.data(), std::min(data.size(), sizeof value));
        return value;
    }
};

// Records every push and checks that its body is as long as its fields and names chairs and
// counts inside the table.
class CRecordingSink : public ITableSink {
public:
    void ToPlayer(int table, int chair, uint32_t id, const void* data, uint32_t length) override
    {
        Record(table, chair, false, id, data, length);
    }
    // The set of user ids is not recorded, so a test cannot tell from a push which lookers it
    // named.
    void ToLookers(int table, int chair, uint32_t id, const void* data, uint32_t length,
                   const std::set<int>*) override
    {
        Record(table, chair, true, id, data, length);
    }

    // The pushes of one id to one chair's player.
    std::vector<Push> To(int chair, uint32_t id) const
    {
        // Returns copies in the order the pushes arrived. Pushes made later do not show up in a
        // list already taken, so tests call this again after each step.
        std::vector<Push> found;
        for (const Push& push : pushes)
            if (!push.lookers && push.chair == chair && push.id == id) found.push_back(push);
        return found;
    }

    // Pushes to players and lookers share this one list, which keeps their overall order. A test
    // may clear it to count from a certain point.
    std::vector<Push> pushes;

private:
    // Runs inside the table's call to the sink, so a bad body fails at the moment it is sent. A
    // failed ASSERT returns from here before the push is stored, while a failed EXPECT still lets
    // it be recorded.
    void Record(int table, int chair, bool lookers, uint32_t id, const void* data, uint32_t length)
    {
        EXPECT_EQ(table, kTable);
        EXPECT_TRUE(chair >= 0 && chair < 3) << chair;
        const auto* bytes = static_cast<const uint8_t*>(data);
        Push push{chair, lookers, id, std::vector<uint8_t>(bytes, bytes + length)};
        switch (id) {
        case NTF_CARDS_THROWN: {
            // The length comes first because As would fill a short body with zeros, and zero
            // passes for a valid chair.
            ASSERT_EQ(length, sizeof(ThrowNotice));
            const auto notice = push.As<ThrowNotice>();
            EXPECT_TRUE(notice.Chair >= 0 && notice.Chair < 3);
            EXPECT_TRUE(notice.NextChair >= 0 && notice.NextChair < 3);
            EXPECT_TRUE(notice.CardCount >= 1 && notice.CardCount <= NOTICE_MAX_CARDS);
            EXPECT_NE(notice.Type, 0u);
            break;
        }
        case NTF_PASSED: {
            ASSERT_EQ(length, sizeof(PassNotice));
            const auto notice = push.As<PassNotice>();
            EXPECT_TRUE(notice.Chair >= 0 && notice.Chair < 3 && notice.NextChair >= 0 && notice.NextChair < 3);
            break;
        }
        case NTF_GAME_START:
            EXPECT_EQ(length, sizeof(GameStartRecord));
            break;
        case NTF_GAME_END:
            EXPECT_EQ(length, sizeof(GameResultRecord));
            break;
        case REQ_START_GAME:
            EXPECT_EQ(length, sizeof(SeatAddressBody));
            break;
        case REQ_GIVE_UP_JOKERS: {
            ASSERT_EQ(length, sizeof(GiveUpJokersBody));
            const auto body = push.As<GiveUpJokersBody>();
            EXPECT_TRUE(body.Seat.Chair >= 0 && body.Seat.Chair < 3 && body.NextChair >= 0 && body.NextChair < 3);
            break;
        }
        case NTF_PLAYER_OFFLINE:
            EXPECT_EQ(length, sizeof(PlayerOfflineNotice));
            break;
        case NTF_LOOKON_CARDS:
            ASSERT_EQ(length, sizeof(LookOnCardsNotice));
            EXPECT_LE(push.As<LookOnCardsNotice>().CardCount, uint32_t(NOTICE_MAX_CARDS));
            break;
        // Pushes with other ids are recorded without a check of their body.
        default:
            break;
        }
        // Moved as the last step, since the checks above still read the push.
        pushes.push_back(std::move(push));
    }
};

// Lets the bots play until the table has ended games games (or gives up after a bound).
void RunBots(CServerTable& table, int games)
{
    // games is the table's total, not a number of further games: after one finished game, 2 plays
    // one more. Callers check GetGamesPlayed afterwards, as running out of steps is not reported
    // here.
    for (int steps = 0; steps < 20000 && table.GetGamesPlayed() < games; ++steps) table.Tick();
}

}  // namespace

// Plays 30 seeds with three games each, 90 in all. The sink checks the bodies while the games run,
// and the test checks the results and the deals.
TEST(ServerTable, ThreeBotsPlayWholeGamesThatEndWithResultAndSettlement)
{
    LARGE_INTEGER frequency, start, end;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    int games = 0;
    for (uint32_t seed = 1; seed <= 30; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        CRecordingSink sink;
        CServerTable table(kTable, seed, sink, 0);
        // The answer is the number of bots added. With bots in all three chairs the first game
        // starts at once, without a call to Start.
        ASSERT_EQ(table.AddBots(3, false), 3);
        ASSERT_TRUE(table.IsPlaying());
        for (int game = 1; game <= 3; ++game) {
            RunBots(table, game);
            ASSERT_EQ(table.GetGamesPlayed(), game) << "the game does not end";
            // Read before the next RunBots, which stops as soon as the count rises, so this is the
            // result of the game just ended.
            const GameResultRecord& result = table.GetLastResult();
            EXPECT_TRUE(result.EndFlags & GE_OVER);
            EXPECT_TRUE(result.EndFlags & (GE_SINGLE | GE_DOUBLE));
            // What one chair wins the others lose: the changes sum to zero. Three zeros would pass
            // too, hence the check below that the banker's silver did change.
            EXPECT_EQ(result.SilverChanges[0] + result.SilverChanges[1] + result.SilverChanges[2], 0);
            EXPECT_EQ(result.ScoreChanges[0] + result.ScoreChanges[1] + result.ScoreChanges[2], 0);
            EXPECT_NE(result.SilverChanges[result.Banker], 0) << "every game is settled";
            ++games;
        }
        for (int chair = 0; chair < 3; ++chair) {
            // Each chair got its own hand of 36 at every start, the bottom cards only as banker.
            const auto starts = sink.To(chair, NTF_GAME_START);
            // A further deal may follow the third game, so more than three starts are allowed,
            // while the game ends must be exactly three.
            ASSERT_GE(starts.size(), 3u);
            for (const Push& push : starts) {
                const auto record = push.As<GameStartRecord>();
                EXPECT_EQ(CountCardsInList(record.OwnHand, RECORD_HAND_SLOTS), 36);
                EXPECT_EQ(CountCardsInList(record.SecondHand, RECORD_HAND_SLOTS), 0);
                // Side 0 marks the banker, the one chair whose record shows the three bottom
                // cards; the other two must find none there.
                const bool banker = record.Sides[chair] == 0;
                EXPECT_EQ(CountCardsInList(record.BottomCards, RECORD_BOTTOM_CARDS), banker ? 3 : 0);
            }
            EXPECT_EQ(sink.To(chair, NTF_GAME_END).size(), 3u);
        }
    }
    QueryPerformanceCounter(&end);
    // The time is printed and not tested. It includes the recording and checking of the pushes,
    // and the cast to double keeps the fraction of a second.
    const double seconds = static_cast<double>(end.QuadPart - start.QuadPart) / frequency.QuadPart;
    std::printf("%d three-bot games, %.2f ms per game\n", games, 1000.0 * seconds / games);
    EXPECT_EQ(games, 90);
}

TEST(ServerTable, TheSameSeedDealsTheSameHands)
{
    std::vector<uint8_t> first[2];
    for (auto& deal : first) {
        CRecordingSink sink;
        CServerTable table(kTable, 77, sink, 0);
        table.AddBots(3, false);
        // at(0) throws if no deal was pushed, so a missing deal fails the test instead of reading
        // past the list. The whole record is compared byte by byte, not just the hand.
        deal = sink.To(0, NTF_GAME_START).at(0).data;
    }
    EXPECT_EQ(first[0], first[1]);
    CRecordingSink sink;
    CServerTable other(kTable, 78, sink, 0);
    other.AddBots(3, false);
    EXPECT_NE(sink.To(0, NTF_GAME_START).at(0).data, first[0]);
}

// Players driven by the test at chairs 0 (and 1) beside bots.
class PlayerTable : public ::testing::Test {
protected:
    // The player at chair n has the user id kUser + n; Seat and Play both rely on this.
    static constexpr int kUser = 5001;
    // Declared before m_table, which is constructed with it: members are built in this order and
    // destroyed in reverse, so the sink outlives the table.
    CRecordingSink m_sink;
    CServerTable m_table{kTable, 5, m_sink, 0};

    // Players sit down first and bots fill the rest, so Seat(2) adds one bot. The game begins once
    // the last player has pressed Start; bots need no press. A failed ASSERT leaves this helper
    // but not the test that called it.
    void Seat(int players)
    {
        for (int chair = 0; chair < players; ++chair) ASSERT_TRUE(m_table.Seat(chair, kUser + chair));
        ASSERT_EQ(m_table.AddBots(3, false), 3 - players);
        ASSERT_FALSE(m_table.IsPlaying());
        for (int chair = 0; chair < players; ++chair) m_table.Start(chair, SeatAddressBody{});
        ASSERT_TRUE(m_table.IsPlaying());
    }

    // A snapshot of the table as the chair sees it. It does not follow the game, so it is taken
    // anew after each action.
    GameInfoRecord Info(int chair = 0) const
    {
        GameInfoRecord record;
        m_table.GetInfo(chair, false, record);
        return record;
    }

    // One turn of the test player at chair; answers the move.
    TestMove Play(int chair)
    {
        // Lets ChooseTestMove pick a move from a fresh snapshot and carries it out. To be called
        // when it is the chair's turn: a NextChair of -1 means the table refused, so an accepted
        // throw or pass must answer 0 or more.
        CardId cards[THROW_SLOTS];
        const TestMove move = ChooseTestMove(Info(chair), cards, THROW_SLOTS);
        switch (move) {
        case TestMove::kThrow:
            EXPECT_GE(m_table.Throw(chair, cards, CT_SINGLE).NextChair, 0);
            break;
        case TestMove::kPass:
            EXPECT_GE(m_table.Pass(chair).NextChair, 0);
            break;
        case TestMove::kGiveUp:
            m_table.GiveUpJokers(chair, GiveUpJokersBody{{kUser + chair, 3, kTable, chair}, 0});
            break;
        }
        return move;
    }

    size_t CountPushes(int to, uint32_t id, int actor) const
    {
        size_t n = 0;
        // Throw and pass notices both name the acting chair at +4.
        for (const Push& push : m_sink.To(to, id)) n += push.As<PassNotice>().Chair == actor ? 1 : 0;
        return n;
    }
};

TEST_F(PlayerTable, APlayersOwnActionsAreAnsweredAndNotifiedToTheOthersOnly)
{
    Seat(1);
    // The relayed start went to the bots' chairs, not back to the player.
    EXPECT_TRUE(m_sink.To(0, REQ_START_GAME).empty() ||
                m_sink.To(0, REQ_START_GAME).back().As<SeatAddressBody>().seat.chairNo != 0);
    // Chair 1 holds a bot, yet it receives the player's Start with the player's user id in it.
    EXPECT_EQ(m_sink.To(1, REQ_START_GAME).back().As<SeatAddressBody>().seat.userId, kUser);
    int throws = 0, passes = 0, refusals = 0;
    // Each step is either one tick for the bots or one move of the player, until the first game
    // ends or the bound is reached.
    for (int steps = 0; steps < 20000 && m_table.GetGamesPlayed() == 0; ++steps) {
        const GameInfoRecord info = Info();
        if (info.CurrentChair != 0) {
            EXPECT_EQ(m_table.Pass(0).NextChair, -1) << "not the player's turn";
            m_table.Tick();
            continue;
        }
        // Done once, at the player's first free lead, which is a turn without TS_MUST_BEAT. Here a
        // pass is refused for its own sake and not because it is out of turn.
        if (refusals == 0 && !(info.Status & TS_MUST_BEAT)) {
            // Passing at a free lead, and a card of someone else's hand, are refused.
            EXPECT_EQ(m_table.Pass(0).NextChair, -1);
            CardId foreign[THROW_SLOTS];
            std::fill(foreign, foreign + THROW_SLOTS, NO_CARD);
            // Finds the lowest card id missing from the player's hand: a hand with 0, 1 and 3 but
            // not 2 gives 2. The other slots stay NO_CARD.
            for (CardId id = 0; foreign[0] == NO_CARD; ++id)
                if (std::find(info.OwnHand, info.OwnHand + HAND_SLOTS, id) == info.OwnHand + HAND_SLOTS) foreign[0] = id;
            EXPECT_EQ(m_table.Throw(0, foreign, CT_SINGLE).NextChair, -1);
            // A refused move must not use up the turn, otherwise the Play below would be out of
            // turn.
            EXPECT_EQ(Info().CurrentChair, 0);
            ++refusals;
        }
        const TestMove move = Play(0);
        // The comparison counts as 1 or 0. Giving up the jokers adds to neither counter, as it has
        // a push id of its own.
        throws += move == TestMove::kThrow;
        passes += move == TestMove::kPass;
    }
    ASSERT_EQ(m_table.GetGamesPlayed(), 1);
    EXPECT_GT(throws, 0);
    EXPECT_GT(passes, 0);
    // The player learns the outcome of its own move from the return value of Throw or Pass, so no
    // notice about chair 0 may come back to chair 0.
    EXPECT_EQ(CountPushes(0, NTF_CARDS_THROWN, 0), 0u);
    EXPECT_EQ(CountPushes(0, NTF_PASSED, 0), 0u);
    for (int other : {1, 2}) {
        // Each of the other chairs gets exactly one notice for each move; a lost or doubled push
        // makes the counts differ.
        EXPECT_EQ(CountPushes(other, NTF_CARDS_THROWN, 0), size_t(throws));
        EXPECT_EQ(CountPushes(other, NTF_PASSED, 0), size_t(passes));
    }
    // The player saw the bots' plays.
    EXPECT_GT(CountPushes(0, NTF_CARDS_THROWN, 1) + CountPushes(0, NTF_CARDS_THROWN, 2), 0u);
    EXPECT_EQ(m_sink.To(0, NTF_GAME_END).size(), 1u);
}

TEST_F(PlayerTable, AnAbsentChairIsPlayedForOnceAndComesBack)
{
    Seat(2);
    // The chair to move right after the deal. It may be any of the three, so the ActFor call below
    // picks a different chair as the one that asks: 1 for chair 0, otherwise 0.
    const int banker = Info().CurrentChair;
    // A chair online and in time is not played for.
    m_table.ActFor(banker == 0 ? 1 : 0, banker, true);
    EXPECT_EQ(Info().CurrentChair, banker);

    // Unlike Leave, a disconnect keeps the game running and the chair reserved. Chair 0 is told
    // once and the dropped chair gets no notice about itself.
    m_table.Disconnect(1);
    ASSERT_TRUE(m_table.IsPlaying());
    EXPECT_EQ(m_sink.To(0, NTF_PLAYER_OFFLINE).size(), 1u);
    EXPECT_TRUE(m_sink.To(1, NTF_PLAYER_OFFLINE).empty());
    EXPECT_EQ(m_sink.To(0, NTF_PLAYER_OFFLINE)[0].As<PlayerOfflineNotice>().State, OFFLINE_DROPPED);

    int actedFor = 0;
    // Three plays for the absent chair are enough; the loop also stops if the game ends earlier.
    for (int steps = 0; steps < 20000 && actedFor < 3 && m_table.GetGamesPlayed() == 0; ++steps) {
        const GameInfoRecord info = Info();
        if (info.CurrentChair == 0) {
            Play(0);
        } else if (info.CurrentChair == 1) {
            // A play made for the chair can be a throw, a pass or giving up the jokers, each with
            // its own push id. The sum of all three grows by one whichever it is.
            const size_t before = m_sink.To(0, NTF_CARDS_THROWN).size() + m_sink.To(0, NTF_PASSED).size() +
                                  m_sink.To(0, REQ_GIVE_UP_JOKERS).size();
            // Taken once before acting and used for both calls, so the second one is a true repeat
            // of the first. If the table played again for it, the sum would grow by two.
            const bool lead = !(info.Status & TS_MUST_BEAT);
            m_table.ActFor(0, 1, !lead);  // the wrong kind for the turn is ignored
            EXPECT_EQ(Info().CurrentChair, 1);
            m_table.ActFor(0, 1, lead);
            m_table.ActFor(0, 1, lead);  // a duplicate
            const size_t after = m_sink.To(0, NTF_CARDS_THROWN).size() + m_sink.To(0, NTF_PASSED).size() +
                                 m_sink.To(0, REQ_GIVE_UP_JOKERS).size();
            EXPECT_EQ(after, before + 1);
            ++actedFor;
        } else {
            m_table.Tick();
        }
    }
    EXPECT_GT(actedFor, 0);
    // The same user id takes the chair back during the absence. This sends the second offline
    // notice, now with OFFLINE_BACK, whereas a different user id is refused.
    ASSERT_TRUE(m_table.Seat(1, kUser + 1));
    const auto back = m_sink.To(0, NTF_PLAYER_OFFLINE);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[1].As<PlayerOfflineNotice>().State, OFFLINE_BACK);
    EXPECT_EQ(back[1].As<PlayerOfflineNotice>().Seat.Chair, 1);
    EXPECT_FALSE(m_table.Seat(1, kUser + 7)) << "the chair is still the player's";
}

TEST_F(PlayerTable, LeavingDuringAGameAbortsItForTheOthers)
{
    Seat(2);
    // Leaving gives up the chair and ends the game at once. The two chairs that remain are told
    // who left, the leaver is not, and the broken-off game does not count as played.
    m_table.Leave(1);
    EXPECT_FALSE(m_table.IsPlaying());
    EXPECT_FALSE(m_table.IsTaken(1));
    ASSERT_EQ(m_sink.To(0, NTF_GAME_ABORTED).size(), 1u);
    EXPECT_EQ(m_sink.To(0, NTF_GAME_ABORTED)[0].As<GameAbortedNotice>().Chair, 1);
    EXPECT_EQ(m_sink.To(2, NTF_GAME_ABORTED).size(), 1u);
    EXPECT_TRUE(m_sink.To(1, NTF_GAME_ABORTED).empty());
    EXPECT_EQ(m_table.GetGamesPlayed(), 0);
    // A new player takes the chair and the next game starts when everyone pressed Start.
    ASSERT_TRUE(m_table.Seat(1, kUser + 9));
    // One press is not enough: the Start that chair 0 gave for the aborted game no longer counts,
    // so it has to press again.
    m_table.Start(1, SeatAddressBody{});
    EXPECT_FALSE(m_table.IsPlaying());
    m_table.Start(0, SeatAddressBody{});
    EXPECT_TRUE(m_table.IsPlaying());
}

TEST_F(PlayerTable, LookersSeeTheHandOnlyWithPermission)
{
    Seat(1);
    // Drops the pushes of the deal, so that the counts below start from zero.
    m_sink.pushes.clear();
    m_table.SendLookOnCards(0);
    EXPECT_TRUE(m_sink.pushes.empty());
    m_table.SetLookPermission(0, 8100, true);
    EXPECT_TRUE(m_table.IsLookAllowed(0, 8100));
    m_table.SendLookOnCards(0);
    // One push in total: granting the permission sends nothing by itself, the cards go out with
    // SendLookOnCards.
    ASSERT_EQ(m_sink.pushes.size(), 1u);
    EXPECT_TRUE(m_sink.pushes[0].lookers);
    const auto cards = m_sink.pushes[0].As<LookOnCardsNotice>();
    EXPECT_EQ(cards.Chair, 0);
    EXPECT_EQ(cards.CardCount, 36u);
    // Permission is held per chair and user id, and the same call with false takes it back.
    m_table.SetLookPermission(0, 8100, false);
    EXPECT_FALSE(m_table.IsLookAllowed(0, 8100));
}

// A play limit ends each game after that many plays with a settled result, and the next game
// counts its plays afresh.
TEST(ServerTable, APlayLimitEndsEachGameSettledAsItStands)
{
    for (const int limit : {1, 7}) {
        SCOPED_TRACE("limit " + std::to_string(limit));
        CRecordingSink sink;
        CServerTable table(kTable, 5, sink, 0, limit);
        ASSERT_EQ(table.AddBots(3, false), 3);
        // Two games, because a count of plays carried over from the first would cut the second one
        // short.
        for (int game = 1; game <= 2; ++game) {
            RunBots(table, game);
            ASSERT_EQ(table.GetGamesPlayed(), game) << "the game does not end";
            const GameResultRecord& result = table.GetLastResult();
            EXPECT_EQ(result.ScoreChanges[0] + result.ScoreChanges[1] + result.ScoreChanges[2], 0);
            int left = 0;
            for (const auto& hand : result.Hands) left += CountCardsInList(hand, RECORD_HAND_SLOTS);
            // 72 is two of the three dealt hands of 36. So few plays cannot empty the hands that
            // far, so a lower number means the game was played on.
            EXPECT_GT(left, 2 * 36) << "the game went on past its limit";
        }
        const size_t plays = sink.To(0, NTF_CARDS_THROWN).size() + sink.To(0, NTF_PASSED).size() +
                             sink.To(0, REQ_GIVE_UP_JOKERS).size();
        // Chair 0 has a bot, and its list holds the plays of all chairs, its own included. With
        // limit 7 the two games must come to 14 pushes.
        EXPECT_EQ(plays, size_t(2 * limit));
    }
}
