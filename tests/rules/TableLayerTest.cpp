// The generic table model on its own: a table of no particular game, its records, its choices,
// the leave grace, saved results and the luck bonus.
#include "rules/EmoticonCodes.h"
#include "tests/rules/TableEngineFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Starts from the client parameters and changes four of them. The table number 12 and room 34
// differ from each other, so the record test can tell which field each came from. Options is
// cleared so that no option bit decides a result; the flag test sets one itself.
TableModelParams PlainParams(int chairs)
{
    TableModelParams params = CLIENT_TABLE_MODEL_PARAMS;
    params.TableNumber = 12;
    params.RoomId = 34;
    params.ChairCount = chairs;
    params.Options = 0;
    return params;
}

// The table model alone, with a clock the test sets.
class CPlainTable : public CTableModel {
public:
    // Three chairs suit SeatThreePlayers and StartedPlain, which fill chairs 0 to 2. The chair
    // order test passes other counts and seats nobody.
    explicit CPlainTable(int chairs = 3) : CTableModel(PlainParams(chairs)) {}
    // Time stands still until Advance moves it, so limits can be tested to the millisecond.
    uint32_t Now() const override { return m_Now; }
    void Advance(uint32_t ms) { m_Now += ms; }
    // Writes straight into the inherited points that GetGameResult settles, so a test can fix an
    // outcome without playing. The chair is used as an index as it is and must exist at the table.
    void SetSecondPoints(int chair, int points) { m_SecondPoints[chair] = points; }
    using CTableModel::SelectBankerFor;

private:
    // The clock must not start at 0, because an entry tick of 0 means no tick. The grace rows use
    // 5000 as their entry tick, so the time they wait is the whole time elapsed.
    uint32_t m_Now = 5000;
};

// The same table with the luck bonus switched on and its draws fixed.
class CBonusTable : public CPlainTable {
public:
    // Overriding this one switch is enough: the chance, the weights and the percentages remain
    // those of the inherited table.
    bool IsBonusEnabled() const override { return true; }
};

// Seeds first, then seats, then starts, since the start needs the players. The start is checked
// with EXPECT because a gtest ASSERT returns from its function without a value and does not
// compile in one that returns a table.
std::unique_ptr<CPlainTable> StartedPlain(uint32_t flags = CHF_SILVER)
{
    auto table = std::make_unique<CPlainTable>();
    table->SetRandomSeed(7);
    SeatThreePlayers(*table, 1000, 100, flags);
    int chair = -1;
    EXPECT_EQ(table->StartGame(chair, OpenStart()), 1);
    return table;
}

// The fill is a nonzero byte, so a byte that was zeroed can be told from one that was left alone.
std::vector<uint8_t> Filled(size_t size)
{
    return std::vector<uint8_t>(size, 0xcc);
}

// Checks from index from to the end. With from at or past the end there is nothing to check and
// the answer is true.
bool AllZero(const std::vector<uint8_t>& bytes, size_t from)
{
    for (size_t i = from; i < bytes.size(); ++i)
        if (bytes[i] != 0) return false;
    return true;
}

}  // namespace

// Next counts down and previous counts up, both wrapping round. With 3 chairs the next of 0 is 2
// and the previous of 2 is 0; with 8 chairs, chair 7 is followed by 6 and preceded by 0. A lone
// chair is its own neighbour in both directions.
TEST(TableLayer, ChairOrderForEveryTableSize)
{
    struct Row {
        int chairs, chair, next, prev;
    };
    const Row rows[] = {
        {3, 0, 2, 1}, {3, 2, 1, 0}, {3, 1, 0, 2}, {1, 0, 0, 0}, {4, 0, 3, 1}, {8, 7, 6, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.chairs << " chairs, chair " << row.chair);
        CPlainTable table(row.chairs);
        EXPECT_EQ(table.GetNextChair(row.chair), row.next);
        EXPECT_EQ(table.GetPrevChair(row.chair), row.prev);
    }
}

