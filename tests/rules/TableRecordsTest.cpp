/*
 * Compares the records a table hands out (game info, start, result and snapshot) with the state of
 * the model they are drawn from. Two rules run through the tests: a buffer smaller than the record
 * yields 0, and the cards shown depend on the asking chair and on a flag that withholds hands.
 * Tables come from fixed seeds, and chairs are named relative to the banker because the seed
 * decides who he is. Results are asked for only after RecordFinisher has ended the game.
 */
#include "rules/Cards.h"
#include "tests/rules/TableEngineFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

bool AllEmpty(const int32_t* hand)
{
    // Empty means NO_CARD, not 0: id 0 is a real card, the first copy of value 1.
    return std::all_of(hand, hand + RECORD_HAND_SLOTS, [](int32_t id) { return id == NO_CARD; });
}

}  // namespace

TEST(TableRecords, InfoRecordShowsOwnHandAndThePartnersOnceOut)
{
    auto table = StartedTable(21);
    const int banker = table->GetBanker();
    const int player = table->GetNextChair(banker);
    // With three chairs, the two after the banker make up the side playing against him.
    const int partner = table->GetNextChair(player);

    GameInfoRecord info{};
    // One byte short is already too small; the record is not filled in part and reported as a
    // success.
    EXPECT_EQ(table->GetGameInfo(&info, sizeof(info) - 1, player, false), 0);
    // The last argument set to true withholds the hands, so even the asking chair's own cards are
    // missing.
    ASSERT_EQ(table->GetGameInfo(&info, sizeof(info), player, true), 1);
    EXPECT_TRUE(AllEmpty(info.OwnHand));
    EXPECT_TRUE(AllEmpty(info.SecondHand));
    EXPECT_EQ(info.GameNumber, 1);
    EXPECT_EQ(info.CurrentChair, banker);
    EXPECT_EQ(info.Status, TS_PLAYING | TS_THROWING);
    EXPECT_EQ(info.TurnSeconds, 20);
    EXPECT_EQ(info.TableChair, -1);
    // The number of cards is given for the partner too, although the cards themselves are not.
    EXPECT_EQ(info.HandCounts[partner], 36);
    EXPECT_EQ(info.Chairs[banker].Side, 0);
    EXPECT_EQ(info.Chairs[player].Side, 1);
    EXPECT_EQ(GetCardSuit(info.BottomCards[0]), JOKER_SUIT);

    table->Advance(4500);
    ASSERT_EQ(table->GetGameInfo(&info, sizeof(info), player, false), 1);
    // The clock moved by 4500 ms and the record counts whole seconds, rounded down.
    EXPECT_EQ(info.TurnElapsed, 4);
    const auto own = table->HandList(player);
    // HandList returns a throw list longer than the record's hand, so the comparison is bounded by
    // the record's slots. It also requires the cards to be in the same slots, not just to be the
    // same set.
    EXPECT_TRUE(std::equal(info.OwnHand, info.OwnHand + RECORD_HAND_SLOTS, own.begin()));
    EXPECT_TRUE(AllEmpty(info.SecondHand));

    // Out of cards: the partner's hand, while he still holds cards.
    table->KeepOnly(player, {});
    // KeepOnly only takes the cards away; RecordFinisher is what enters the chair as having gone
    // out.
    table->RecordFinisher(player, false);
    ASSERT_EQ(table->GetGameInfo(&info, sizeof(info), player, false), 1);
    const auto partnerHand = table->HandList(partner);
    EXPECT_TRUE(std::equal(info.SecondHand, info.SecondHand + RECORD_HAND_SLOTS, partnerHand.begin()));
    EXPECT_EQ(info.Chairs[player].Throws, 1);
    table->KeepOnly(partner, {});
    ASSERT_EQ(table->GetGameInfo(&info, sizeof(info), player, false), 1);
    // The same record held the partner's cards a moment ago, so this also shows that a refill
    // overwrites the old hand.
    EXPECT_TRUE(AllEmpty(info.SecondHand));
}

