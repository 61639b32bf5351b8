// Wild cards standing in for natural cards: the wild describers and the placement search.
#include "rules/ClimbTableModel.h"

// Reads plays in which wild cards fill in for missing natural ones. SplitWilds takes the wild
// cards out of the count table and leaves the naturals as a rank table. Pairs, triples, bombs and
// triples with pair are then settled by counting, while runs go through DescribeWildRun, which
// lists the ranks with room and lets SearchPlacement try the wild cards on them. Each placement is
// tested by the natural run detectors, and a match ends in MatchWild, the one place here that
// writes the descriptor.
uint32_t CClimbTableModel::MatchWild(uint32_t bit, int value, PlayDesc& out)
{
    out.Type = bit;
    out.Wild = 1;
    out.Value = value;
    return bit;
}

bool CClimbTableModel::SplitWilds(const CardCountTable& table, WildSplit& split) const
{
    if (m_WildCount == 0) return false;
    CardCountTable naturals = table;
    // Removing the wild cards from a copy before the ranks are built keeps their own ranks out of
    // the naturals, and the caller's table stays whole for the next describer.
    split.Wilds = RemoveWildCards(naturals);
    if (split.Wilds == 0) return false;
    split.Ranks.fill(0);
    split.Cards = split.Wilds + MakeRankTable(naturals, split.Ranks);
    return true;
}

uint32_t CClimbTableModel::DescribeWildPair(const CardCountTable& table, PlayDesc& out) const
{
    WildSplit play;
    // The kind is tested first so that a match never writes bit 0, and play is read only after
    // SplitWilds has filled it. Two wild cards leave no natural single and do not match.
    if (m_Kinds.Pair == 0 || !SplitWilds(table, play) || play.Cards != 2 || !IsSingle(play.Ranks))
        return 0;
    return MatchWild(m_Kinds.Pair, GetLowestRank(play.Ranks), out);
}

uint32_t CClimbTableModel::DescribeWildTriple(const CardCountTable& table, PlayDesc& out) const
{
    WildSplit play;
    if (m_Kinds.Triple == 0 || !SplitWilds(table, play) || play.Cards != 3) return 0;
    // One wild card joins a natural pair, or two join a single. Three wild cards have no natural
    // rank to take a value from.
    if (!IsPair(play.Ranks) && !IsSingle(play.Ranks)) return 0;
    return MatchWild(m_Kinds.Triple, GetLowestRank(play.Ranks), out);
}

uint32_t CClimbTableModel::DescribeWildBomb(const CardCountTable& table, PlayDesc& out,
                                            int min) const
{
    WildSplit play;
    // Exactly one natural value is needed, with any number of wild cards: two 9s and two wild
    // cards make a four-card bomb of value 9. Wild cards alone have zero distinct ranks and fail.
    if (m_Kinds.Bomb == 0 || !SplitWilds(table, play) || play.Cards < min ||
        CountDistinctRanks(play.Ranks) != 1)
        return 0;
    return MatchWild(m_Kinds.Bomb, GetLowestRank(play.Ranks), out);
}

uint32_t CClimbTableModel::DescribeWildTripleWithPair(const CardCountTable& table,
                                                      PlayDesc& out) const
{
    WildSplit play;
    if (m_Kinds.TripleWithPair == 0 || !SplitWilds(table, play) || play.Cards != 5) return 0;
    const RankCountTable& ranks = play.Ranks;
    // Two different singles may stand for the pair only where the game allows it: that is a
    // third natural value, or three wild cards beside two values.
    const bool singles = m_Kinds.TwoSinglesForPair;
    // Four of one value can never be split into a triple and a pair, so they are turned away
    // whatever the wild card count.
    if (FindHighestRankWithCount(ranks, 4) != 0 || CountDistinctRanks(ranks) > (singles ? 3 : 2))
        return 0;
    int value = 0;
    switch (play.Wilds) {
    case 1:
        // A natural triple keeps its value and the wild card completes the carried cards.
        // Otherwise a pair is raised: 5, 5, 9, 9 and one wild card gives 5 here, since
        // FindRankWithCount picks the lowest; a game may override that choice.
        value = FindHighestRankWithCount(ranks, 3);
        if (value == 0) value = FindRankWithCount(ranks, 2);
        break;
    case 2:
        // The highest rank becomes the triple: 5, 5, 9 and two wild cards is worth 9. A natural
        // triple with two wild cards is left at 0, which means no match.
        if (FindHighestRankWithCount(ranks, 3) == 0) value = GetHighestRank(ranks);
        break;
    case 3:
        if (singles && CountDistinctRanks(ranks) == 2) value = GetHighestRank(ranks);
        break;
    default: break;
    }
    return value != 0 ? MatchWild(m_Kinds.TripleWithPair, value, out) : 0;
}