TEST(TableLayer, AGameOfNoGameInParticular)
{
    const auto table = StartedPlain();
    // Every chair on its own side, only TS_PLAYING, the banker to play, counted from game 1.
    EXPECT_EQ(table->GetSideCount(), 3);
    for (int c = 0; c < 3; ++c) EXPECT_EQ(table->GetSide(c), c);
    // Compared as a whole word, not by mask, so an extra status bit set by the start would fail
    // here.
    EXPECT_EQ(table->GetStatus(), TS_PLAYING);
    EXPECT_GE(table->GetBanker(), 0);
    EXPECT_LT(table->GetBanker(), 3);
    // Comparing with the banker, not with a fixed chair, keeps the check valid whichever chair is
    // drawn.
    EXPECT_EQ(table->GetCurrentChair(), table->GetBanker());
    EXPECT_EQ(table->GetCounterWord(), 1);
    EXPECT_FALSE(table->IsFirstGame());
    for (int d = 0; d < 4; ++d) {
        EXPECT_GE(table->GetDice()[d], 1);
        EXPECT_LE(table->GetDice()[d], 6);
    }
    // The requested base score, or the level value of the players' scores without one.
    EXPECT_EQ(table->GetBaseScore(), 10);
    // The argument 0 stands for no requested score. The temporary vector lives until the end of
    // the full expression, so its data pointer stays valid during the call.
    EXPECT_EQ(table->CalcBaseScore(0), LookupLevelValue(std::vector<int>{100, 100, 100}.data(), 3, 1));
    // The play phase ends without touching a bit.
    EXPECT_EQ(table->EndPlay(), TS_PLAYING);
    // The counter word is set in game 1 only: a later game leaves it.
    int chair = -1;
    // This reset keeps the sequence of games: the next start is game 2, not game 1 again. That is
    // what makes the counter check below meaningful.
    table->Reset(false);
    table->StartGame(chair, OpenStart());
    EXPECT_EQ(table->GetGameNumber(), 2);
    EXPECT_EQ(table->GetCounterWord(), 1);
}

// Each record goes through the same two cases: a buffer one byte too small must be refused
// untouched, and one far too big must be accepted with its tail zeroed.
TEST(TableLayer, RecordsOfTheLayerAreWrittenToTheirSizeAndTheRestZeroed)
{
    const auto table = StartedPlain();
    struct Row {
        const char* what;
        int size;
        // Lambdas without captures convert to plain function pointers, so one table can hold
        // differently shaped calls. Each answers 1 for success. The status call answers 120
        // instead, which its lambda turns into 1; that number is a return value, not the record's
        // size, which is 88.
        int (*write)(CPlainTable&, void*, int);
    };
    const Row rows[] = {
        {"status", 88, [](CPlainTable& t, void* r, int n) { return t.GetTableStatus(r, n) == 120 ? 1 : 0; }},
        {"snapshot", 444, [](CPlainTable& t, void* r, int n) { return t.GetSnapshot(r, n, 0, false); }},
        {"info", 0, [](CPlainTable& t, void* r, int n) { return t.GetGameInfo(r, n, 0, false); }},
        {"start", 0, [](CPlainTable& t, void* r, int n) { return t.GetGameStart(r, n, 0, false); }},
        {"result", 560, [](CPlainTable& t, void* r, int n) { return t.GetGameResult(r, n, 0); }},
    };
    EXPECT_EQ(table->GetTableStatusSize(), 88);
    EXPECT_EQ(table->GetSnapshotSize(), 444);
    EXPECT_EQ(table->GetGameInfoSize(), 0);
    EXPECT_EQ(table->GetGameStartSize(), 0);
    EXPECT_EQ(table->GetGameResultSize(), 560);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Records of size 0 have no smaller buffer, and a size of -1 would be turned into a huge
        // vector length.
        if (row.size > 0) {
            std::vector<uint8_t> small = Filled(row.size - 1);
            EXPECT_EQ(row.write(*table, small.data(), row.size - 1), 0);
            EXPECT_EQ(small[0], 0xcc) << "nothing written into a record too small";
        }
        // A bigger buffer is zeroed beyond what the layer writes.
        std::vector<uint8_t> big = Filled(6080);
        EXPECT_EQ(row.write(*table, big.data(), static_cast<int>(big.size())), 1);
        // For the two records of size 0 this covers the whole buffer: the layer has nothing to say
        // there, but must still clear it.
        EXPECT_TRUE(AllZero(big, row.size));
    }

    TableSnapshot snapshot{};
    table->GetSnapshot(&snapshot, sizeof(snapshot), 0, false);
    EXPECT_EQ(snapshot.RoomId, 34);
    EXPECT_EQ(snapshot.ChairCount, 3);
    EXPECT_EQ(snapshot.Banker, table->GetBanker());
    EXPECT_EQ(snapshot.Status, TS_PLAYING);
    EXPECT_EQ(snapshot.CounterWord, 1);
    TableStatus status{};
    EXPECT_EQ(table->GetTableStatus(status), 120);
    EXPECT_EQ(status.TableNumber, 12);
    EXPECT_EQ(status.GameNumber, 1);
}

