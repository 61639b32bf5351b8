/*
 * Checks the lowest layer of the card rules: how a card id maps to suit, rank, value and name, and
 * how lists of ids become count tables. Most tests follow one path: a list goes through
 * MakeCountTable, the result is totalled, turned into a rank table or stripped of wild cards, and
 * the sums must agree at each stage. The engine objects are const and built per test, so the tests
 * share no engine state. One test also writes, reads back and deletes a log file in the module's
 * directory.
 */
#include "rules/Cards.h"
#include "net/PvkLog.h"
#include "net/PvkUtil.h"
#include "rules/ZelkTableModel.h"
#include "tests/rules/RulesTestCards.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <numeric>
#include <string>

namespace {

// The size must not exceed 64, the length of the array behind it. The x fill keeps a call that
// writes nothing from passing as an empty name.
std::string Name(CardId id, int size = 64)
{
    char text[64];
    std::fill(std::begin(text), std::end(text), 'x');
    GetCardName(id, text, size);
    return text;
}

}  // namespace

TEST(Cards, SuitRankAndValueOfEveryKindOfId)
{
    const CZelkTableModel engine(CLIENT_TABLE_MODEL_PARAMS);
    struct Row {
        CardId id;
        int suit, rank, value;
    };
    // Each suit spans 26 ids, two runs of 13 ranks: 51 is 26 + 25, so suit 1 and rank 25 % 13 + 1
    // = 13. Jokers have ranks 1 and 2 but values 15 and 16, which keeps them apart from the
    // natural cards.
    const Row rows[] = {
        {0, 0, 1, 1},    {12, 0, 13, 13}, {13, 0, 1, 1},   {25, 0, 13, 13},
        {26, 1, 1, 1},   {51, 1, 13, 13}, {78, 3, 1, 1},   {103, 3, 13, 13},
        {104, 4, 1, 15}, {105, 4, 2, 16}, {106, 4, 1, 15}, {107, 4, 2, 16},
        {-1, -1, 0, 0},  {108, -1, 0, 0}, {-5, -1, 0, 0},  {1000, -1, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.id);
        EXPECT_EQ(GetCardSuit(row.id), row.suit);
        EXPECT_EQ(GetCardRank(row.id), row.rank);
        EXPECT_EQ(engine.GetCardValue(row.id), row.value);
    }
}

TEST(Cards, WholeDeckCountsTwiceEveryKindAndEightOfEveryRank)
{
    const CZelkTableModel engine(CLIENT_TABLE_MODEL_PARAMS);
    CardId deck[DECK_CARDS];
    std::iota(std::begin(deck), std::end(deck), 0);
    CardCountTable counts{};
    EXPECT_EQ(engine.MakeCountTable(deck, DECK_CARDS, counts), 108);
    for (int i = 0; i < COUNT_TABLE_SLOTS; ++i) {
        // A suit takes 14 slots and its slot 0 stays empty, so the index is suit * 14 + rank. The
        // jokers, as suit 4, land on 57 and 58.
        const bool used = i < 59 && i % 14 != 0;
        EXPECT_EQ(counts[i], used ? 2 : 0) << "index " << i;
    }
    RankCountTable ranks{};
    EXPECT_EQ(engine.MakeRankTable(counts, ranks), 108);
    for (int v = 0; v < COUNT_TABLE_SLOTS; ++v) {
        // Four suits times two copies make 8 per rank, and each joker value has 2: 13 * 8 + 2 * 2
        // = 108. Value 14 is never used.
        const int expected = (v >= 1 && v <= 13) ? 8 : (v == 15 || v == 16) ? 2 : 0;
        EXPECT_EQ(ranks[v], expected) << "value " << v;
    }
    EXPECT_EQ(engine.SumCountTable(counts), 108);
    EXPECT_EQ(engine.SumRankTable(ranks), 108);
}

TEST(Cards, NamesAreGbkAndCutWholeCharacters)
{
    // Rank 12 is the ace, as rank 1 is the 3. The literal is split because A is a hex digit and
    // would otherwise join the escape before it.
    EXPECT_EQ(Name(2 * 26 + 11), "\xba\xec\xd0\xc4" "A");  // 红心A
    EXPECT_EQ(Name(106), "\xd0\xa1\xcd\xf5");              // 小王
    EXPECT_EQ(Name(107), "\xb4\xf3\xcd\xf5");              // 大王
    EXPECT_EQ(Name(0), "\xb7\xbd\xbf\xe9" "3");            // 方块3
    EXPECT_EQ(Name(3 * 26 + 13 + 12), "\xba\xda\xcc\xd2" "2");  // 黑桃2, second deck
    EXPECT_EQ(Name(26 + 7), "\xc3\xb7\xbb\xa8" "10");           // 梅花10
    // Four bytes hold one character and the NUL, never half of the second.
    EXPECT_EQ(Name(2 * 26 + 11, 4), "\xba\xec");
    // One byte has room for the NUL alone.
    EXPECT_EQ(Name(2 * 26 + 11, 1), "");
    EXPECT_EQ(Name(108), "");
    EXPECT_EQ(Name(-1), "");
}

