// The generic climbing layer on its own, with its kinds beside this game's on the same cards.
#include "rules/ZelkTableModel.h"
#include "tests/rules/ClimbTestTable.h"
#include "tests/rules/RulesTestCards.h"

#include <gtest/gtest.h>

namespace {

constexpr int kJokerIndexes[] = {57, 58};

CardCountTable CountOf(const CClimbTableModel& engine, const std::vector<CardId>& list)
{
    CardCountTable table{};
    engine.MakeCountTable(list.data(), static_cast<int>(list.size()), table);
    return table;
}

RankCountTable RanksOf(const CClimbTableModel& engine, const std::vector<int>& values, int jokers = 0)
{
    RankCountTable ranks{};
    engine.MakeRankTable(CountOf(engine, Cards(values, jokers)), ranks);
    return ranks;
}

std::vector<int> Repeat(std::initializer_list<std::pair<int, int>> groups)
{
    std::vector<int> values;
    for (const auto& [value, count] : groups) values.insert(values.end(), count, value);
    return values;
}

// Records the rank each single wild card was tried on, in the order of the search.
template <typename Engine>
class CRecordingEngine : public Engine {
public:
    using Engine::Engine;
    bool TestWildPlacement(int kind, const RankCountTable& ranks, int& value) const override
    {
        for (int v = 1; v <= 13; ++v)
            if (ranks[v] != Naturals[v]) Tried.push_back(v);
        return Engine::TestWildPlacement(kind, ranks, value);
    }
    RankCountTable Naturals{};
    mutable std::vector<int> Tried;
};

}  // namespace

TEST(ClimbLayer, PlaysReadInTheLayersKindsAndInTheGamesOwn)
{
    const CClimbTestTable generic;
    const CZelkTableModel game(CLIENT_TABLE_MODEL_PARAMS);
    struct Row {
        std::vector<int> values;
        int jokers;
        uint32_t kind;
        int value;
        uint32_t gameKind;  // the same cards read by this game's engine (its jokers are wild)
        int gameValue;
    };
    const Row rows[] = {
        {{9}, 0, CLIMB_SINGLE, 9, CT_SINGLE, 9},
        {{9, 9}, 0, CLIMB_PAIR, 9, CT_PAIR, 9},
        {{9, 9, 9}, 0, CLIMB_TRIPLE, 9, CT_TRIPLE, 9},
        {{3, 4, 5, 6, 7}, 0, CLIMB_STRAIGHT, 3, CT_STRAIGHT, 3},
        {{3, 4, 5, 6}, 0, 0, 0, 0, 0},
        {{9, 10, 11, 12, 13}, 0, 0, 0, 0, 0},
        {{5, 5, 6, 6, 7, 7}, 0, CLIMB_PAIR_RUN, 5, CT_PAIR_RUN, 5},
        {{5, 5, 5, 6, 6, 6}, 0, CLIMB_TRIPLE_RUN, 5, CT_AIRPLANE, 5},
        {{9, 9, 9, 9}, 0, CLIMB_BOMB, 9, CT_BOMB, 9},
        {Repeat({{9, 8}}), 0, CLIMB_BOMB, 9, CT_BOMB, 9},
        {{8, 8, 8, 3, 3}, 0, CLIMB_TRIPLE_WITH_PAIR, 8, CT_TRIPLE_WITH_PAIR, 8},
        // The layer's triple with pair needs the pair; this game takes two singles as well.
        {{8, 8, 8, 3, 4}, 0, 0, 0, CT_TRIPLE_WITH_PAIR, 8},
        // The layer's wings are a pair run as long as the triple run, this game's one card a
        // triple.
        {{5, 5, 5, 6, 6, 6, 9, 9, 10, 10}, 0, CLIMB_AIRPLANE_WINGS, 6, 0, 0},
        {{5, 5, 5, 6, 6, 6, 9, 9, 11, 11}, 0, 0, 0, 0, 0},
        {{5, 5, 5, 6, 6, 6, 9, 10}, 0, 0, 0, CT_AIRPLANE_WINGS, 6},
        {Repeat({{5, 4}, {6, 4}}), 0, 0, 0, 0, 0},
        // Without a wild list the jokers are cards of values 15 and 16; all four are the
        // joker bomb, above every value.
        {{}, 1, CLIMB_SINGLE, 15, CT_SINGLE, 15},
        {{}, 4, CLIMB_JOKER_BOMB, 17, CT_JOKER_BOMB, 17},
        {{}, 2, 0, 0, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::PrintToString(row.values) + " jokers " + std::to_string(row.jokers));
        const auto list = Cards(row.values, row.jokers, THROW_SLOTS);
        PlayDesc desc{CT_BOMB, 1, 99, {}};
        EXPECT_EQ(generic.DescribePlay(THROW_SLOTS, list.data(), desc), row.kind);
        EXPECT_EQ(desc.Type, row.kind);
        EXPECT_EQ(desc.Value, row.value);
        EXPECT_EQ(desc.Wild, 0);
        PlayDesc gameDesc{};
        EXPECT_EQ(game.DescribePlay(THROW_SLOTS, list.data(), gameDesc), row.gameKind);
        EXPECT_EQ(gameDesc.Value, row.gameValue);
    }
}