TEST(TableRecords, StartRecordNeverCarriesAnotherHand)
{
    auto table = StartedTable(22);
    struct Row {
        int chair;
        bool noHands;  // a looker-on's start: the own hand stays empty too
    };
    // Chair -1 belongs to nobody: the call still succeeds but carries no hand at all.
    for (const Row row : {Row{0, false}, Row{1, false}, Row{2, false}, Row{1, true}, Row{-1, false}}) {
        SCOPED_TRACE(testing::Message() << row.chair << " " << row.noHands);
        const int chair = row.chair;
        GameStartRecord start{};
        // A filler other than NO_CARD makes every skipped hand slot fail the AllEmpty checks,
        // which a record holding NO_CARD beforehand would hide.
        std::memset(&start, 0x5a, sizeof start);
        EXPECT_EQ(table->GetGameStart(&start, sizeof(start) - 4, chair, row.noHands), 0);
        ASSERT_EQ(table->GetGameStart(&start, sizeof(start), chair, row.noHands), 1);
        if (row.noHands || chair < 0) {
            EXPECT_TRUE(AllEmpty(start.OwnHand));
        } else {
            const auto own = table->HandList(chair);
            EXPECT_TRUE(std::equal(start.OwnHand, start.OwnHand + RECORD_HAND_SLOTS, own.begin()));
        }
        EXPECT_TRUE(AllEmpty(start.SecondHand));
        EXPECT_EQ(start.Sides[table->GetBanker()], 0);
        EXPECT_EQ(start.BottomCards[2], table->GetBottomCards()[2]);
    }
}