TEST(Cards, ListHelpersSkipEmptySlots)
{
    CardId list[6] = {5, 5, 5, 5, 5, 5};
    EXPECT_EQ(ClearCardList(list, 6), -1);
    for (CardId id : list) EXPECT_EQ(id, NO_CARD);
    EXPECT_EQ(ClearCardList(list, 0), -1);

    const CardId cards[] = {-1, 40, -1, 107, 0, -1};
    EXPECT_EQ(CountCardsInList(cards, 6), 3);
    EXPECT_EQ(FirstCardInList(cards, 6), 40);
    EXPECT_EQ(FirstCardInList(cards, 1), -1);
    // Repeated empty slots are not duplicates.
    EXPECT_TRUE(AreCardsDistinct(cards, 6));
    const CardId twice[] = {-1, 40, 7, 40};
    EXPECT_FALSE(AreCardsDistinct(twice, 4));
    // The second 40 lies beyond the first three entries.
    EXPECT_TRUE(AreCardsDistinct(twice, 3));
    const int values[] = {2, 0, 5, -1};
    // Here -1 is a plain number, not an empty slot: 2 + 0 + 5 - 1 = 6.
    EXPECT_EQ(SumInts(values, 4), 6);
}

TEST(Cards, IdsOutsideTheDeckAreNeverCounted)
{
    // Ids come from server records: anything outside 0..107 is skipped, not counted somewhere
    // before or after the table, and not logged (a server sending such ids would flood the log).
    const CZelkTableModel engine(CLIENT_TABLE_MODEL_PARAMS);
    // Only 4 and 17 are in the deck. They are the two copies of suit 0, rank 5, so both count at
    // index 5.
    const CardId list[] = {108, 200, -7, 4, 4 + 13, 1 << 30, -1};
    CardCountTable counts{};
    PvkLogInit("RulesCardIds", 0);
    EXPECT_EQ(engine.MakeCountTable(list, 7, counts), 2);
    PvkLogTerm();
    char dir[PVK_PATH_MAX_OUT];
    ASSERT_TRUE(PvkGetModuleDir(dir));
    SYSTEMTIME now;
    GetLocalTime(&now);
    const std::string file = PvkLogFileName(now, dir, "RulesCardIds");
    std::ifstream in(file, std::ios::binary);
    const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    // The stream is closed first, since Windows may refuse to delete a file that is still open.
    DeleteFileA(file.c_str());
    EXPECT_EQ(log, "");

    EXPECT_EQ(counts[5], 2);
    EXPECT_EQ(engine.SumCountTable(counts), 2);
    EXPECT_EQ(CountCardsInList(list, 7), 2);

    PlayDesc desc{};
    // All seven slots are passed, yet only the two valid cards shape the play, a pair of value 5.
    EXPECT_EQ(engine.Classify(7, list, desc, false), CT_PAIR);
    EXPECT_EQ(desc.Value, 5);
    EXPECT_FALSE(engine.IsAllWild(7, list));
    // Jokers among ids outside the deck: the jokers are all the cards there are.
    auto jokers = Cards({}, 2);
    jokers[5] = 108;
    jokers[6] = -7;
    EXPECT_TRUE(engine.IsAllWild(HAND_SLOTS, jokers.data()));
}

TEST(Cards, RankHelpersTestExactCounts)
{
    const CZelkTableModel engine(CLIENT_TABLE_MODEL_PARAMS);
    RankCountTable ranks{};
    EXPECT_EQ(engine.GetLowestRank(ranks), 0);
    EXPECT_EQ(engine.GetHighestRank(ranks), 0);
    // An empty table gives -1 here but 0 from the lowest and highest lookups, so callers must test
    // for different values.
    EXPECT_EQ(engine.FirstUsedRank(ranks), -1);
    ranks[5] = 3;
    ranks[9] = 2;
    ranks[11] = 2;
    EXPECT_EQ(engine.FindHighestRankWithCount(ranks, 2), 11);
    EXPECT_EQ(engine.FindRankWithCount(ranks, 2), 11);  // this game takes the highest group
    EXPECT_EQ(engine.FindHighestRankWithCount(ranks, 3), 5);
    // The count must match exactly: groups of 2 and 3 do not answer a search for 1.
    EXPECT_EQ(engine.FindHighestRankWithCount(ranks, 1), 0);
    ranks[9] = 0;
    ranks[11] = 0;
    EXPECT_EQ(engine.FindHighestRankWithCount(ranks, 2), 0);  // a triple is no pair
    EXPECT_EQ(engine.GetLowestRank(ranks), 5);
    EXPECT_EQ(engine.FirstUsedRank(ranks), 5);
}

TEST(Cards, JokersAreTheEngineWildCards)
{
    const CZelkTableModel engine(CLIENT_TABLE_MODEL_PARAMS);
    const auto hand = Cards({5, 5, 9}, 3);
    CardCountTable counts{};
    engine.MakeCountTable(hand.data(), HAND_SLOTS, counts);
    EXPECT_EQ(engine.CountWildCards(counts), 3);
    EXPECT_TRUE(engine.IsWildIndex(57));
    EXPECT_TRUE(engine.IsWildIndex(58));
    EXPECT_FALSE(engine.IsWildIndex(56));
    // Removal changes the table itself, so the six counted cards drop to three and a later count
    // of wild cards finds none.
    EXPECT_EQ(engine.RemoveWildCards(counts), 3);
    EXPECT_EQ(engine.SumCountTable(counts), 3);
    EXPECT_EQ(engine.CountWildCards(counts), 0);

    EXPECT_TRUE(engine.IsAllWild(HAND_SLOTS, Cards({}, 2).data()));
    // A hand without cards also counts as all wild, so a true answer does not prove that a joker
    // is present.
    EXPECT_TRUE(engine.IsAllWild(HAND_SLOTS, Cards({}).data()));
    EXPECT_FALSE(engine.IsAllWild(HAND_SLOTS, hand.data()));
}