uint32_t CClimbTableModel::DescribeWildRun(const CardCountTable& table, PlayDesc& out, int min,
                                           int size, int kind, uint32_t bit) const
{
    WildSplit play;
    if (bit == 0 || !SplitWilds(table, play) || play.Cards < min * size || play.Cards % size != 0)
        return 0;
    for (int v = 0; v < m_RankTableSize; ++v)
        if (play.Ranks[v] > size) return 0;
    int targets[MAX_WILD_TARGETS];
    const int count = ListWildTargets(play.Ranks, size, targets);
    // Each wild card needs a target entry of its own.
    if (count < play.Wilds) return 0;
    // The run only raises the value another reading may have set.
    int value = out.Value;
    // The search works on a local value, so a failed search leaves the descriptor as it was.
    if (!PlaceWilds(play.Wilds, kind, play.Ranks, targets, count, value)) return 0;
    return MatchWild(bit, value, out);
}

uint32_t CClimbTableModel::DescribeWildStraight(const CardCountTable& table, PlayDesc& out,
                                                int min) const
{
    return DescribeWildRun(table, out, min, 1, WILD_RUN_STRAIGHT, m_Kinds.Straight);
}

uint32_t CClimbTableModel::DescribeWildPairRun(const CardCountTable& table, PlayDesc& out,
                                               int min) const
{
    return DescribeWildRun(table, out, min, 2, WILD_RUN_PAIRS, m_Kinds.PairRun);
}

uint32_t CClimbTableModel::DescribeWildTripleRun(const CardCountTable& table, PlayDesc& out,
                                                 int min) const
{
    return DescribeWildRun(table, out, min, 3, WILD_RUN_TRIPLES, m_Kinds.TripleRun);
}

int CClimbTableModel::ListWildTargets(const RankCountTable& ranks, int size, int* targets) const
{
    int count = 0;
    // Stopping below the suit stride keeps the joker values out. A rank is repeated for each card
    // it lacks: for pairs, a rank holding one card is listed once and an unused one twice, so two
    // wild cards can land on the same rank. With 13 ranks in groups of 3 that is at most 39
    // entries.
    for (int v = 1; v < m_SuitStride; ++v)
        for (int missing = size - ranks[v]; missing > 0 && count < MAX_WILD_TARGETS; --missing)
            targets[count++] = v;
    return count;
}

bool CClimbTableModel::PlaceWilds(int wilds, int kind, RankCountTable& ranks, const int* targets,
                                  int count, int& value) const
{
    switch (wilds) {
    case 1: return PlaceOneWild(kind, ranks, targets, count, value);
    case 2: return PlaceTwoWilds(kind, ranks, targets, count, value);
    case 3: return PlaceThreeWilds(kind, ranks, targets, count, value);
    case 4: return PlaceFourWilds(kind, ranks, targets, count, value);
    // Runs with more than four wild cards are not searched and so do not match.
    default: return false;
    }
}

int CClimbTableModel::CountOffGroups(const RankCountTable& ranks, int size) const
{
    int off = 0;
    // This count is the starting point that SearchPlacement then updates card by card instead of
    // scanning the table at every step.
    for (int v = 1; v < m_RankTableSize; ++v)
        if (ranks[v] != 0 && ranks[v] != size) ++off;
    return off;
}