// Follows second points through the settlement. With 2, -1 and -1 points at base score 10, the
// scores change by 20, -10 and -10, and silver by 2, -1 and -1 units, which sums to zero.
TEST(TableLayer, GenericResultAndItsWinningChair)
{
    const auto table = StartedPlain();
    // Second points settle at the base score and the silver unit.
    table->SetSecondPoints(0, 2);
    table->SetSecondPoints(1, -1);
    table->SetSecondPoints(2, -1);
    GameResultRecord result{};
    ASSERT_EQ(table->GetGameResult(&result, sizeof(result), 0), 1);
    EXPECT_EQ(result.ChairCount, 3);
    EXPECT_EQ(result.GameNumber, 1);
    EXPECT_EQ(result.BaseScore, 10);
    EXPECT_EQ(result.ScoresBefore[1], 100);
    EXPECT_EQ(result.SilverBefore[2], 1000);
    EXPECT_EQ(result.PointScores[0], 20);
    EXPECT_EQ(result.ScoreChanges[0], 20);
    EXPECT_EQ(result.ScoreChanges[1], -10);
    const int unit = table->GetSilverUnit();
    // A unit of 0 would let the silver checks below pass without proving anything, so the test
    // stops here in that case.
    ASSERT_GT(unit, 0);
    EXPECT_EQ(result.SilverChanges[0], 2 * unit);
    EXPECT_EQ(result.SilverChanges[2], -unit);
    for (int c = 0; c < 3; ++c) EXPECT_EQ(result.Units[c], 0);

    // Silver created from nothing is zeroed, and the record is still a result.
    table->SetSecondPoints(1, 0);
    // The points are now 2, 0 and -1, so one unit of silver would come from nowhere. Silver is
    // zeroed for the whole table while the scores stand. The call also shows that this layer
    // settles again from the current points on a second request.
    ASSERT_EQ(table->GetGameResult(&result, sizeof(result), 0), 1);
    for (int c = 0; c < 3; ++c) EXPECT_EQ(result.SilverChanges[c], 0);
    EXPECT_EQ(result.ScoreChanges[0], 20);

    // With the game over the banker's side wins; a leave gives the win to the other side.
    struct Row {
        uint32_t flags;
        int chair;
        bool winning;
    };
    const Row rows[] = {
        {GE_OVER, 0, true},  {GE_OVER, 1, false},        {GE_LEAVE, 0, false},
        {GE_LEAVE, 2, true}, {GE_LEAVE_MARKED, 1, true}, {GE_NO_REWARD, 0, false},
        {0, 0, false},       {GE_OVER, 5, false},
    };
    // Chair 0 is the banker alone on side 0, against chairs 1 and 2 on side 1. Flags that name
    // neither an ending nor a leave give chair 0 no win, and chair 5 is refused even under GE_OVER
    // because the table has three chairs.
    GameResultRecord record{};
    record.Banker = 0;
    record.Sides[0] = 0;
    record.Sides[1] = record.Sides[2] = 1;
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "flags " << row.flags << " chair " << row.chair);
        record.EndFlags = row.flags;
        EXPECT_EQ(table->IsWinningChair(record, row.chair), row.winning);
    }
}

