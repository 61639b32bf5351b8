/*
 * Checks which play the engine reads in a list of cards. Classify returns the type and fills a
 * descriptor with the type, a wild mark and the deciding rank; with jokers more than one reading
 * may fit, and the type is then a union of bits. Tables of rows run through ExpectClassification,
 * first for natural cards and then with jokers. Further tests cover the slot count, IsTripleForm
 * and an engine whose runs wrap.
 */
#include "rules/ZelkTableModel.h"
#include "tests/rules/RulesTestCards.h"

#include <gtest/gtest.h>

namespace {

struct ClassifyRow {
    std::vector<int> values;  // natural values, 1..13 = "3".."2"
    int jokers;
    // Admits a bare triple and a triple with one card. CT_TRIPLE_WITH_PAIR is found without it.
    bool allowTripleForms;
    // 0 means the cards are no play; wild and value are then not checked.
    uint32_t type;
    // A mark, not a count: 6 with two jokers still gives 1.
    int wild;
    int value;
};

void ExpectClassification(const CZelkTableModel& engine, const ClassifyRow& row)
{
    const auto list = Cards(row.values, row.jokers);
    PlayDesc desc{};
    // A stale word that Classify must clear, which shows that it resets the descriptor and does
    // more than write the fields it uses.
    desc.Spare[2] = 77;
    const uint32_t type = engine.Classify(HAND_SLOTS, list.data(), desc, row.allowTripleForms);
    EXPECT_EQ(type, row.type);
    if (type == 0) return;
    EXPECT_EQ(desc.Type, row.type);
    EXPECT_EQ(desc.Wild, row.wild);
    EXPECT_EQ(desc.Value, row.value);
    EXPECT_EQ(desc.Spare[2], 0);
}

}  // namespace

TEST(Classify, NaturalCards)
{
    const CZelkTableModel engine(CLIENT_TABLE_MODEL_PARAMS);
    // A straight needs five cards and a pair run three pairs, within ranks 1 to 12, and the value
    // is the lowest rank of the run. For groups it is the rank of the group itself. Despite its
    // name, CT_TRIPLE_WITH_PAIR takes two loose cards as well: 8, 8, 8, 3, 4 is one with value 8.
    const ClassifyRow rows[] = {
        {{5}, 0, false, CT_SINGLE, 0, 5},
        {{13}, 0, false, CT_SINGLE, 0, 13},
        {{5, 5}, 0, false, CT_PAIR, 0, 5},
        {{5, 6}, 0, false, 0, 0, 0},
        {{3, 4, 5, 6, 7}, 0, false, CT_STRAIGHT, 0, 3},
        {{7, 3, 5, 4, 6}, 0, false, CT_STRAIGHT, 0, 3},
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, 0, false, CT_STRAIGHT, 0, 1},
        {{9, 10, 11, 12, 13}, 0, false, 0, 0, 0},  // rank 13 never in a run
        {{10, 11, 12, 13, 1}, 0, false, 0, 0, 0},  // no wrap-around
        {{3, 4, 5, 6}, 0, false, 0, 0, 0},         // four cards
        {{3, 4, 5, 6, 6, 7}, 0, false, 0, 0, 0},
        {{5, 5, 6, 6, 7, 7}, 0, false, CT_PAIR_RUN, 0, 5},
        {{10, 10, 11, 11, 12, 12, 9, 9}, 0, false, CT_PAIR_RUN, 0, 9},
        {{5, 5, 6, 6}, 0, false, 0, 0, 0},          // two pairs
        {{5, 5, 6, 6, 6, 7, 7}, 0, false, 0, 0, 0},
        {{11, 11, 12, 12, 13, 13}, 0, false, 0, 0, 0},
        {{8, 8, 8, 3, 3}, 0, false, CT_TRIPLE_WITH_PAIR, 0, 8},
        {{8, 8, 8, 3, 4}, 0, false, CT_TRIPLE_WITH_PAIR, 0, 8},
        {{3, 3, 13, 13, 13}, 0, false, CT_TRIPLE_WITH_PAIR, 0, 13},
        {{8, 8, 8, 3, 3, 3}, 0, false, 0, 0, 0},
        {{8, 8, 8}, 0, false, 0, 0, 0},
        {{8, 8, 8}, 0, true, CT_TRIPLE, 0, 8},
        {{8, 8, 8, 3}, 0, false, 0, 0, 0},
        {{8, 8, 8, 3}, 0, true, CT_TRIPLE_WITH_ONE, 0, 8},
        {{8, 8, 3, 3}, 0, true, 0, 0, 0},
        {{9, 9, 9, 9}, 0, false, CT_BOMB, 0, 9},
        {{9, 9, 9, 9}, 0, true, CT_BOMB, 0, 9},   // the bomb comes before everything
        {{9, 9, 9, 9, 9, 9, 9, 9}, 0, false, CT_BOMB, 0, 9},
        {{9, 9, 9, 9, 3}, 0, false, 0, 0, 0},
        {{5, 5, 5, 5, 6, 6, 6, 6}, 0, false, 0, 0, 0},  // two ranks of four
        {{5, 5, 5, 6, 6, 6}, 0, false, 0, 0, 0},        // triple runs are not played
        {{}, 0, false, 0, 0, 0},
    };
    for (const ClassifyRow& row : rows) {
        // The suffix tells apart rows with the same cards, such as 8, 8, 8, which is a play only
        // when triple forms are allowed.
        SCOPED_TRACE(::testing::PrintToString(row.values) + (row.allowTripleForms ? " +3" : ""));
        ExpectClassification(engine, row);
    }
}