bool CClimbTableModel::SearchPlacement(int kind, RankCountTable& ranks, const int* targets,
                                       int count, int wilds, int from, int off, int& value) const
{
    // This wild card takes the positions from `from` to the last one that leaves room for the
    // later cards, which take the positions above it: from the highest down when the first run
    // found wins, else every one from the lowest up. A run of single cards, pairs or triples
    // needs every used value to hold the group size (the kind), so a placement that leaves a
    // value off it is not tested; bomb runs take groups of any size from the kind up.
    const bool highestFirst = m_Kinds.HighestWildsFirst;
    const int last = count - wilds;
    bool any = false;
    // The loop does not run at all when fewer targets than wild cards remain. Later cards start
    // above this position, so each set of target positions is tried once rather than in every
    // order.
    for (int i = 0; i <= last - from; ++i) {
        const int position = highestFirst ? last - i : from + i;
        int& slot = ranks[targets[position]];
        // Takes away the slot's old mismatch and adds its new one. For pairs on 5, 5, 6, 6, 7 the
        // count starts at 1: a wild card on 7 brings it to 0 and is tested, while one on 8 makes
        // it 2 and is skipped.
        const int offAfter = off - (slot != 0 && slot != kind) + (slot + 1 != kind);
        ++slot;
        bool found = false;
        if (wilds > 1) {
            found = SearchPlacement(kind, ranks, targets, count, wilds - 1, position + 1, offAfter,
                                    value);
        } else if (offAfter == 0 || kind > WILD_RUN_TRIPLES) {
            int runValue = 0;
            found = TestWildPlacement(kind, ranks, runValue);
            // A match counts as found even when its value is not higher than the best so far.
            if (found && runValue > value) value = runValue;
        }
        // Undone before the early return below, so the caller gets its rank table back unchanged
        // on either path.
        --slot;
        any = any || found;
        if (found && highestFirst) return true;
    }
    return any;
}

bool CClimbTableModel::PlaceWildsInOrder(int wilds, int kind, RankCountTable& ranks,
                                         const int* targets, int count, int& value) const
{
    return SearchPlacement(kind, ranks, targets, count, wilds, 0, CountOffGroups(ranks, kind),
                           value);
}

bool CClimbTableModel::PlaceOneWild(int kind, RankCountTable& ranks, const int* targets, int count,
                                    int& value) const
{
    return PlaceWildsInOrder(1, kind, ranks, targets, count, value);
}

bool CClimbTableModel::PlaceTwoWilds(int kind, RankCountTable& ranks, const int* targets,
                                     int count, int& value) const
{
    return PlaceWildsInOrder(2, kind, ranks, targets, count, value);
}

bool CClimbTableModel::PlaceThreeWilds(int kind, RankCountTable& ranks, const int* targets,
                                       int count, int& value) const
{
    return PlaceWildsInOrder(3, kind, ranks, targets, count, value);
}

bool CClimbTableModel::PlaceFourWilds(int kind, RankCountTable& ranks, const int* targets,
                                      int count, int& value) const
{
    return PlaceWildsInOrder(4, kind, ranks, targets, count, value);
}

bool CClimbTableModel::TestWildPlacement(int kind, const RankCountTable& ranks, int& value) const
{
    uint32_t bit = 0;
    switch (kind) {
    case WILD_RUN_STRAIGHT: bit = IsStraight(ranks, m_MinRunLengths[WILD_RUN_STRAIGHT]); break;
    case WILD_RUN_PAIRS: bit = IsPairRun(ranks, m_MinRunLengths[WILD_RUN_PAIRS]); break;
    case WILD_RUN_TRIPLES: bit = IsTripleRun(ranks, m_MinRunLengths[WILD_RUN_TRIPLES]); break;
    default:
        // The upper bound keeps the kind inside m_MinRunLengths, which it indexes on the next
        // line.
        if (kind > WILD_RUN_TRIPLES && kind < MIN_RUN_SLOTS && m_Kinds.BombRun != 0)
            bit = IsBombRun(ranks, m_MinRunLengths[kind], kind);
        break;
    }
    if (bit == 0) return false;
    // The value comes from the ranks with the wild cards placed, so it is that of the completed
    // run; it is written only on a match.
    value = GetPlayValue(ranks, bit);
    return true;
}