TEST(ZelkResult, AZeroedSettlementIsStillAResult)
{
    // A dismissed game settles no rewards, only second points: silver that nobody pays, which
    // the zero-sum check zeroes.
    class CPointsTable : public CTestTable {
    public:
        // The local class exists to reach the inherited points. One chair gains a point and no
        // chair loses one, so the silver cannot sum to zero.
        void GivePoints() { m_SecondPoints[0] = 1; }
    };
    CPointsTable table;
    table.SetRandomSeed(3);
    table.SeatPlayers(100000, 100, CHF_SILVER);
    int chair = -1;
    // The points are given after the start and before the result is asked for, because the first
    // result is stored and answers later calls.
    ASSERT_EQ(table.StartGame(chair, OpenStart()), 1);
    table.GivePoints();
    table.SetDismissEnd();
    GameResultRecord result{};
    ASSERT_EQ(table.GetGameResult(&result, sizeof(result), 0), 1);
    for (int c = 0; c < 3; ++c) EXPECT_EQ(result.SilverChanges[c], 0);
    // The stored result answers the same on the next call.
    EXPECT_EQ(table.GetGameResult(&result, sizeof(result), 1), 1);
}

// The words in the record are all different, so a mixed-up field would show. Word 0 is read from
// EndFlags and word 1 from EndFlags2, and it is the latter, 0x22, that the continued game keeps.
TEST(TableLayer, ContinuedGameTakesTheRecordsWords)
{
    CPlainTable table;
    SeatThreePlayers(table, 1000, 100);
    GameResultRecord record{};
    record.EndFlags = 0x11;
    record.EndFlags2 = 0x22;
    record.CounterStep = 5;
    EXPECT_EQ(table.GetRecordWord0(record), 0x11);
    EXPECT_EQ(table.GetRecordWord1(record), 0x22);
    // Callable here because CPlainTable republishes it with a using declaration. The test checks
    // just the range, since the chair drawn is not fixed.
    const int banker = table.SelectBankerFor(record);
    EXPECT_GE(banker, 0);
    EXPECT_LT(banker, 3);
    table.ContinueGame(record);
    EXPECT_EQ(table.GetContinuedWord(), 0x22);
    // The table layer adds no counter step (the card layer does).
    EXPECT_EQ(table.GetCounterWord(), 0);
    // The banker is checked again after this call, since reading the record must still leave a
    // valid chair behind.
    EXPECT_EQ(table.ReadContinueRecord(record), 0);
    EXPECT_GE(table.GetBanker(), 0);
    EXPECT_LT(table.GetBanker(), 3);
    EXPECT_TRUE(table.IsSameValue(4, 4));
    EXPECT_FALSE(table.IsSameValue(4, 5));
}

