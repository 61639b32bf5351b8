#include "rules/LevelTables.h"
#include "tests/rules/TableEngineFixture.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <stdexcept>
#include <string>

TEST(TableStart, ChecksAndTheirCodesChangeNothingWhenRefused)
{
    struct Row {
        const char* what;
        int silver, score;
        int minSilver, minScore, maxScore, perPlayer;
        int code, chair;
    };
    // Each refused row breaks one limit: 500 silver against a minimum of 1000, a score of 100
    // under 200 or over 50, and no games allowed per player. All seats hold the same values, so
    // the chair named is the first one, 0. The last row meets every limit.
    const Row rows[] = {
        {"deposit", 500, 100, 1000, -100, 1000, 10, START_DEPOSIT_LOW, 0},
        {"score low", 5000, 100, 1000, 200, 1000, 10, START_SCORE_LOW, 0},
        {"score high", 5000, 100, 1000, -100, 50, 10, START_SCORE_HIGH, 0},
        {"player games", 5000, 100, 1000, -100, 1000, 0, START_PLAYER_LIMIT, 0},
        {"starts", 5000, 100, 1000, -100, 1000, 10, 1, -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        CTestTable table;
        table.SeatPlayers(row.silver, row.score, CHF_SILVER);
        GameStartParams params = OpenStart();
        params.MinSilver = row.minSilver;
        params.MinScore = row.minScore;
        params.MaxScore = row.maxScore;
        params.GamesPerPlayer = row.perPlayer;
        // A value no chair can have, so that a refusal which forgets to name the chair is noticed.
        int chair = 99;
        EXPECT_EQ(table.StartGame(chair, params), row.code);
        if (row.code == 1) {
            EXPECT_EQ(table.GetGameNumber(), 1);
            EXPECT_TRUE(table.IsGameRunning());
            EXPECT_EQ(table.GetPlayerAt(2)->GamesAtTable, 1);
            // The chair is not compared after a successful start, so the -1 in that row is never
            // used.
            continue;
        }
        EXPECT_EQ(chair, row.chair);
        // Nothing counted, stored or dealt.
        EXPECT_EQ(table.GetGameNumber(), 0);
        EXPECT_EQ(table.GetSilverUnit(), 0);
        EXPECT_EQ(table.GetBaseScore(), 0);
        EXPECT_EQ(table.GetStatus(), 0u);
        EXPECT_EQ(table.GetDeckCount(), 0);
        for (int c = 0; c < 3; ++c) EXPECT_EQ(table.GetPlayerAt(c)->GamesAtTable, 0);
    }
}

TEST(TableStart, EmptyChairAndTableLimit)
{
    CTestTable table;
    auto user = std::make_unique<CTableUser>();
    user->UserId = 7;
    // Only chair 0 is taken, so the first empty one, reported below, is chair 1.
    table.AddPlayer(std::move(user), 0);
    int chair = -1;
    EXPECT_EQ(table.StartGame(chair, OpenStart()), START_EMPTY_CHAIR);
    EXPECT_EQ(chair, 1);

    CTestTable full;
    full.SeatPlayers(1000, 100);
    GameStartParams params = OpenStart();
    params.GamesPerTable = 1;
    EXPECT_EQ(full.StartGame(chair, params), 1);
    // Ends the game but keeps the game count at 1, which is what makes the next start reach the
    // limit of one game. The refused start raises neither the table's count nor the player's.
    full.Reset(false);
    EXPECT_EQ(full.StartGame(chair, params), START_TABLE_LIMIT);
    EXPECT_EQ(full.GetGameNumber(), 1);
    EXPECT_EQ(full.GetPlayerAt(0)->GamesAtTable, 1);
}

TEST(TableStart, BankerStaysAndResetsKeepOrClearTheSequence)
{
    CTestTable table;
    table.SetRandomSeed(3);
    table.SeatPlayers(1000, 100);
    int chair = -1;
    ASSERT_EQ(table.StartGame(chair, OpenStart()), 1);
    const int banker = table.GetBanker();
    // Keeps the game number and the banker, so the next start continues the sequence and does not
    // choose a banker again. ResetGame below clears both.
    table.Reset(false);
    EXPECT_EQ(table.GetGameNumber(), 1);
    EXPECT_EQ(table.GetBanker(), banker);
    ASSERT_EQ(table.StartGame(chair, OpenStart()), 1);
    EXPECT_EQ(table.GetBanker(), banker);  // the banker of the first game keeps the role
    table.ResetGame();
    EXPECT_EQ(table.GetGameNumber(), 0);
    EXPECT_EQ(table.GetBanker(), 0);
}

TEST(TableStart, EveryGameGetsAnUnguessableId)
{
    // Two tables with one seed deal alike; their game ids must still differ.
    CTestTable first;
    CTestTable second;
    int chair = -1;
    for (CTestTable* table : {&first, &second}) {
        // Equal seeds lead to the same banker on both tables. The ids must therefore not come from
        // the seeded generator, or they would repeat as well.
        table->SetRandomSeed(3);
        table->SeatPlayers(1000, 100);
        EXPECT_STREQ(table->GetGameId(), "");
        ASSERT_EQ(table->StartGame(chair, OpenStart()), 1);
        const std::string id = table->GetGameId();
        EXPECT_EQ(id.size(), 30u);
        EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos) << id;
    }
    EXPECT_EQ(first.GetBanker(), second.GetBanker());
    EXPECT_STRNE(first.GetGameId(), second.GetGameId());
    // The next game has an id of its own.
    const std::string previous = first.GetGameId();
    first.Reset(false);
    ASSERT_EQ(first.StartGame(chair, OpenStart()), 1);
    EXPECT_NE(first.GetGameId(), previous);
}