TEST(ClimbLayer, WildCardsFollowTheLayersRules)
{
    CClimbTestTable generic;
    const CZelkTableModel game(CLIENT_TABLE_MODEL_PARAMS);
    struct Row {
        std::vector<int> values;
        int jokers;
        uint32_t kind;
        int value;
    };
    // Without a wild list nothing is wild.
    PlayDesc plain{};
    EXPECT_EQ(generic.DescribePlay(THROW_SLOTS, Cards({3, 4, 5, 6}, 1, THROW_SLOTS).data(), plain), 0u);

    generic.SetWildIndexes(kJokerIndexes, 2);
    const Row plays[] = {
        {{3, 4, 5, 6}, 1, CLIMB_STRAIGHT, 3},
        {{6, 7}, 3, CLIMB_STRAIGHT, 6},
        {{5, 5, 6, 6, 7}, 1, CLIMB_PAIR_RUN, 5},
        {{5, 5, 5, 6}, 2, CLIMB_TRIPLE_RUN, 5},
        {{9, 9, 9}, 1, CLIMB_BOMB, 9},
        {{9}, 1, CLIMB_PAIR, 9},
        {{9, 9}, 1, CLIMB_TRIPLE, 9},
        {{8, 8, 3, 3}, 1, CLIMB_TRIPLE_WITH_PAIR, 3},
        {{}, 2, 0, 0},
    };
    for (const Row& row : plays) {
        SCOPED_TRACE(::testing::PrintToString(row.values) + " jokers " + std::to_string(row.jokers));
        PlayDesc desc{};
        EXPECT_EQ(generic.DescribePlay(THROW_SLOTS, Cards(row.values, row.jokers, THROW_SLOTS).data(), desc),
                  row.kind);
        EXPECT_EQ(desc.Value, row.value);
        EXPECT_EQ(desc.Wild, row.kind != 0 ? 1 : 0);
    }

    // The wild triple with pair: the layer turns the lowest pair into the triple and takes no
    // third value and no three wild cards; this game takes the highest pair and both.
    struct PairRow {
        std::vector<int> values;
        int jokers;
        int value;  // 0: no match
        int gameValue;
    };
    const PairRow pairs[] = {
        {{8, 8, 9, 9}, 1, 8, 9},
        {{8, 8, 8, 3}, 1, 8, 8},
        {{8, 8, 3}, 2, 8, 8},
        {{3, 5, 7}, 2, 0, 7},
        {{6, 7}, 3, 0, 7},
        {{5, 5, 5, 5}, 1, 0, 0},
    };
    for (const PairRow& row : pairs) {
        SCOPED_TRACE(::testing::PrintToString(row.values) + " jokers " + std::to_string(row.jokers));
        const auto list = Cards(row.values, row.jokers);
        PlayDesc desc{};
        EXPECT_EQ(generic.DescribeWildTripleWithPair(CountOf(generic, list), desc),
                  row.value != 0 ? CLIMB_TRIPLE_WITH_PAIR : 0u);
        EXPECT_EQ(desc.Value, row.value);
        PlayDesc gameDesc{};
        EXPECT_EQ(game.DescribeWildTripleWithPair(CountOf(game, list), gameDesc),
                  row.gameValue != 0 ? CT_TRIPLE_WITH_PAIR : 0u);
        EXPECT_EQ(gameDesc.Value, row.gameValue);
    }
}

