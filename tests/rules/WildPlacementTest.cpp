/*
 * Checks which value a play gets when jokers stand in for missing cards. One test runs a table of
 * worked hands through DescribeAsType, one calls the run describers directly on a count table, and
 * one compares joker hands with a search that tries natural cards in the jokers' place. That
 * search asks the same engine, so it relies on the engine being right for hands without jokers.
 * Each test builds its own engine, and the tests share no state.
 */
#include "rules/ZelkTableModel.h"
#include "tests/rules/RulesTestCards.h"

#include <gtest/gtest.h>

#include <random>

namespace {

struct DescribeRow {
    std::vector<int> values;
    int jokers;
    uint32_t type;
    uint32_t found;  // the bit, or 0 when the cards are not that type
    // Compared only when found is not 0; rows that must not match carry a 0 here.
    int value;
};

}  // namespace

TEST(WildPlacement, JokersStandAtTheHighestWorkableValue)
{
    const CZelkTableModel engine(CLIENT_TABLE_MODEL_PARAMS);
    // Each row can be worked by hand. {12} with four jokers makes a five-card run that has to hold
    // 12 and stop before 13, so its highest start is 8. {3, 5, 7} with two jokers makes three
    // sevens and leaves 3 and 5 as the attached cards, so the value is 7.
    const DescribeRow rows[] = {
        // Tried at 13, 12, ..., 8 first, then 7 fits; the placement at 2 (value 2) never comes.
        {{3, 4, 5, 6}, 1, CT_STRAIGHT, CT_STRAIGHT, 3},
        {{3, 4, 6, 7}, 1, CT_STRAIGHT, CT_STRAIGHT, 3},
        {{1, 2, 3, 4}, 1, CT_STRAIGHT, CT_STRAIGHT, 1},
        {{12}, 4, CT_STRAIGHT, CT_STRAIGHT, 8},
        {{1}, 4, CT_STRAIGHT, CT_STRAIGHT, 1},
        {{6, 7}, 3, CT_STRAIGHT, CT_STRAIGHT, 6},
        {{11, 12}, 3, CT_STRAIGHT, CT_STRAIGHT, 8},
        {{12, 13}, 3, CT_STRAIGHT, 0, 0},  // rank 13 may not stand in a run
        {{3, 4, 4, 5}, 1, CT_STRAIGHT, 0, 0},
        {{5, 5, 6, 6, 7}, 1, CT_PAIR_RUN, CT_PAIR_RUN, 5},
        {{3, 3}, 4, CT_PAIR_RUN, CT_PAIR_RUN, 3},
        {{3, 12}, 4, CT_PAIR_RUN, 0, 0},
        {{5, 6}, 4, CT_AIRPLANE, CT_AIRPLANE, 5},
        {{5, 9}, 4, CT_AIRPLANE, 0, 0},
        {{8, 8, 9, 9}, 1, CT_TRIPLE_WITH_PAIR, CT_TRIPLE_WITH_PAIR, 9},
        {{3, 5, 7}, 2, CT_TRIPLE_WITH_PAIR, CT_TRIPLE_WITH_PAIR, 7},
        {{8, 8, 8}, 2, CT_TRIPLE_WITH_PAIR, 0, 0},
        {{8, 8}, 3, CT_TRIPLE_WITH_PAIR, 0, 0},
        {{4}, 4, CT_TRIPLE_WITH_PAIR, 0, 0},
        {{5, 5, 5, 5}, 1, CT_TRIPLE_WITH_PAIR, 0, 0},
        {{5, 5, 5, 5}, 1, CT_BOMB, CT_BOMB, 5},
        {{8, 8, 9}, 1, CT_TRIPLE_WITH_ONE, CT_TRIPLE_WITH_ONE, 8},
        {{8, 9}, 2, CT_TRIPLE_WITH_ONE, CT_TRIPLE_WITH_ONE, 9},
        {{8, 8}, 2, CT_TRIPLE_WITH_ONE, 0, 0},
        {{8}, 3, CT_TRIPLE_WITH_ONE, 0, 0},
        {{6}, 1, CT_PAIR, CT_PAIR, 6},
        {{}, 2, CT_PAIR, 0, 0},
        {{6}, 2, CT_TRIPLE, CT_TRIPLE, 6},
        {{6}, 1, CT_SINGLE, 0, 0},  // a joker is never a single
        {{}, 1, CT_SINGLE, 0, 0},
    };
    for (const DescribeRow& row : rows) {
        SCOPED_TRACE(::testing::PrintToString(row.values) + " jokers " +
                     std::to_string(row.jokers) + " as " + std::to_string(row.type));
        const auto list = Cards(row.values, row.jokers);
        // Zeroed for every row, because the run describers keep a higher value already present,
        // and one left by an earlier row would hide a wrong result.
        PlayDesc desc{};
        EXPECT_EQ(engine.DescribeAsType(list.data(), HAND_SLOTS, row.type, desc), row.found);
        if (row.found == 0) continue;
        EXPECT_EQ(desc.Type, row.found);
        // Holds for every matching row because each row has at least one joker.
        EXPECT_EQ(desc.Wild, 1);
        EXPECT_EQ(desc.Value, row.value);
    }
}