TEST(TableLayer, LookerOnRemovedOnlyFromTheChairItWatches)
{
    CPlainTable table;
    SeatThreePlayers(table, 1000, 100);
    auto watcher = std::make_unique<CTableUser>();
    // Id 50 lies clear of the players' ids 1 to 3. The pointer is moved into the table below, so
    // the watcher is reached by id from then on.
    watcher->UserId = 50;
    watcher->Value = 77;
    ASSERT_TRUE(table.AddLookerOn(std::move(watcher), 1));
    EXPECT_EQ(table.GetUserValue(50), 77);
    // An unknown user yields 0, which a caller cannot tell from a stored value of 0; the watcher
    // therefore carries 77.
    EXPECT_EQ(table.GetUserValue(99), 0);
    // Another chair, or a player, is refused: the user stays where it is.
    EXPECT_FALSE(table.RemoveLookerOnAt(50, 2));
    // User 2 does sit at chair 1, as ids are the chair plus one, so the chair matches and it is
    // being a player that refuses the removal. The next call tries a chair that does not exist.
    EXPECT_FALSE(table.RemoveLookerOnAt(2, 1));
    EXPECT_FALSE(table.RemoveLookerOnAt(50, 9));
    EXPECT_TRUE(table.IsLookerOn(50));
    EXPECT_TRUE(table.IsPlayer(2));
    EXPECT_TRUE(table.RemoveLookerOnAt(50, 1));
    EXPECT_FALSE(table.IsLookerOn(50));
    EXPECT_EQ(table.FindLookerOn(50), nullptr);
    // Removing the same user a second time answers false and does no harm. The three players are
    // still seated, and it takes ResetAll to empty the table.
    EXPECT_FALSE(table.RemoveLookerOn(50));
    table.ResetAll();
    EXPECT_FALSE(table.HasUsers());
}

// Every row checks all the queries, not just the one it aims at, so a bit that answers for a
// neighbouring query is caught. In the third row the option bit alone raises the first answer,
// with no chair flag set.
TEST(TableLayer, ChairFlagChecks)
{
    struct Row {
        uint32_t first, second, options;
        bool f100000, f400, f80000, f200, titlesHidden, snapshots;
    };
    const Row rows[] = {
        {0, 0, 0, false, false, false, false, false, false},
        {0x100000, 0, 0, true, false, false, false, false, false},
        {0, 0, TMO_FLAG_100000_TEST, true, false, false, false, false, false},
        {0x400, 0, 0, false, true, false, false, false, false},
        {0x80000, 0, 0, false, false, true, false, false, false},
        {0x200, 0, 0, false, false, false, true, false, false},
        {0, CHF2_NO_TITLES, 0, false, false, false, false, true, false},
        {0, CHF2_SNAPSHOTS, 0, false, false, false, false, false, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << std::hex << row.first << " " << row.second);
        TableModelParams params = PlainParams(3);
        params.Options = row.options;
        // A bare CTableModel is enough here, as nothing depends on the clock. The inherited
        // constructor lets each row bring its own options.
        class CFlagTable : public CTableModel {
        public:
            using CTableModel::CTableModel;
        } table(params);
        // One chair carries the bit: "some chair".
        table.SetChairFlags(1, row.first, row.second);
        EXPECT_EQ(table.HasChairFlag100000(), row.f100000);
        EXPECT_EQ(table.HasChairFlag400(), row.f400);
        EXPECT_EQ(table.HasChairFlag80000(), row.f80000);
        EXPECT_EQ(table.HasChairFlag200(), row.f200);
        EXPECT_EQ(table.AreTitlesHidden(), row.titlesHidden);
        EXPECT_EQ(table.GetTitlesHiddenFlag(), row.titlesHidden ? 1 : 0);
        EXPECT_EQ(table.IsSnapshotMode(), row.snapshots);
    }
}