TEST(ClimbLayer, WildPlacementTriesEveryPlacementUpwardsThisGameStopsAtTheHighest)
{
    CRecordingEngine<CClimbTestTable> generic(CLIENT_TABLE_MODEL_PARAMS);
    CRecordingEngine<CZelkTableModel> game(CLIENT_TABLE_MODEL_PARAMS);
    generic.SetWildIndexes(kJokerIndexes, 2);
    generic.Naturals = game.Naturals = RanksOf(generic, {3, 4, 5, 6});

    int targets[MAX_WILD_TARGETS];
    RankCountTable ranks = generic.Naturals;
    const int count = generic.ListWildTargets(ranks, 1, targets);
    ASSERT_EQ(count, 9);  // 1, 2, 7 .. 13

    // Every placement in ascending order; 2 and 7 both make a straight, the best value wins.
    int value = 0;
    EXPECT_TRUE(generic.PlaceOneWild(WILD_RUN_STRAIGHT, ranks, targets, count, value));
    EXPECT_EQ(generic.Tried, (std::vector<int>{1, 2, 7, 8, 9, 10, 11, 12, 13}));
    EXPECT_EQ(value, 3);
    EXPECT_EQ(ranks, generic.Naturals);

    // From the highest down, stopping at the first run: the placement at 2 is never tried.
    value = 0;
    EXPECT_TRUE(game.PlaceOneWild(WILD_RUN_STRAIGHT, ranks, targets, count, value));
    EXPECT_EQ(game.Tried, (std::vector<int>{13, 12, 11, 10, 9, 8, 7}));
    EXPECT_EQ(value, 3);
    EXPECT_EQ(ranks, game.Naturals);

    // A value already higher stays; a search without a run leaves it alone and answers false.
    value = 9;
    EXPECT_TRUE(generic.PlaceOneWild(WILD_RUN_STRAIGHT, ranks, targets, count, value));
    EXPECT_EQ(value, 9);
    RankCountTable gaps = RanksOf(generic, {3, 5, 7, 9});
    const int gapTargets = generic.ListWildTargets(gaps, 1, targets);
    value = 4;
    EXPECT_FALSE(generic.PlaceTwoWilds(WILD_RUN_STRAIGHT, gaps, targets, gapTargets, value));
    EXPECT_EQ(value, 4);
    // Several wild cards: 3..7, 4..8, 5..9 and 6..10 all hold 6 and 7; the best value wins.
    RankCountTable two = RanksOf(generic, {6, 7});
    const int twoTargets = generic.ListWildTargets(two, 1, targets);
    value = 0;
    EXPECT_TRUE(generic.PlaceThreeWilds(WILD_RUN_STRAIGHT, two, targets, twoTargets, value));
    EXPECT_EQ(value, 6);
    EXPECT_FALSE(generic.PlaceWilds(5, WILD_RUN_STRAIGHT, two, targets, twoTargets, value));
}

TEST(ClimbLayer, BombRuns)
{
    const CClimbTestTable generic;
    struct Row {
        std::vector<int> values;
        int groups, size;
        uint32_t kind;
        int value;
    };
    const Row rows[] = {
        {Repeat({{5, 4}, {6, 4}}), 2, 4, CLIMB_BOMB_RUN, 5},
        {Repeat({{5, 5}, {6, 5}}), 2, 4, CLIMB_BOMB_RUN, 5},
        {Repeat({{5, 4}, {6, 4}, {7, 4}}), 3, 4, CLIMB_BOMB_RUN, 5},
        {Repeat({{5, 4}, {7, 4}}), 2, 4, 0, 0},
        {Repeat({{5, 4}, {6, 5}}), 2, 4, 0, 0},
        {Repeat({{5, 4}, {6, 4}}), 2, 5, 0, 0},
        {Repeat({{5, 4}, {6, 4}}), 3, 4, 0, 0},
        {Repeat({{12, 4}, {13, 4}}), 2, 4, 0, 0},  // rank 13 never stands in a run
        {{}, 0, 4, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::PrintToString(row.values) + " groups " + std::to_string(row.groups) +
                     " of " + std::to_string(row.size));
        EXPECT_EQ(generic.IsBombRun(RanksOf(generic, row.values), row.groups, row.size), row.kind);
        PlayDesc desc{};
        const CardCountTable table = CountOf(generic, Cards(row.values, 0, THROW_SLOTS));
        EXPECT_EQ(generic.DescribeBombRun(table, desc, row.groups, row.size), row.kind);
        EXPECT_EQ(desc.Value, row.value);
    }
    EXPECT_EQ(generic.GetTopGroupSize(RanksOf(generic, Repeat({{5, 5}, {6, 4}}))), 5);
    EXPECT_EQ(generic.GetTopGroupSize(RankCountTable{}), 0);
    EXPECT_EQ(generic.GetPlayValue(RankCountTable{}, CLIMB_BOMB_RUN), 0);

    // Wild cards complete a bomb run where the game has them: MinRunLengths[4] runs of fours.
    TableModelParams params = CLIENT_TABLE_MODEL_PARAMS;
    params.MinRunLengths[4] = 2;
    CClimbTestTable runs(params);
    CZelkTableModel game(params);
    RankCountTable ranks = RanksOf(runs, Repeat({{5, 4}, {6, 3}}));
    int targets[MAX_WILD_TARGETS];
    const int count = runs.ListWildTargets(ranks, 4, targets);
    int value = 0;
    EXPECT_TRUE(runs.PlaceOneWild(4, ranks, targets, count, value));
    EXPECT_EQ(value, 5);
    value = 0;
    EXPECT_FALSE(game.PlaceOneWild(4, ranks, targets, count, value));
    EXPECT_FALSE(runs.TestWildPlacement(MIN_RUN_SLOTS, ranks, value));
}