TEST(TableStart, TheGameNeedsThreeChairs)
{
    TableModelParams params = CLIENT_TABLE_MODEL_PARAMS;
    // The constructor itself refuses the count, so no engine with another number of chairs can
    // come into being.
    params.ChairCount = 4;
    EXPECT_THROW(CZelkTableModel engine(params), std::invalid_argument);
}

TEST(TableStart, LevelIndexes)
{
    struct Row {
        int value, scale, level;
    };
    // Negative values count as level 0, and the level stops at 19 however large the value is. A
    // larger scale makes levels harder to reach: 100 is level 2 at scale 2, while 99 is already
    // level 3 at scale 1.
    const Row rows[] = {{-5, 1, 0}, {0, 1, 0},      {9, 1, 0},   {10, 1, 1},
                        {99, 1, 3}, {86640, 1, 19}, {1 << 30, 1, 19}, {100, 2, 2}};
    for (const Row& row : rows)
        EXPECT_EQ(GetLevelIndex(row.value, row.scale), row.level) << row.value << " " << row.scale;
    const int scores[] = {250, 40, 100};
    EXPECT_EQ(LookupLevelValue(scores, 3, 1), 3);  // the value of level 2, the lowest score's
    const int silver[] = {450, 1000};
    EXPECT_EQ(GetDepositValue(silver, 25, 2), 4 * 3);
    const int rich[] = {INT_MAX};  // 2^24 × a large room id does not wrap
    // The result stops at the largest int; a wrapped product could turn negative and make the
    // deposit meaningless.
    EXPECT_EQ(GetDepositValue(rich, INT_MAX, 1), INT_MAX);
}

TEST(TableStart, UsersAndLookerOns)
{
    CTestTable table;
    table.SeatPlayers(1000, 100);
    auto watcher = std::make_unique<CTableUser>();
    watcher->UserId = 50;
    // The table takes ownership of the user. A looker-on is listed apart from the players, so the
    // same id is found by IsLookerOn but not by IsPlayer.
    EXPECT_TRUE(table.AddLookerOn(std::move(watcher), 1));
    EXPECT_TRUE(table.IsLookerOn(50));
    EXPECT_FALSE(table.IsPlayer(50));
    EXPECT_NE(table.FindLookerOn(50), nullptr);
    auto twice = std::make_unique<CTableUser>();
    twice->UserId = 2;
    // An id may appear only once at a table, even when the chair to be watched belongs to someone
    // else.
    EXPECT_FALSE(table.AddLookerOn(std::move(twice), 0));  // the id is seated already
    EXPECT_TRUE(table.RemoveLookerOn(50));
    EXPECT_FALSE(table.IsLookerOn(50));
    EXPECT_FALSE(table.RemoveLookerOn(50));

    table.SetHostUserId(2);
    std::unique_ptr<CTableUser> kept;
    // RemovePlayer answers the chair that became free, or -1 for an id that is not seated. With
    // the second argument the removed user is handed to the caller and stays usable.
    EXPECT_EQ(table.RemovePlayer(2, &kept), 1);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->UserId, 2);
    EXPECT_EQ(table.GetPlayerAt(1), nullptr);
    EXPECT_EQ(table.RemovePlayer(2), -1);
    // The host leaving passes the role to the first user left.
    table.SetHostUserId(3);
    // Only user 1 is left, so the role goes there. When that user leaves as well, the host id
    // falls back to 0.
    EXPECT_EQ(table.RemovePlayer(3), 2);
    EXPECT_EQ(table.GetHostUserId(), 1);
    EXPECT_TRUE(table.IsHostChanged());
    EXPECT_EQ(table.RemovePlayer(1), 0);
    EXPECT_EQ(table.GetHostUserId(), 0);
    EXPECT_FALSE(table.HasUsers());
}

