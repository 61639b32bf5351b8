#include "rules/ZelkTableModel.h"
#include "tests/rules/ClimbTestTable.h"
#include "tests/rules/RulesTestCards.h"

#include <gtest/gtest.h>

namespace {

struct CompareRow {
    std::vector<int> newValues;
    int newJokers;
    std::vector<int> prevValues;
    int prevJokers;
    int expected;
};

// Both plays classified as the client does: the new one as a selection, the previous one with
// triple forms (a last-cards triple may lie on the table).
int Compare(const CZelkTableModel& engine, const CompareRow& row)
{
    const auto newList = Cards(row.newValues, row.newJokers);
    const auto prevList = Cards(row.prevValues, row.prevJokers);
    PlayDesc newDesc{};
    PlayDesc prevDesc{};
    engine.Classify(HAND_SLOTS, newList.data(), newDesc, false);
    engine.Classify(HAND_SLOTS, prevList.data(), prevDesc, true);
    return engine.ComparePlays(HAND_SLOTS, newList.data(), newDesc, prevList.data(), prevDesc);
}

}  // namespace

TEST(ComparePlays, PlaysOfTheGame)
{
    const CZelkTableModel engine(CLIENT_TABLE_MODEL_PARAMS);
    const CompareRow rows[] = {
        // Any bomb beats every other kind; nothing else beats a bomb.
        {{7, 7, 7, 7}, 0, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 0, 1},
        {{3, 4, 5, 6, 7}, 0, {9, 9, 9, 9}, 0, -2},
        {{7, 7, 7, 7}, 0, {5, 5, 5, 3, 3}, 0, 1},
        {{7, 7, 7}, 1, {5, 5}, 0, 1},
        // Bigger bombs beat smaller ones; the rank decides between bombs of one size.
        {{3, 3, 3, 3, 3}, 0, {9, 9, 9, 9}, 0, 1},
        {{9, 9, 9, 9}, 0, {3, 3, 3, 3, 3}, 0, -1},
        {{8, 8, 8, 8}, 0, {8, 8, 8}, 1, 0},
        {{9, 9, 9, 9}, 0, {8, 8, 8}, 1, 1},
        {{7}, 3, {8, 8, 8, 8}, 0, -1},
        {{12, 12}, 2, {11, 11, 11, 11}, 0, 1},
        // Runs: same kind and the same number of cards.
        {{4, 5, 6, 7, 8}, 0, {3, 4, 5, 6, 7, 8}, 0, -2},
        {{4, 5, 6, 7, 8}, 0, {3, 4, 5, 6, 7}, 0, 1},
        {{3, 4, 5, 6, 7}, 0, {4, 5, 6, 7, 8}, 0, -1},
        {{4, 5, 7, 8}, 1, {4, 5, 6, 7, 8}, 0, 0},
        {{6, 6, 7, 7, 8, 8}, 0, {5, 5, 6, 6, 7, 7}, 0, 1},
        {{6, 6, 7, 7, 8, 8}, 0, {3, 4, 5, 6, 7, 8}, 0, -2},
        {{6, 7, 7, 8, 8}, 1, {5, 5, 6, 6, 7, 7}, 0, 1},
        // Pairs and singles.
        {{9, 9}, 0, {8, 8}, 0, 1},
        {{9}, 1, {9, 9}, 0, 0},
        {{8, 8}, 0, {9}, 1, -1},
        {{9}, 0, {8}, 0, 1},
        {{9}, 0, {9, 9}, 0, -2},
        // Triples with pair; a last-cards triple is beaten by a higher triple with pair only.
        {{9, 9, 9, 4, 4}, 0, {8, 8, 8, 3, 3}, 0, 1},
        {{9, 9, 4, 4}, 1, {9, 9, 9, 3, 3}, 0, 0},
        {{5, 5, 5, 9, 9}, 0, {4, 4, 4}, 0, 1},
        {{5, 5, 5, 9, 9}, 0, {6, 6, 6}, 0, -1},
        {{5, 5}, 0, {4, 4, 4}, 0, -2},
        {{5, 5, 5, 9, 9}, 0, {4, 4, 4, 12}, 0, 1},
        {{5, 5, 5, 9, 9}, 0, {6, 6, 3}, 1, -1},
        {{5, 5, 5, 9, 9}, 0, {8, 8, 8, 3, 4, 5}, 0, -2},
    };
    for (const CompareRow& row : rows) {
        SCOPED_TRACE(::testing::PrintToString(row.newValues) + "+" + std::to_string(row.newJokers) +
                     " on " + ::testing::PrintToString(row.prevValues) + "+" +
                     std::to_string(row.prevJokers));
        EXPECT_EQ(Compare(engine, row), row.expected);
    }
}