TEST(ClimbLayer, BombsBeatBombRunsAndOtherKindsMeetThemByValue)
{
    const CClimbTestTable generic;
    struct Play {
        std::vector<int> values;
        int jokers;
        bool bombRun;  // described as a run of bombs of four
    };
    struct Row {
        Play next, prev;
        int expected;
    };
    const Row rows[] = {
        // A bomb beats a bomb run of any size; a bomb run loses to any bomb.
        {{{7, 7, 7, 7}, 0, false}, {Repeat({{3, 4}, {4, 4}}), 0, true}, 1},
        {{{3, 3, 3, 3}, 0, false}, {Repeat({{7, 4}, {8, 4}, {9, 4}}), 0, true}, 1},
        {{Repeat({{5, 4}, {6, 4}}), 0, true}, {{3, 3, 3, 3}, 0, false}, -1},
        {{Repeat({{6, 4}, {7, 4}}), 0, true}, {Repeat({{5, 4}, {6, 4}}), 0, true}, 1},
        {{Repeat({{5, 4}, {6, 4}, {7, 4}}), 0, true}, {Repeat({{6, 4}, {7, 4}}), 0, true}, -2},
        // Any play as long as a bomb run on the table is compared with it by value.
        {{{5, 6, 7, 8, 9, 10, 11, 12}, 0, false}, {Repeat({{3, 4}, {4, 4}}), 0, true}, 1},
        {{{3, 4, 5, 6, 7, 8, 9, 10}, 0, false}, {Repeat({{3, 4}, {4, 4}}), 0, true}, 0},
        {{{1, 2, 3, 4, 5, 6, 7, 8}, 0, false}, {Repeat({{3, 4}, {4, 4}}), 0, true}, -1},
        {{{5, 5, 6, 6, 7, 7}, 0, false}, {Repeat({{3, 4}, {4, 4}}), 0, true}, -2},
        {{Repeat({{3, 4}, {4, 4}}), 0, true}, {{4, 5, 6, 7, 8, 9, 10, 11}, 0, false}, -1},
        // The joker bomb beats everything and nothing beats it.
        {{{}, 4, false}, {{9, 9, 9, 9}, 0, false}, 1},
        {{{}, 4, false}, {Repeat({{5, 4}, {6, 4}}), 0, true}, 1},
        {{{9, 9, 9, 9}, 0, false}, {{}, 4, false}, -1},
        {{Repeat({{5, 4}, {6, 4}}), 0, true}, {{}, 4, false}, -1},
        // Bombs by size, then by value.
        {{{3, 3, 3, 3, 3}, 0, false}, {{9, 9, 9, 9}, 0, false}, 1},
        {{{9, 9, 9, 9}, 0, false}, {{3, 3, 3, 3, 3}, 0, false}, -1},
        {{{9, 9, 9, 9}, 0, false}, {{8, 8, 8, 8}, 0, false}, 1},
        {{{8, 8, 8, 8}, 0, false}, {{8, 8, 8, 8}, 0, false}, 0},
        // Other kinds: the same kind and the same number of cards.
        {{{3, 4, 5, 6, 7}, 0, false}, {{9, 9}, 0, false}, -2},
        {{{4, 5, 6, 7, 8}, 0, false}, {{3, 4, 5, 6, 7, 8}, 0, false}, -2},
        {{{4, 5, 6, 7, 8}, 0, false}, {{3, 4, 5, 6, 7}, 0, false}, 1},
        {{{9}, 0, false}, {{10}, 0, false}, -1},
        {{{}, 1, false}, {{13}, 0, false}, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::PrintToString(row.next.values) + " on " +
                     ::testing::PrintToString(row.prev.values));
        const auto describe = [&](const Play& play, std::vector<CardId>& list) {
            list = Cards(play.values, play.jokers, THROW_SLOTS);
            PlayDesc desc{};
            if (play.bombRun)
                generic.DescribeBombRun(CountOf(generic, list), desc, 2, 4);
            else
                generic.DescribePlay(THROW_SLOTS, list.data(), desc);
            EXPECT_NE(desc.Type, 0u);
            return desc;
        };
        std::vector<CardId> next;
        std::vector<CardId> prev;
        PlayDesc nextDesc = describe(row.next, next);
        PlayDesc prevDesc = describe(row.prev, prev);
        EXPECT_EQ(generic.ComparePlays(THROW_SLOTS, next.data(), nextDesc, prev.data(), prevDesc),
                  row.expected);
    }
}