TEST(TableStart, CountedRequestsAndRandomRanges)
{
    CTestTable table;
    table.SeatPlayers(1000, 100);
    EXPECT_TRUE(table.CountChairRequest(1));
    EXPECT_TRUE(table.CountChairRequest(1));
    EXPECT_TRUE(table.CountChairRequest(1));
    // Three requests are granted to a chair and the fourth is refused. Reset(false) starts the
    // count again.
    EXPECT_FALSE(table.CountChairRequest(1));
    table.Reset(false);
    EXPECT_TRUE(table.CountChairRequest(1));

    CTableRandom random(1);
    // An empty or negative range answers 0, so callers need not test the bound first.
    EXPECT_EQ(random.RandomBelow(0), 0);
    EXPECT_EQ(random.RandomBelow(-3), 0);
    for (int i = 0; i < 200; ++i) {
        const int r = random.RandomBelow(3);
        EXPECT_TRUE(r >= 0 && r < 3);
        int d1 = 0, d2 = 0;
        random.RollTwoDice(d1, d2);
        EXPECT_TRUE(d1 >= 1 && d1 <= 6 && d2 >= 1 && d2 <= 6);
    }
    auto order = random.MakeRandomPermutation(108);
    // Once sorted, a true permutation of 108 reads 0 to 107; a missing or repeated number would
    // shift an entry.
    std::sort(order.begin(), order.end());
    for (int i = 0; i < 108; ++i) EXPECT_EQ(order[i], i);
}

TEST(TableStart, StatusAndReadyList)
{
    CTestTable table;
    table.SeatPlayers(1000, 100);
    // The other players stay at level 0, for which the map gets no title.
    table.GetPlayerAt(1)->Level = 3;
    LevelTitleMap titles;
    std::strcpy(titles[3].Title, "\xb8\xdf\xca\xd6");
    ReadyList ready{};
    // The fill pattern shows which bytes were written: an untouched int still reads 0x55555555.
    std::memset(&ready, 0x55, sizeof(ready));
    for (int c = 0; c < 2; ++c) table.SetSeatFlags(c, SEAT_READY);
    // All three chairs must be ready before anything is written. Two are not enough, and a chair
    // that becomes empty later makes the list fail again.
    EXPECT_FALSE(table.GetReadyList(ready, titles));
    EXPECT_EQ(ready.ChairCount, 0x55555555);  // nothing written
    table.SetSeatFlags(2, SEAT_READY);
    ASSERT_TRUE(table.GetReadyList(ready, titles));
    EXPECT_EQ(ready.ChairCount, 3);
    EXPECT_EQ(ready.Unwritten[0], 0x55555555);
    EXPECT_EQ(ready.Entries[1].UserId, 2);
    EXPECT_EQ(ready.Entries[1].Level, 3);
    EXPECT_STREQ(ready.Entries[1].Title, "\xb8\xdf\xca\xd6");
    EXPECT_EQ(ready.Entries[0].Title[0], 0x55);  // no title for level 0: left as it was
    table.RemovePlayer(3);
    EXPECT_FALSE(table.GetReadyList(ready, titles));

    // The mark is added to the ready flag of the same seat; it does not replace it.
    table.SetChairFlag(0);
    TableStatus status{};
    EXPECT_EQ(table.GetTableStatus(status), 120);
    EXPECT_EQ(status.ChairCount, 3);
    EXPECT_EQ(status.SeatFlags[0], SEAT_READY | SEAT_MARKED);
    EXPECT_EQ(status.SeatFlags[3], 0u);
}