TEST(WildPlacement, RunDescribersOnlyRaiseTheValue)
{
    const CZelkTableModel engine(CLIENT_TABLE_MODEL_PARAMS);
    CardCountTable table{};
    // Five cards in all, so the best straight is 6 to 10, with value 6.
    const auto list = Cards({6, 7}, 3);
    engine.MakeCountTable(list.data(), HAND_SLOTS, table);

    PlayDesc desc{};
    // 9 is above the 6 this hand yields, so it must stay; the 2 set further down is below it and
    // must be raised to 6.
    desc.Value = 9;
    EXPECT_EQ(engine.DescribeWildStraight(table, desc, 5), CT_STRAIGHT);
    EXPECT_EQ(desc.Value, 9);
    EXPECT_EQ(desc.Wild, 1);
    desc.Value = 2;
    EXPECT_EQ(engine.DescribeWildStraight(table, desc, 5), CT_STRAIGHT);
    EXPECT_EQ(desc.Value, 6);

    // A describer that does not match leaves the descriptor alone; the table stays as it was.
    PlayDesc untouched{CT_BOMB, 0, 4, {}};
    // The table holds five cards, an odd number, so no run of pairs can use them all.
    EXPECT_EQ(engine.DescribeWildPairRun(table, untouched, 3), 0u);
    EXPECT_EQ(untouched.Type, CT_BOMB);
    EXPECT_EQ(untouched.Value, 4);
    EXPECT_EQ(untouched.Wild, 0);
    EXPECT_EQ(engine.CountWildCards(table), 3);
}

// Every run the describers find with jokers must be the best one a search over every
// substitution of natural values for the jokers finds.
TEST(WildPlacement, RunValuesMatchEveryPossibleSubstitution)
{
    const CZelkTableModel engine(CLIENT_TABLE_MODEL_PARAMS);
    // The seed is fixed, so a failing hand comes up again on the next run.
    std::mt19937 random(20261218);
    const struct {
        uint32_t type;
        // Copies of each value that the run needs.
        int size;
    } kinds[] = {{CT_STRAIGHT, 1}, {CT_PAIR_RUN, 2}, {CT_AIRPLANE, 3}};

    int found = 0;
    for (const auto& kind : kinds) {
        for (int round = 0; round < 150; ++round) {
            const int jokers = 1 + static_cast<int>(random() % 4);
            // A run of random length and start with `jokers` cards taken out, or random values.
            std::vector<int> values;
            // Two rounds in three start from a real run, since purely random values seldom form
            // one.
            if (round % 3 != 0) {
                const int length = 2 + static_cast<int>(random() % 6);
                const int start = 1 + static_cast<int>(random() % 12);
                // The cut at 13 keeps the values valid and still produces runs that reach 13.
                for (int v = start; v < start + length && v <= 13; ++v)
                    for (int c = 0; c < kind.size; ++c) values.push_back(v);
                // At least one natural card stays, even when there are more jokers than cards to
                // remove.
                for (int j = 0; j < jokers && values.size() > 1; ++j)
                    values.erase(values.begin() + random() % values.size());
            } else {
                const int count = 1 + static_cast<int>(random() % 7);
                for (int i = 0; i < count; ++i) values.push_back(1 + static_cast<int>(random() % 13));
            }
            std::vector<int> counts(14, 0);
            bool fits = true;
            // Only the random rounds can fail here, as a generated run has at most three copies of
            // a value.
            for (int v : values) fits = fits && ++counts[v] <= 4;
            if (!fits) continue;

            int best = 0;
            bool any = false;
            // Every multiset of natural values for the jokers.
            std::vector<int> pick(jokers, 1);
            // pick stays in non-descending order, so each multiset is tried once. Four jokers give
            // 1820 of them.
            while (true) {
                std::vector<int> natural = values;
                natural.insert(natural.end(), pick.begin(), pick.end());
                std::vector<int> copies(14, 0);
                bool possible = true;
                // At most four natural copies plus four jokers make eight the highest count that
                // can come up.
                for (int v : natural) possible = possible && ++copies[v] <= 8;
                PlayDesc plain{};
                if (possible && engine.DescribeAsType(Cards(natural, 0, THROW_SLOTS).data(),
                                                      THROW_SLOTS, kind.type, plain) != 0) {
                    best = any ? std::max(best, plain.Value) : plain.Value;
                    any = true;
                }
                // Raises the rightmost pick that is below 13 and sets those after it to the same
                // value: {1, 13} is followed by {2, 2}. The search ends when all picks are 13.
                int i = jokers - 1;
                while (i >= 0 && pick[i] == 13) --i;
                if (i < 0) break;
                ++pick[i];
                for (int k = i + 1; k < jokers; ++k) pick[k] = pick[i];
            }

            SCOPED_TRACE(::testing::PrintToString(values) + " jokers " + std::to_string(jokers) +
                         " as " + std::to_string(kind.type));
            PlayDesc wild{};
            const uint32_t bit =
                engine.DescribeAsType(Cards(values, jokers, THROW_SLOTS).data(), THROW_SLOTS,
                                      kind.type, wild);
            // Both directions count: the jokers must find a run exactly when some substitution
            // does.
            ASSERT_EQ(bit != 0, any);
            if (any) {
                EXPECT_EQ(wild.Value, best);
                ++found;
            }
        }
    }
    // The corpus must hold runs, not only misses.
    EXPECT_GT(found, 100);
}
