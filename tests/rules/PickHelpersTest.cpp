#include "rules/RankSearch.h"
#include "rules/ZelkTableModel.h"
#include "tests/rules/RulesTestCards.h"

#include <gtest/gtest.h>

TEST(PickHelpers, PickCardsOfValueInHandOrderWithinLimitAndCapacity)
{
    const CZelkTableModel engine(CLIENT_TABLE_MODEL_PARAMS);
    // Three 9s among other cards, and two jokers.
    auto hand = Cards({4, 9, 9, 11, 9, 3}, 2);
    std::swap(hand[0], hand[35]);  // the hand's slots may hold cards anywhere
    const CardId nines[] = {hand[1], hand[2], hand[4]};

    CardId out[8];
    int n = 0;
    EXPECT_EQ(engine.PickCardsOfValue(hand.data(), out, 8, n, 9, 2), 2);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(out[0], nines[0]);
    EXPECT_EQ(out[1], nines[1]);

    n = 1;  // appends behind what is there; max 0 is no limit
    EXPECT_EQ(engine.PickCardsOfValue(hand.data(), out, 8, n, 9, 0), 4);
    EXPECT_EQ(out[1], nines[0]);
    EXPECT_EQ(out[3], nines[2]);

    n = 0;  // the capacity bounds every write
    out[1] = -7;
    EXPECT_EQ(engine.PickCardsOfValue(hand.data(), out, 1, n, 9, 0), 1);
    EXPECT_EQ(out[1], -7);
    n = 8;
    EXPECT_EQ(engine.PickCardsOfValue(hand.data(), out, 8, n, 9, 0), 8);
    n = -1;
    EXPECT_EQ(engine.PickCardsOfValue(hand.data(), out, 8, n, 9, 0), -1);

    n = 0;
    EXPECT_EQ(engine.PickCardsOfValue(hand.data(), out, 8, n, 4, 0), 1);
    EXPECT_EQ(out[0], hand[35]);
    n = 0;  // value 0 is no card: the empty slots are never picked
    EXPECT_EQ(engine.PickCardsOfValue(hand.data(), out, 8, n, 0, 0), 0);

    n = 0;
    EXPECT_EQ(engine.PickWildCards(hand.data(), out, 8, n, 0), 2);
    EXPECT_EQ(out[0], 104);
    EXPECT_EQ(out[1], 105);
    n = 0;
    EXPECT_EQ(engine.PickWildCards(hand.data(), out, 8, n, 1), 1);
}

TEST(PickHelpers, FindRankWithCountAboveTestsExactCounts)
{
    RankCountTable ranks{};
    ranks[4] = 2;
    ranks[7] = 4;
    ranks[9] = 2;
    ranks[15] = 1;
    struct Row {
        int above, count, expected;
    };
    const Row rows[] = {
        {0, 2, 4}, {4, 2, 9}, {9, 2, 0}, {0, 3, 0},  // four 7s are no triple
        {0, 4, 7}, {0, 1, 15}, {15, 1, 0}, {16, 1, 0}, {16, 0, 0}, {-5, 2, 4},
    };
    for (const Row& row : rows)
        EXPECT_EQ(FindRankWithCountAbove(ranks, row.above, row.count), row.expected)
            << row.above << " " << row.count;
}