TEST(TableRecords, ResultCountsKeptBombsAndJokersOnceAndKeepsTheTotals)
{
    // Seeds until one where the banker does not hold all four jokers.
    std::unique_ptr<CTestTable> table;
    // The test needs a fourth joker outside the banker's hand. The null check comes first in the
    // condition, so the first pass creates a table before it is asked anything.
    for (uint32_t seed = 30; !table || table->DoesBankerHoldAllJokers(); ++seed) table = StartedTable(seed);
    const int banker = table->GetBanker();
    const int fourth = table->GetFourthJokerChair();
    ASSERT_TRUE(table->IsValidChair(fourth));
    // Picks the one chair that is neither the banker nor the chair with the fourth joker.
    const int holder = fourth == table->GetNextChair(banker) ? table->GetNextChair(fourth)
                                                             : table->GetNextChair(banker);
    // The holder keeps five cards of each of two values and, out of turn, one joker of the
    // banker's.
    std::vector<CardId> fives;
    // All 108 cards are dealt, so the eight copies of each value are spread over the three hands
    // and five can be gathered for each. The inner size check stops at five, because a longer bomb
    // would earn a different reward.
    for (int value = 1, bombs = 0; value <= 13 && bombs < 2; ++value) {
        std::vector<CardId> five;
        for (int c = 0; c < 3; ++c)
            for (CardId id : table->HandList(c))
                if (id != NO_CARD && table->GetCardValue(id) == value && five.size() < 5) five.push_back(id);
        if (five.size() < 5) continue;
        fives.insert(fives.end(), five.begin(), five.end());
        ++bombs;
    }
    ASSERT_EQ(fives.size(), 10u);
    // The moves have to come before KeepOnly, which can only keep cards the chair already holds.
    for (CardId id : fives) table->MoveCard(id, holder);
    CardId joker = NO_CARD;
    for (CardId id : table->HandList(banker))
        if (GetCardSuit(id) == JOKER_SUIT) joker = id;
    // The banker holds the three bottom jokers, so one was found and he still has others after
    // giving it away.
    table->MoveCard(joker, holder);
    std::vector<CardId> kept = fives;
    kept.push_back(joker);
    table->KeepOnly(holder, kept);
    // The fourth joker's chair keeps only that joker: no bombs in its hand.
    for (CardId id : table->HandList(fourth))
        if (GetCardSuit(id) == JOKER_SUIT) table->KeepOnly(fourth, {id});
    // HandList returned a copy, so emptying the hand inside the loop above did not disturb the
    // iteration.
    ASSERT_EQ(table->GetHandCount(fourth), 1);
    // The banker goes out first.
    table->KeepOnly(banker, {});
    // The banker is out while both opponents still hold cards, which gives the double ending.
    ASSERT_EQ(table->RecordFinisher(banker, false), GE_OVER | GE_DOUBLE);

    GameResultRecord result{};
    EXPECT_EQ(table->GetGameResult(&result, sizeof(result) - 1, banker), 0);
    ASSERT_EQ(table->GetGameResult(&result, sizeof(result), holder), 1);
    // Winning is told from the asking chair's side: the holder, who plays against the banker,
    // reads 0 here and the banker reads 1 below.
    EXPECT_EQ(result.Winning, 0);
    EXPECT_EQ(result.FirstOut, banker);
    EXPECT_EQ(result.LastHolder, -1);
    // Two bombs of five natural cards kept in the hand earn one reward; the joker stays out.
    EXPECT_EQ(result.Rewards[holder], 1);
    EXPECT_EQ(result.Rewards[banker], 1);  // the banker and the fourth joker's chair: one each
    EXPECT_EQ(result.Rewards[fourth], 1);
    // Integer division: one reward gives 0 half rewards, two would give 1.
    for (int c = 0; c < 3; ++c) EXPECT_EQ(result.HalfRewards[c], result.Rewards[c] / 2);

    // Asked again: nothing counted twice.
    GameResultRecord again{};
    // Asking from another chair must change only the view, not the rewards or scores.
    ASSERT_EQ(table->GetGameResult(&again, sizeof(again), banker), 1);
    EXPECT_EQ(again.Winning, 1);
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(again.Rewards[c], result.Rewards[c]);
        EXPECT_EQ(again.ScoreChanges[c], result.ScoreChanges[c]);
    }
    GameInfoRecord info{};
    table->GetGameInfo(&info, sizeof(info), banker, true);
    for (int c = 0; c < 3; ++c) {
        // This is the first game at the table, so the last scores and the running totals are still
        // the same numbers.
        EXPECT_EQ(info.LastScores[c], result.ScoreChanges[c]);
        EXPECT_EQ(info.TotalScores[c], result.ScoreChanges[c]);
        EXPECT_EQ(info.Chairs[c].Rewards, result.Rewards[c]);
    }
    // The next game adds to the totals; a full reset clears them.
    table->Reset(false);
    table->GetGameInfo(&info, sizeof(info), banker, true);
    EXPECT_EQ(info.TotalScores[banker], result.ScoreChanges[banker]);
    // Rewards belong to one game and are cleared even by the partial reset that keeps the totals.
    EXPECT_EQ(info.Chairs[banker].Rewards, 0);
    table->Reset(true);
    table->GetGameInfo(&info, sizeof(info), banker, true);
    EXPECT_EQ(info.TotalScores[banker], 0);
}