TEST(TableStart, TurnTimesAndActingChairs)
{
    auto table = StartedTable(17);
    const int banker = table->GetBanker();
    const int other = table->GetNextChair(banker);
    EXPECT_FALSE(table->IsTurnTimedOut(banker));
    // Before the limit has passed, a chair can act only for itself.
    EXPECT_EQ(table->ResolveActingChair(other, 20), other);
    table->Advance(21000);
    // Acting for a late chair is possible as soon as the 20 s are over, at 21 s here, while the
    // turn itself counts as timed out only after the extra 2 s.
    EXPECT_EQ(table->ResolveActingChair(other, 20), banker);  // acting for the late chair
    EXPECT_EQ(table->ResolveActingChair(banker, 20), banker);
    EXPECT_FALSE(table->IsTurnTimedOut(banker));  // 20 s and 2 s of grace
    // Brings the clock to 22001 ms, the first millisecond past 22 s.
    table->Advance(1001);
    EXPECT_TRUE(table->IsTurnTimedOut(banker));
    table->SetCurrentChair(other);
    // Passing the turn on stores the time the banker used, and the next chair starts from zero, so
    // it is not late yet.
    EXPECT_EQ(table->GetTurnTime(banker), 22001);
    EXPECT_FALSE(table->IsTurnTimedOut(other));
    table->SetChairFlagWord(other, 1);  // an absent player's turn runs out at once
    EXPECT_TRUE(table->IsTurnTimedOut(other));
}

TEST(TableStart, ContinuedGameLetsTheFirstChairOutDeal)
{
    auto table = StartedTable(18);
    GameResultRecord stored{};
    stored.FirstOut = 2;
    stored.EndFlags2 = 7;
    table->ContinueGame(stored);
    EXPECT_EQ(table->GetDealer(), 2);
    EXPECT_EQ(table->GetFirstPlayer(), 2);
    EXPECT_TRUE(table->IsIdle());
    auto snapshot = std::make_unique<TableSnapshot>();
    ASSERT_EQ(table->GetSnapshot(snapshot.get(), sizeof(TableSnapshot), 0, true), 1);
    EXPECT_EQ(snapshot->ContinuedWord, 7);
    EXPECT_EQ(snapshot->CounterWord, 1);
    // A step in the stored result is added to the counter word.
    stored.CounterStep = 4;
    table->ContinueGame(stored);
    ASSERT_EQ(table->GetSnapshot(snapshot.get(), sizeof(TableSnapshot), 0, true), 1);
    EXPECT_EQ(snapshot->CounterWord, 5);
    // A stored result in which nobody went out keeps the dealer.
    stored.FirstOut = -1;
    table->ContinueGame(stored);
    EXPECT_EQ(table->GetDealer(), 2);
    EXPECT_EQ(table->GetFirstPlayer(), 2);
}

TEST(TableStart, SidesAndSharedStatus)
{
    auto table = StartedTable(19);
    const int banker = table->GetBanker();
    const int next = table->GetNextChair(banker);
    // The banker forms side 0 alone and the other two chairs form side 1.
    EXPECT_EQ(table->GetSideCount(), 2);
    EXPECT_EQ(table->GetSideSize(0), 1);
    EXPECT_EQ(table->GetSideSize(1), 2);
    EXPECT_EQ(table->GetOtherSideSize(0), 2);
    EXPECT_EQ(table->FindNextOnSide(next, 1), table->GetNextChair(next));
    // The search does not count the chair it starts from, so a player alone on a side has no
    // partner and gets -1.
    EXPECT_EQ(table->FindNextOnSide(banker, 0), -1);
    // The walk passes the partner, who is also on side 1, and stops at the banker.
    EXPECT_EQ(table->FindNextOffSide(next, 1), banker);
    EXPECT_EQ(table->GetPrevChair(next), banker);

    table->SetSharedStatus(5);
    EXPECT_EQ(table->GetSharedStatus(), 5u);
    EXPECT_EQ(table->CountActivePlayers(), 3);
    table->Reset(false);
    // The shared status belongs to one game and is cleared with it.
    EXPECT_EQ(table->GetSharedStatus(), 0u);
    EXPECT_EQ(table->GetSideSize(1), 2);  // sides stay until the next game assigns them
}