TEST(Classify, WithJokers)
{
    const CZelkTableModel engine(CLIENT_TABLE_MODEL_PARAMS);
    // Jokers fill gaps or complete groups: 3, 4, 6, 7 and one joker make the straight from 3.
    // Where two triples are possible the higher counts, so 8, 8, 9, 9 and a joker have value 9.
    // With several readings the bits are joined: 5, 5 and four jokers are a bomb of six or the
    // pair run 5 to 7. 12, 13 and three jokers have no straight reading, because rank 13 stays out
    // of runs.
    const ClassifyRow rows[] = {
        // Jokers never form a play alone.
        {{}, 1, true, 0, 0, 0},
        {{}, 2, true, 0, 0, 0},
        {{}, 3, true, 0, 0, 0},
        {{}, 4, true, 0, 0, 0},
        {{6}, 1, false, CT_PAIR, 1, 6},
        {{6, 6}, 1, false, 0, 0, 0},
        {{6, 6}, 1, true, CT_TRIPLE, 1, 6},
        {{6}, 2, true, CT_TRIPLE, 1, 6},
        {{6, 6, 6}, 1, false, CT_BOMB, 1, 6},
        {{6, 6}, 2, true, CT_BOMB, 1, 6},
        {{5, 5, 5, 5}, 1, false, CT_BOMB, 1, 5},
        {{3, 4, 5, 6}, 1, false, CT_STRAIGHT, 1, 3},
        {{3, 4, 6, 7}, 1, false, CT_STRAIGHT, 1, 3},
        {{5, 5, 6, 6, 7}, 1, false, CT_PAIR_RUN, 1, 5},
        {{8, 8, 9, 9}, 1, false, CT_TRIPLE_WITH_PAIR, 1, 9},
        {{8, 8, 8, 3}, 1, false, CT_TRIPLE_WITH_PAIR, 1, 8},
        {{8, 8, 3, 4}, 1, false, CT_TRIPLE_WITH_PAIR, 1, 8},
        {{8, 8, 3}, 2, false, CT_TRIPLE_WITH_PAIR, 1, 8},
        {{3, 5, 8}, 2, false, CT_TRIPLE_WITH_PAIR, 1, 8},
        {{8, 8, 9}, 1, false, 0, 0, 0},
        {{8, 8, 9}, 1, true, CT_TRIPLE_WITH_ONE, 1, 8},
        {{8, 9}, 2, true, CT_TRIPLE_WITH_ONE, 1, 9},
        // The two readings of 6, 7 and three jokers: the straight, found last, only raises.
        {{6, 7}, 3, false, CT_TRIPLE_WITH_PAIR | CT_STRAIGHT, 1, 7},
        {{12, 13}, 3, false, CT_TRIPLE_WITH_PAIR, 1, 13},
        {{5, 6}, 4, false, CT_PAIR_RUN | CT_STRAIGHT, 1, 5},
        {{5, 5}, 4, false, CT_BOMB | CT_PAIR_RUN, 1, 5},
        {{5, 9}, 2, false, 0, 0, 0},
        {{3, 9, 9, 9, 9}, 1, false, 0, 0, 0},
    };
    for (const ClassifyRow& row : rows) {
        SCOPED_TRACE(::testing::PrintToString(row.values) + " jokers " +
                     std::to_string(row.jokers) + (row.allowTripleForms ? " +3" : ""));
        ExpectClassification(engine, row);
    }
}