TEST(TableRecords, FinishGameAppliesTheResultToThePlayers)
{
    auto table = StartedTable(40);
    const int banker = table->GetBanker();
    table->KeepOnly(banker, {});
    table->RecordFinisher(banker, false);
    // Read before FinishGame, because that call changes the players themselves; the record holds
    // only the differences.
    const int scoreBefore = table->GetPlayerAt(banker)->Score;
    const int silverBefore = table->GetPlayerAt(banker)->Silver;
    LevelTitleMap titles;
    // Level 0 gets an empty title, so the title checked below can only come from a level above 0.
    for (int level = 0; level < LEVEL_COUNT; ++level)
        std::strcpy(titles[level].Title, level == 0 ? "" : "\xb8\xdf\xca\xd6");  // 高手
    GameResultRecord result{};
    ASSERT_EQ(table->FinishGame(&result, sizeof(result), banker, false, titles), 1);
    EXPECT_EQ(table->GetPlayerAt(banker)->Score, scoreBefore + result.ScoreChanges[banker]);
    EXPECT_EQ(table->GetPlayerAt(banker)->Silver, silverBefore + result.SilverChanges[banker]);
    // The level in the record is the one already stored in the player, not the one he had before
    // the game.
    EXPECT_EQ(table->GetPlayerAt(banker)->Level, result.Levels[banker]);
    EXPECT_GT(result.ScoreChanges[banker], 0);
    EXPECT_EQ(result.Stake, table->GetSilverUnit());
    EXPECT_STREQ(result.Titles[banker], "\xb8\xdf\xca\xd6");

    PlayerResultHeader header{};
    PlayerResultEntry entries[3];
    ASSERT_EQ(table->BuildResultEntries(result, 5, header, entries, 3), 3);
    EXPECT_EQ(header.ChairCount, 3);
    // SeatPlayers gives chair c the user id c + 1, so this shows that the entries are in chair
    // order.
    EXPECT_EQ(entries[banker].UserId, banker + 1);
    EXPECT_EQ(entries[banker].Win, 1);
    EXPECT_EQ(entries[banker].ScoreChange, result.ScoreChanges[banker]);
    // Room for fewer entries than chairs is no error: the list is cut and the number written is
    // returned.
    EXPECT_EQ(table->BuildResultEntries(result, 5, header, entries, 2), 2);
}

TEST(TableRecords, SnapshotShowsOnlyWhatTheAskingChairMaySee)
{
    auto table = StartedTable(41);
    const int banker = table->GetBanker();
    const int other = table->GetNextChair(banker);
    // make_unique also clears the snapshot.
    auto snapshot = std::make_unique<TableSnapshot>();
    EXPECT_EQ(table->GetSnapshot(snapshot.get(), sizeof(TableSnapshot) - 1, banker, false), 0);
    ASSERT_EQ(table->GetSnapshot(snapshot.get(), sizeof(TableSnapshot), banker, false), 1);
    EXPECT_EQ(snapshot->ChairCount, 3);
    EXPECT_EQ(snapshot->CounterWord, 1);
    EXPECT_EQ(snapshot->GameNumber, 1);
    EXPECT_EQ(snapshot->Banker, banker);
    EXPECT_EQ(snapshot->CardValues[0], 108);
    EXPECT_EQ(snapshot->MinRunLengths[1], 5);
    EXPECT_EQ(snapshot->BottomCards[0], table->GetBottomCards()[0]);
    // The array has more slots than there are bottom cards; those behind the third are marked
    // empty.
    EXPECT_EQ(snapshot->BottomCards[3], NO_CARD);
    const auto hand = table->HandList(banker);
    // Compares the full throw list, so the padding behind the last card must be NO_CARD as well.
    EXPECT_TRUE(std::equal(hand.begin(), hand.end(), snapshot->Hands[banker]));
    EXPECT_TRUE(AllEmpty(snapshot->Hands[other]));
    EXPECT_EQ(snapshot->TableChair, -1);
    EXPECT_EQ(snapshot->Contract, 100);

    // The snapshot still holds the bottom cards and the banker's hand from the call before, so the
    // checks below fail if a withheld field is merely skipped instead of being set empty.
    ASSERT_EQ(table->GetSnapshot(snapshot.get(), sizeof(TableSnapshot), other, true), 1);
    EXPECT_EQ(snapshot->BottomCards[0], NO_CARD);
    EXPECT_TRUE(AllEmpty(snapshot->Hands[other]));
    EXPECT_TRUE(AllEmpty(snapshot->Hands[banker]));
}