TEST(ClimbLayer, CardsComparedAsSingles)
{
    const CClimbTestTable generic;
    const CZelkTableModel game(CLIENT_TABLE_MODEL_PARAMS);
    const auto hand = Cards({5, 12, 3, 12}, 0, 8);
    const CardId firstAce = hand[1];
    EXPECT_EQ(generic.FindHighestCard(hand.data(), 8), firstAce);  // the first one on ties
    EXPECT_EQ(game.FindHighestCard(hand.data(), 8), firstAce);
    EXPECT_TRUE(generic.IsNotBelow(NaturalCard(12, 5), hand.data(), 8));
    EXPECT_FALSE(generic.IsNotBelow(NaturalCard(11, 0), hand.data(), 8));
    EXPECT_EQ(generic.CompareCards(NaturalCard(9, 0), NaturalCard(9, 1)), 0);
    EXPECT_EQ(generic.CompareCards(NaturalCard(10, 0), NaturalCard(9, 1)), 1);

    // Without cards there is no highest card and nothing to be not below.
    const auto none = Cards({}, 0, 8);
    EXPECT_EQ(generic.FindHighestCard(none.data(), 8), NO_CARD);
    EXPECT_FALSE(generic.IsNotBelow(NaturalCard(13, 0), none.data(), 8));

    // A joker is the highest single of the layer; this game's comparison values a joker
    // single 0, as a joker is never played alone.
    const auto withJoker = Cards({5, 12}, 1, 8);
    EXPECT_EQ(generic.FindHighestCard(withJoker.data(), 8), 104);
    EXPECT_EQ(game.FindHighestCard(withJoker.data(), 8), withJoker[1]);
    EXPECT_EQ(generic.GetSingleCardValue(104), 15);
    EXPECT_EQ(generic.GetSingleCardValue(107), 16);
    EXPECT_EQ(generic.GetSingleCardValue(NaturalCard(9, 3)), 9);
    EXPECT_EQ(generic.GetSingleCardValue(NO_CARD), 0);
}

TEST(ClimbLayer, CountAndRankHelpers)
{
    const CClimbTestTable generic;
    const CZelkTableModel game(CLIENT_TABLE_MODEL_PARAMS);
    RankCountTable ranks{};
    ranks[5] = 2;
    ranks[9] = 2;
    ranks[11] = 3;
    EXPECT_EQ(generic.FindRankWithCount(ranks, 2), 5);  // the layer: the lowest
    EXPECT_EQ(game.FindRankWithCount(ranks, 2), 9);     // this game: the highest
    EXPECT_EQ(generic.FindRankWithCount(ranks, 3), 11);
    EXPECT_EQ(generic.FindRankWithCount(ranks, 1), 0);

    // Two 5s of different suits, a 9 and both kinds of joker: five indexes used.
    const CardCountTable counts = CountOf(generic, Cards({9, 5, 5}, 2));
    EXPECT_EQ(generic.CountUsedIndexes(counts), 5);
    EXPECT_EQ(generic.FirstUsedIndex(counts), 5);
    EXPECT_EQ(generic.GetLowestRankOfCounts(counts), 5);
    const CardCountTable jokers = CountOf(generic, Cards({}, 2));
    EXPECT_EQ(generic.FirstUsedIndex(jokers), 57);
    EXPECT_EQ(generic.GetLowestRankOfCounts(jokers), 15);
    EXPECT_EQ(generic.CountUsedIndexes(CardCountTable{}), 0);
    EXPECT_EQ(generic.FirstUsedIndex(CardCountTable{}), -1);
    EXPECT_EQ(generic.GetLowestRankOfCounts(CardCountTable{}), 0);
    // Counts outside the used 59 entries are no cards.
    CardCountTable beyond{};
    beyond[60] = 1;
    EXPECT_EQ(generic.CountUsedIndexes(beyond), 0);
    EXPECT_EQ(generic.FirstUsedIndex(beyond), -1);
}