TEST(Classify, CardsMayStandAnywhereInTheList)
{
    const CZelkTableModel engine(CLIENT_TABLE_MODEL_PARAMS);
    auto list = Cards({}, 0, THROW_SLOTS);
    // The two fours lie at the far ends with a joker between them, so a scan that stopped at the
    // first empty slot would miss cards.
    list[63] = NaturalCard(4, 0);
    list[20] = 105;
    list[2] = NaturalCard(4, 1);
    PlayDesc desc{};
    EXPECT_EQ(engine.Classify(THROW_SLOTS, list.data(), desc, true), CT_TRIPLE);
    EXPECT_EQ(desc.Wild, 1);
    EXPECT_EQ(desc.Value, 4);
    // The slot count bounds what is read: without the last slot, one card and a joker.
    EXPECT_EQ(engine.Classify(63, list.data(), desc, true), CT_PAIR);
}

TEST(Classify, TripleFormsWithAndWithoutJokers)
{
    const CZelkTableModel engine(CLIENT_TABLE_MODEL_PARAMS);
    struct Row {
        std::vector<int> values;
        int jokers;
        bool triple;
    };
    // The form is three equal cards, alone or with one other, jokers counting as needed. 8, 8 and
    // two jokers fail because they make four of a kind, which is a bomb, and jokers without a
    // natural card fail too.
    const Row rows[] = {
        {{8, 8, 8}, 0, true},   {{8, 8, 8, 3}, 0, true}, {{8, 8, 3}, 1, true},
        {{8}, 2, true},         {{8, 9}, 2, true},       {{8, 8}, 2, false},
        {{8, 8, 3, 3}, 0, false}, {{8, 8, 8, 8}, 0, false}, {{}, 3, false},
        {{8, 8}, 0, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::PrintToString(row.values) + " jokers " +
                     std::to_string(row.jokers));
        EXPECT_EQ(engine.IsTripleForm(HAND_SLOTS, Cards(row.values, row.jokers).data()),
                  row.triple);
    }
}

TEST(Classify, WrappingRunsStartBelowRankOne)
{
    // An engine whose options let runs wrap (and allow rank 13 in them).
    TableModelParams params = CLIENT_TABLE_MODEL_PARAMS;
    // The whole option word is replaced, so wrapping is the only option this engine has.
    params.Options = TMO_RUN_WRAP;
    const CZelkTableModel engine(params);
    // A run that wraps has its starting rank less 14 as value: from 12 it is -2, from 13 it is -1.
    // It therefore ranks below a run starting at 1, while 8 to 12 does not wrap and keeps 8.
    const ClassifyRow rows[] = {
        {{12, 13, 1, 2, 3}, 0, false, CT_STRAIGHT, 0, -2},
        {{13, 1, 2, 3, 4}, 0, false, CT_STRAIGHT, 0, -1},
        {{8, 9, 10, 11, 12}, 0, false, CT_STRAIGHT, 0, 8},
        {{13, 13, 1, 1, 2, 2}, 0, false, CT_PAIR_RUN, 0, -1},
    };
    for (const ClassifyRow& row : rows) {
        SCOPED_TRACE(::testing::PrintToString(row.values));
        ExpectClassification(engine, row);
    }
    // The client's options: neither wraps.
    const CZelkTableModel client(CLIENT_TABLE_MODEL_PARAMS);
    PlayDesc desc{};
    EXPECT_EQ(client.Classify(HAND_SLOTS, Cards({12, 13, 1, 2, 3}).data(), desc, false), 0u);
}