// The grace needs three things together: it is enabled, the chair has an entry tick, and no game
// has been played. It ends exactly at the limit: with 3 seconds, 2999 ms waited is still inside
// and 3000 ms is outside.
TEST(TableLayer, LeaveGraceBeforeTheFirstGameOnly)
{
    struct Row {
        const char* what;
        int enable;
        uint32_t entered;  // 0: no entry tick
        uint32_t waited;
        bool started;
        bool grace;
    };
    const Row rows[] = {
        {"just entered", 1, 5000, 2999, false, true},
        {"time is up", 1, 5000, 3000, false, false},
        {"no entry tick", 1, 0, 0, false, false},
        {"not enabled", 0, 5000, 0, false, false},
        {"a game was played", 1, 5000, 0, true, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        CPlainTable table;
        SeatThreePlayers(table, 1000, 100);
        // Slot 2 of the start extras is the switch for the grace; 0 leaves it off even for a
        // player who has just entered.
        table.SetStartExtra(2, row.enable);
        if (row.started) {
            int chair = -1;
            ASSERT_EQ(table.StartGame(chair, OpenStart()), 1);
            // Not while it runs, nor after it.
            table.SetEntryTick(1, row.entered);
            EXPECT_FALSE(table.IsInLeaveGrace(1, 3));
            // Ends the running state but leaves the game counted. The check after the block
            // therefore fails the grace because a game was played, not because one is running.
            table.ClearStatusBits(TS_PLAYING);
        }
        table.SetEntryTick(1, row.entered);
        table.Advance(row.waited);
        EXPECT_EQ(table.IsInLeaveGrace(1, 3), row.grace);
        // Chair 7 does not exist at this table and gets a plain false.
        EXPECT_FALSE(table.IsInLeaveGrace(7, 3));
    }
    // The sequence of games starts again: the grace needs enabling again.
    CPlainTable table;
    // Nobody is seated here: the grace is worked out from the chair's entry tick and the switch,
    // not from a player.
    table.SetStartExtra(2, 1);
    table.SetEntryTick(0, 5000);
    // The grace must hold before the reset, or its absence afterwards would prove nothing.
    EXPECT_TRUE(table.IsInLeaveGrace(0, 3));
    table.ResetGame();
    EXPECT_FALSE(table.IsInLeaveGrace(0, 3));
}

// Two refusals come first, with no result saved and then with one for two chairs. After that a
// matching result fills the entries, recomputes the levels and changes the seated players.
TEST(TableLayer, SavedResultIsWrittenBackAndApplied)
{
    const auto table = StartedPlain();
    PlayerResultEntry entries[3] = {};
    LevelTitleMap titles;
    // Only level 1 has a title, so a title can appear just for the chair that reaches that level.
    titles[1] = {0, "Lv1"};
    EXPECT_FALSE(table->ApplySavedResult(entries, 3, titles));

    GameResultRecord saved{};
    saved.ChairCount = 2;  // another table's result
    table->SetSavedResult(saved, 0, 0);
    EXPECT_FALSE(table->ApplySavedResult(entries, 3, titles));

    saved.ChairCount = 3;
    for (int c = 0; c < 3; ++c) {
        // The saved score of 5 differs on purpose from the live 100, which shows which of the two
        // each later value is built on.
        saved.ScoresBefore[c] = 5;
        saved.SilverBefore[c] = 1000;
        saved.Fees[c] = c;
        // The entry names the chair it wants; the saved values are expected under that chair.
        entries[c].Chair = c;
    }
    saved.ScoreChanges[0] = 6;
    saved.ScoreChanges[1] = -3;
    saved.ScoreChanges[2] = -3;
    saved.SilverChanges[0] = 40;
    saved.SilverChanges[1] = -20;
    saved.SilverChanges[2] = -20;
    table->SetSavedResult(saved, 0, 0);
    ASSERT_TRUE(table->ApplySavedResult(entries, 3, titles));
    EXPECT_EQ(entries[0].ScoreBefore, 5);
    EXPECT_EQ(entries[0].ScoreChange, 6);
    EXPECT_EQ(entries[0].Win, 1);
    EXPECT_EQ(entries[1].Loss, 1);
    EXPECT_EQ(entries[1].SilverChange, -20);
    EXPECT_EQ(entries[2].Fee, 2);
    // Levels recomputed from the saved scores: 5 + 6 reaches level 1 and its title.
    EXPECT_EQ(entries[0].Level, 1);
    EXPECT_STREQ(entries[0].Title, "Lv1");
    // Chair 1 ends at 5 - 3 = 2 and stays below level 1.
    EXPECT_EQ(entries[1].Level, 0);
    // The players take the saved changes.
    EXPECT_EQ(table->GetPlayerAt(0)->Score, 106);
    // Changes are added to what the player holds now: 100 + 6 = 106, not the saved 5 + 6 = 11, and
    // 1000 + 40 = 1040. Fees are reported but not charged here: chair 1 has a fee of 1 and still
    // ends at 1000 - 20 = 980.
    EXPECT_EQ(table->GetPlayerAt(0)->Silver, 1040);
    EXPECT_EQ(table->GetPlayerAt(1)->Silver, 980);
    // The reset between games forgets it.
    table->Reset(false);
    EXPECT_FALSE(table->HasSavedResult());
}

TEST(TableLayer, SnapshotsOfOnePlayerAndSmallHelpers)
{
    auto table = std::make_unique<CPlainTable>();
    SeatThreePlayers(*table, 1000, 100, CHF_SILVER);
    // SeatThreePlayers leaves the second flag word at 0, so both words are set again. This must
    // come before the start, which is when the snapshot is taken.
    for (int c = 0; c < 3; ++c) table->SetChairFlags(c, CHF_SILVER, CHF2_SNAPSHOTS);
    int chair = -1;
    ASSERT_EQ(table->StartGame(chair, OpenStart()), 1);
    // A player's score changes after the snapshot: the result keeps the snapshot until
    // SavePlayerSnapshotOf takes the new words.
    table->GetPlayerAt(1)->Score = 555;
    GameResultRecord record{};
    table->FillChairScores(record);
    EXPECT_EQ(record.ScoresBefore[1], 100);
    table->SavePlayerSnapshotOf(1);
    table->FillChairScores(record);
    EXPECT_EQ(record.ScoresBefore[1], 555);
    // Chair 0 keeps its old words: the call refreshed a single chair.
    EXPECT_EQ(record.ScoresBefore[0], 100);

    const int values[3] = {300, -100, 50};
    EXPECT_EQ(table->SumChairValues(values), 250);
    EXPECT_EQ(table->GetLevel(100, 2), 2);
    // The table passes its own chair count as the last argument, so callers hand over just the
    // values and the second number.
    EXPECT_EQ(table->GetDepositFactor(values, 34), GetDepositValue(values, 34, 3));
    EXPECT_EQ(table->AwardTrickPoints(), 1);
    EXPECT_EQ(table->SpareCheck(), 1);
    EXPECT_EQ(table->SpareResultCheck(), 1);
    // The layer's own escape shares: the leaver pays, other sides get 1.
    EXPECT_EQ(table->GetEscapeShare(0, 0, 30), -30);
    EXPECT_EQ(table->GetEscapeShare(0, 1, 30), 1);
    int scores[3] = {0, 0, 0};
    int silver[3] = {0, 0, 0};
    const int points[3] = {4, -2, -2};
    // The same points serve as score and silver changes. The totals start at 0, so after one call
    // they equal the points.
    table->AccumulateResults(points, points, scores, silver);
    EXPECT_EQ(scores[0], 4);
    EXPECT_EQ(silver[1], -2);
}

TEST(TableLayer, LuckBonusIsOffHereAndGivesBackPartOfALossWhenOn)
{
    // Off: nothing changes and nobody is listed.
    const auto off = StartedPlain();
    // The player qualifies for the bonus, so the zero below comes from the switch being off and
    // not from a missing flag.
    off->GetPlayerAt(1)->Flags = TUF_LUCK_BONUS;
    off->SetSecondPoints(0, 2);
    off->SetSecondPoints(1, -1);
    off->SetSecondPoints(2, -1);
    GameResultRecord result{};
    off->GetGameResult(&result, sizeof(result), 0);
    EXPECT_EQ(off->GetLuckChange(1), 0);
    int users[MAX_CHAIRS] = {};
    int amounts[MAX_CHAIRS] = {};
    EXPECT_FALSE(off->GetBonusList(users, amounts));

    int chance = 0;
    int weights[4] = {};
    int percents[4] = {};
    // Four slots are offered and the first three are checked: their weights add up to 100, so they
    // read as percentages among the draws that give something.
    off->GetBonusTable(chance, weights, percents, 4);
    EXPECT_EQ(chance, 55);
    EXPECT_EQ(weights[0] + weights[1] + weights[2], 100);
    EXPECT_EQ(percents[0], 10);
    EXPECT_EQ(percents[1], 50);
    EXPECT_EQ(percents[2], 100);

    // On: a draw gives back 10, 50 or 100 % of a loss (at least 1), or nothing.
    CBonusTable on;
    // The losses cover the rounding. For -1 both partial shares round down to 0 and are raised to
    // 1; for -7 they give 1 and 3; for -1000 they give 100 and 500. Each draw must land on one of
    // these, the whole loss or 0.
    for (int loss : {-1, -7, -1000}) {
        for (int draw = 0; draw < 40; ++draw) {
            const int given = on.RollBonus(loss);
            const bool allowed = given == 0 || given == -loss ||
                                 given == std::max(-loss * 10 / 100, 1) ||
                                 given == std::max(-loss * 50 / 100, 1);
            EXPECT_TRUE(allowed) << "loss " << loss << " gave " << given;
        }
    }
    // A gain is not a loss, so nothing is given back.
    EXPECT_EQ(on.RollBonus(5), 0);

    // Only a player who takes part and loses is given anything; the list names him.
    SeatThreePlayers(on, 1000, 100, CHF_SILVER);
    on.GetPlayerAt(1)->Flags = TUF_LUCK_BONUS;
    // Chair 2 takes part but will have a change of 0, while chair 0 wins and has no flag. Chair 1,
    // with the flag and a loss, is the one who can receive something.
    on.GetPlayerAt(2)->Flags = TUF_LUCK_BONUS;
    bool listed = false;
    for (int attempt = 0; attempt < 40 && !listed; ++attempt) {
        // Set afresh on each attempt, because ApplyLuckBonus adds the amount given to the array
        // itself.
        int changes[3] = {200, -100, 0};
        GameResultRecord record{};
        on.Advance(1);  // a new seed from the clock
        on.ApplyLuckBonus(record, changes);
        EXPECT_EQ(on.GetLuckChange(0), 0);
        EXPECT_EQ(on.GetLuckChange(2), 0);
        EXPECT_EQ(changes[1], -100 + on.GetLuckChange(1));
        listed = on.GetBonusList(users, amounts);
        if (listed) {
            // The list holds user ids, not chairs, packed from index 0: user 2 sits at chair 1.
            EXPECT_EQ(users[0], 2);
            EXPECT_EQ(amounts[0], on.GetLuckChange(1));
        }
    }
    EXPECT_TRUE(listed) << "a 55 % chance never came in 40 draws";
}

TEST(TableLayer, EmoticonCodesAreTheGbkTexts)
{
    // The size is asserted first, since index 10 below must exist. The bytes are written as hex
    // escapes so that the comparison does not depend on the encoding of the source; each Chinese
    // character takes two bytes.
    ASSERT_EQ(EMOTICON_CODES.size(), 11u);
    EXPECT_STREQ(EMOTICON_CODES[0], "#\xB5\xE7\xBB\xB0");  // #电话
    EXPECT_STREQ(EMOTICON_CODES[1], "#\xB1\xE3\xB1\xE3");  // #便便
    EXPECT_STREQ(EMOTICON_CODES[2], "#beated");
    EXPECT_STREQ(EMOTICON_CODES[10], "#sexy");
}
