// Jokers standing in for natural cards: the wild describers and the placement search.
#include "rules/ZelkTableModel.h"

namespace {

// Describers call this last, once their tests have passed, so a failed reading leaves out
// untouched. The returned bit becomes the describer's own result.
uint32_t MatchWild(uint32_t bit, int value, PlayDesc& out)
{
    out.Type = bit;
    out.Wild = 1;
    out.Value = value;
    return bit;
}

}  // namespace

// Succeeds only when at least one joker is present, so no describer below matches purely natural
// cards. Cards counts jokers and naturals together, while Ranks holds the naturals alone and is
// not filled on every false return, so test the result first.
bool CZelkTableModel::SplitWilds(const CardCountTable& table, WildSplit& split) const
{
    if (m_WildCount == 0) return false;
    CardCountTable naturals = table;
    split.Wilds = RemoveWildCards(naturals);
    if (split.Wilds == 0) return false;
    split.Ranks.fill(0);
    split.Cards = split.Wilds + MakeRankTable(naturals, split.Ranks);
    return true;
}

uint32_t CZelkTableModel::DescribeWildPair(const CardCountTable& table, PlayDesc& out) const
{
    WildSplit play;
    if (!SplitWilds(table, play) || play.Cards != 2 || !IsSingle(play.Ranks)) return 0;
    return MatchWild(CT_PAIR, GetLowestRank(play.Ranks), out);
}

uint32_t CZelkTableModel::DescribeWildTriple(const CardCountTable& table, PlayDesc& out) const
{
    WildSplit play;
    if (!SplitWilds(table, play) || play.Cards != 3) return 0;
    if (!IsPair(play.Ranks) && !IsSingle(play.Ranks)) return 0;
    return MatchWild(CT_TRIPLE, GetLowestRank(play.Ranks), out);
}

uint32_t CZelkTableModel::DescribeWildBomb(const CardCountTable& table, PlayDesc& out,
                                           int min) const
{
    WildSplit play;
    // Jokers count toward min: three 8s and two jokers make five cards of value 8. Jokers alone
    // have no rank and fail the one-rank test.
    if (!SplitWilds(table, play) || play.Cards < min || CountDistinctRanks(play.Ranks) != 1)
        return 0;
    return MatchWild(CT_BOMB, GetLowestRank(play.Ranks), out);
}

uint32_t CZelkTableModel::DescribeWildTripleWithOne(const CardCountTable& table,
                                                    PlayDesc& out) const
{
    WildSplit play;
    if (!SplitWilds(table, play) || play.Cards != 4) return 0;
    const RankCountTable& ranks = play.Ranks;
    if (FindHighestRankWithCount(ranks, 3) != 0 || CountDistinctRanks(ranks) > 2) return 0;
    int value = 0;
    // One joker leaves three naturals, by now a pair and an odd card: 5 5 9 gives 5, though 9 is
    // higher. Two jokers with 5 and 9 give 9. Other mixes keep 0, which means no match.
    if (play.Wilds == 1)
        value = FindHighestRankWithCount(ranks, 2);  // the joker completes the pair
    else if (play.Wilds == 2 && CountDistinctRanks(ranks) == 2)
        value = GetHighestRank(ranks);  // both jokers join the higher card
    return value != 0 ? MatchWild(CT_TRIPLE_WITH_ONE, value, out) : 0;
}

uint32_t CZelkTableModel::DescribeWildTripleWithPair(const CardCountTable& table,
                                                     PlayDesc& out) const
{
    WildSplit play;
    if (!SplitWilds(table, play) || play.Cards != 5) return 0;
    const RankCountTable& ranks = play.Ranks;
    if (FindHighestRankWithCount(ranks, 4) != 0 || CountDistinctRanks(ranks) > 3) return 0;
    int value = 0;
    switch (play.Wilds) {
    case 1:
        value = FindHighestRankWithCount(ranks, 3);
        if (value == 0) value = FindRankWithCount(ranks, 2);
        break;
    case 2:
        // 4 4 9 gives both jokers to the 9, and 4 9 9 gives one to each rank; the value is 9 both
        // times.
        if (FindHighestRankWithCount(ranks, 3) == 0) value = GetHighestRank(ranks);
        break;
    case 3:
        if (CountDistinctRanks(ranks) == 2) value = GetHighestRank(ranks);
        break;
    default: break;
    }
    return value != 0 ? MatchWild(CT_TRIPLE_WITH_PAIR, value, out) : 0;
}

uint32_t CZelkTableModel::DescribeWildRun(const CardCountTable& table, PlayDesc& out, int min,
                                          int size, int kind, uint32_t bit) const
{
    WildSplit play;
    // min counts groups, not cards: a pair run with min 3 needs six cards, jokers included, and
    // seven fail because they do not divide into pairs.
    if (!SplitWilds(table, play) || play.Cards < min * size || play.Cards % size != 0) return 0;
    for (int v = 0; v < m_RankTableSize; ++v)
        if (play.Ranks[v] > size) return 0;
    int targets[MAX_WILD_TARGETS];
    // Each entry of targets takes at most one joker, so a rank must be listed once for each joker
    // it may receive. Fewer entries than jokers rule the run out before the search.
    const int count = ListWildTargets(play.Ranks, size, targets);
    if (count < play.Wilds) return 0;
    // The run only raises the value another reading may have set.
    int value = out.Value;
    if (!PlaceWilds(play.Wilds, kind, play.Ranks, targets, count, value)) return 0;
    return MatchWild(bit, value, out);
}