TEST(ComparePlays, RulesReadOnlyTheTypeWords)
{
    const CZelkTableModel engine(CLIENT_TABLE_MODEL_PARAMS);
    const auto four = Cards({}, 4);
    const auto bomb = Cards({8, 8, 8, 8});
    const auto pair = Cards({4, 4});
    const auto single = Cards({3});
    const auto jokers = Cards({}, 2);
    const auto joker = Cards({}, 1);
    struct Row {
        const std::vector<CardId>* newList;
        uint32_t newType;
        const std::vector<CardId>* prevList;
        uint32_t prevType;
        int expected;
    };
    const Row rows[] = {
        {&bomb, CT_BOMB, &four, CT_JOKER_BOMB, -1},
        {&four, CT_JOKER_BOMB, &bomb, CT_BOMB, 1},
        {&four, CT_JOKER_BOMB, &pair, CT_PAIR, 1},
        // An unresolved wild reading on the table is not comparable.
        {&bomb, CT_BOMB, &bomb, CT_BOMB | CT_STRAIGHT, -2},
        {&pair, CT_PAIR, &pair, 0, -2},
        {&pair, CT_PAIR, &pair, CT_AIRPLANE, -2},
        // Two jokers as a pair and a joker as a single are worth nothing.
        {&jokers, CT_PAIR, &pair, CT_PAIR, -1},
        {&joker, CT_SINGLE, &single, CT_SINGLE, -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.newType) + " on " + std::to_string(row.prevType));
        PlayDesc newDesc{row.newType, 0, 0, {}};
        PlayDesc prevDesc{row.prevType, 0, 0, {}};
        EXPECT_EQ(engine.ComparePlays(HAND_SLOTS, row.newList->data(), newDesc,
                                      row.prevList->data(), prevDesc),
                  row.expected);
    }
}

// A descriptor straight from Classify carries the value of its group reading; comparing it as a
// run must not start from that value.
TEST(ComparePlays, StaleValuesFromClassifyDoNotLeakIntoTheComparison)
{
    const CZelkTableModel engine(CLIENT_TABLE_MODEL_PARAMS);
    const auto selection = Cards({6, 7}, 3);
    const auto table = Cards({6, 7, 8, 9, 10});
    PlayDesc newDesc{};
    PlayDesc prevDesc{};
    ASSERT_EQ(engine.Classify(HAND_SLOTS, selection.data(), newDesc, false),
              CT_TRIPLE_WITH_PAIR | CT_STRAIGHT);
    ASSERT_EQ(newDesc.Value, 7);
    ASSERT_EQ(engine.Classify(HAND_SLOTS, table.data(), prevDesc, false), CT_STRAIGHT);
    // 6 to 10 against 6 to 10: equal, so it does not beat the table.
    EXPECT_EQ(engine.ComparePlays(HAND_SLOTS, selection.data(), newDesc, table.data(), prevDesc), 0);
    EXPECT_EQ(newDesc.Type, CT_STRAIGHT);
    EXPECT_EQ(newDesc.Value, 6);
    EXPECT_EQ(prevDesc.Value, 6);

    // The same descriptor described as the straight the player chose.
    PlayDesc chosen{};
    engine.Classify(HAND_SLOTS, selection.data(), chosen, false);
    EXPECT_EQ(engine.DescribeAsType(selection.data(), HAND_SLOTS, CT_STRAIGHT, chosen), CT_STRAIGHT);
    EXPECT_EQ(chosen.Value, 6);
    EXPECT_EQ(chosen.Wild, 1);
}