uint32_t CZelkTableModel::DescribeWildStraight(const CardCountTable& table, PlayDesc& out,
                                               int min) const
{
    return DescribeWildRun(table, out, min, 1, WILD_RUN_STRAIGHT, CT_STRAIGHT);
}

uint32_t CZelkTableModel::DescribeWildPairRun(const CardCountTable& table, PlayDesc& out,
                                              int min) const
{
    return DescribeWildRun(table, out, min, 2, WILD_RUN_PAIRS, CT_PAIR_RUN);
}

uint32_t CZelkTableModel::DescribeWildTripleRun(const CardCountTable& table, PlayDesc& out,
                                                int min) const
{
    return DescribeWildRun(table, out, min, 3, WILD_RUN_TRIPLES, CT_AIRPLANE);
}

// Counts the ranks that hold cards but not exactly one full group: size 2 with counts 2, 1, 0, 1
// gives 2. Zero does not prove a run; TestWildPlacement still has to decide that.
int CZelkTableModel::CountOffGroups(const RankCountTable& ranks, int size) const
{
    int off = 0;
    for (int v = 1; v < m_RankTableSize; ++v)
        if (ranks[v] != 0 && ranks[v] != size) ++off;
    return off;
}

// Places one joker per recursion level; wilds is the number left and from the first position still
// free. With five targets and two jokers, the first joker tries positions 3 down to 0, and while
// it sits on 1 the second tries 4 down to 2. The first placement that passes ends the search, so
// the order of targets decides which run is found.
bool CZelkTableModel::SearchPlacement(int kind, RankCountTable& ranks, const int* targets,
                                      int count, int wilds, int from, int off, int& value) const
{
    // This joker takes the positions from its highest down to just above the previous one;
    // the later jokers take the positions above it. A run needs every used value to hold the
    // group size (the kind), so a placement that leaves a value off it is not tested.
    for (int position = count - wilds; position >= from; --position) {
        int& slot = ranks[targets[position]];
        // Keeps the off count current without a new scan. For kind 2, a slot going from 0 to 1
        // adds one and from 1 to 2 removes one; for kind 3, going from 1 to 2 changes nothing.
        const int offAfter = off - (slot != 0 && slot != kind) + (slot + 1 != kind);
        ++slot;
        bool found = false;
        if (wilds > 1) {
            found = SearchPlacement(kind, ranks, targets, count, wilds - 1, position + 1, offAfter,
                                    value);
        } else if (offAfter == 0) {
            // The separate result keeps value from being lowered: a run worth less still counts as
            // found, but value stays.
            int runValue = 0;
            found = TestWildPlacement(kind, ranks, runValue);
            if (found && runValue > value) value = runValue;
        }
        // The joker is taken back before the return, so ranks leaves as it came in, whether or not
        // a run was found.
        --slot;
        if (found) return true;
    }
    return false;
}

bool CZelkTableModel::PlaceOneWild(int kind, RankCountTable& ranks, const int* targets, int count,
                                   int& value) const
{
    return SearchPlacement(kind, ranks, targets, count, 1, 0, CountOffGroups(ranks, kind),
                           value);
}

bool CZelkTableModel::PlaceTwoWilds(int kind, RankCountTable& ranks, const int* targets,
                                    int count, int& value) const
{
    return SearchPlacement(kind, ranks, targets, count, 2, 0, CountOffGroups(ranks, kind),
                           value);
}

bool CZelkTableModel::PlaceThreeWilds(int kind, RankCountTable& ranks, const int* targets,
                                      int count, int& value) const
{
    return SearchPlacement(kind, ranks, targets, count, 3, 0, CountOffGroups(ranks, kind),
                           value);
}

bool CZelkTableModel::PlaceFourWilds(int kind, RankCountTable& ranks, const int* targets,
                                     int count, int& value) const
{
    return SearchPlacement(kind, ranks, targets, count, 4, 0, CountOffGroups(ranks, kind),
                           value);
}

// Judges the filled table as if its cards were natural. The minimum lengths come from
// m_MinRunLengths, not from the min of DescribeWildRun, which bounds only the card total. On
// failure value is not written.
bool CZelkTableModel::TestWildPlacement(int kind, const RankCountTable& ranks, int& value) const
{
    uint32_t bit = 0;
    switch (kind) {
    case WILD_RUN_STRAIGHT: bit = IsStraight(ranks, m_MinRunLengths[WILD_RUN_STRAIGHT]); break;
    case WILD_RUN_PAIRS: bit = IsPairRun(ranks, m_MinRunLengths[WILD_RUN_PAIRS]); break;
    case WILD_RUN_TRIPLES: bit = IsTripleRun(ranks, m_MinRunLengths[WILD_RUN_TRIPLES]); break;
    default: return false;
    }
    if (bit == 0) return false;
    value = GetPlayValue(ranks, bit);
    return true;
}