TEST(ComparePlays, DescribeAsTypeAnswersTheMatchedBitOrNothing)
{
    const CZelkTableModel engine(CLIENT_TABLE_MODEL_PARAMS);
    const auto straight = Cards({3, 4, 5, 6, 7});
    struct Row {
        std::vector<int> values;
        int jokers;
        uint32_t type;
        uint32_t found;
        int value;
    };
    const Row rows[] = {
        {{3, 4, 5, 6, 7}, 0, CT_STRAIGHT, CT_STRAIGHT, 3},
        {{3, 4, 5, 6, 7}, 0, CT_PAIR_RUN, 0, 0},
        {{3, 4, 5, 6, 7}, 0, CT_FOUR_PLUS, 0, 0},
        {{3, 4, 5, 6, 7}, 0, 0x80000000u, 0, 0},
        {{9}, 0, CT_SINGLE, CT_SINGLE, 9},
        {{9, 9, 9, 9}, 0, CT_BOMB, CT_BOMB, 9},
        {{9, 9, 9, 3}, 0, CT_TRIPLE_WITH_ONE, CT_TRIPLE_WITH_ONE, 9},
        {{5, 5, 5, 6, 6, 6}, 0, CT_AIRPLANE, CT_AIRPLANE, 5},
        {{5, 5, 5, 6, 6, 6, 9, 10}, 0, CT_AIRPLANE_WINGS, CT_AIRPLANE_WINGS, 6},
        {{5, 5, 5, 6, 6, 6, 9, 9}, 0, CT_AIRPLANE_WINGS, CT_AIRPLANE_WINGS, 6},
        {{5, 5, 5, 7, 7, 7, 9, 10}, 0, CT_AIRPLANE_WINGS, 0, 0},
        {{5, 5, 6, 6, 6, 9}, 1, CT_AIRPLANE_WINGS, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::PrintToString(row.values) + " as " + std::to_string(row.type));
        PlayDesc desc{CT_SINGLE, 1, 12, {}};
        const auto list = Cards(row.values, row.jokers);
        EXPECT_EQ(engine.DescribeAsType(list.data(), HAND_SLOTS, row.type, desc), row.found);
        EXPECT_EQ(desc.Value, row.value);  // cleared, then written only by a match
        EXPECT_EQ(desc.Wild, 0);
        EXPECT_EQ(desc.Type, row.found != 0 ? row.found : CT_SINGLE);
    }
}

TEST(ComparePlays, JokerBombAndCardCounts)
{
    const CZelkTableModel engine(CLIENT_TABLE_MODEL_PARAMS);
    // All four jokers and nothing else, whatever their order.
    struct JokerRow {
        int small, big, other;
        uint32_t expected;
    };
    const JokerRow jokers[] = {
        {2, 2, 0, CT_JOKER_BOMB}, {2, 1, 0, 0}, {1, 3, 0, 0}, {2, 2, 1, 0}, {0, 0, 0, 0},
    };
    for (const JokerRow& row : jokers) {
        SCOPED_TRACE(std::to_string(row.small) + " small, " + std::to_string(row.big) + " big");
        RankCountTable ranks{};
        ranks[SMALL_JOKER_VALUE] = row.small;
        ranks[BIG_JOKER_VALUE] = row.big;
        ranks[5] = row.other;
        EXPECT_EQ(engine.IsJokerBomb(ranks), row.expected);
    }

    // Fewer cards, or the special single against it, rank below; the generic layer ranks none.
    struct CountRow {
        std::vector<CardId> a, b;
        int expected;
        bool specialB;
    };
    const CountRow counts[] = {
        {{1, 2, 3}, {4, 5, 6, 7, 8}, -1, false},
        {{4, 5, 6, 7, 8}, {1, 2, 3}, 0, false},
        {{4, 5, 6}, {1, 2, 3}, 0, false},
        {{4, 5, 6}, {-1, 53, -1}, -1, true},
        {{}, {53}, -1, true},
        {{4, 5, 6}, {53, 2}, 0, false},
        {{53}, {52}, 0, false},
        {{4, 5, 6}, {}, 0, false},
    };
    const CClimbTestTable generic;
    for (const CountRow& row : counts) {
        SCOPED_TRACE(::testing::PrintToString(row.a) + " against " + ::testing::PrintToString(row.b));
        std::vector<CardId> a = row.a;
        std::vector<CardId> b = row.b;
        a.resize(8, NO_CARD);
        b.resize(8, NO_CARD);
        EXPECT_EQ(engine.CompareCardCounts(a.data(), 8, b.data()), row.expected);
        EXPECT_EQ(engine.IsSpecialSingle(b.data(), 8), row.specialB);
        EXPECT_EQ(generic.CompareCardCounts(a.data(), 8, b.data()), 0);
    }
}
