// The detectors and natural describers of the climbing family, the play values and the reading
// of a play, in the numbering of the game's kinds.
#include "rules/ClimbTableModel.h"

// Recognises which kind of play a set of cards forms and works out the value that ranks it.
// DescribePlay turns the card list into a count table and offers it to one describer after
// another; the first to answer a nonzero bit ends the reading. The natural describers go through
// DescribeNatural, which folds the counts into a rank table, runs a detector on it and takes the
// value from GetPlayValue. The detectors answer bits from m_Kinds, so a kind whose bit is 0 never
// matches and its describer leaves the descriptor untouched.
bool CClimbTableModel::SplitByCount(const RankCountTable& ranks, RankCountTable (&byCount)[4]) const
{
    for (auto& table : byCount) table.fill(0);
    for (int v = 0; v < m_RankTableSize; ++v) {
        if (ranks[v] == 0) continue;
        // The count is the index into byCount on the next line, so a value holding four or more
        // has no table to go to. The tables stay partly filled on this exit.
        if (ranks[v] > 3) return false;
        byCount[ranks[v]][v] = ranks[v];
    }
    return true;
}

uint32_t CClimbTableModel::IsSingle(const RankCountTable& ranks) const
{
    return SumRankTable(ranks) == 1 ? m_Kinds.Single : 0;
}

uint32_t CClimbTableModel::IsPair(const RankCountTable& ranks) const
{
    // Ranks 4 and 9 pass the sum, but no value holds exactly two, and the helper's 0 means none
    // was found.
    return SumRankTable(ranks) == 2 && FindHighestRankWithCount(ranks, 2) != 0 ? m_Kinds.Pair : 0;
}

uint32_t CClimbTableModel::IsTriple(const RankCountTable& ranks) const
{
    return SumRankTable(ranks) == 3 && FindHighestRankWithCount(ranks, 3) != 0 ? m_Kinds.Triple
                                                                               : 0;
}

bool CClimbTableModel::IsTwoSingles(const RankCountTable& ranks) const
{
    // With two cards in all, a value holding exactly one puts the other card on a different value:
    // 4 and 9 match, two 9s do not.
    return SumRankTable(ranks) == 2 && FindHighestRankWithCount(ranks, 1) != 0;
}

uint32_t CClimbTableModel::DetectRun(const RankCountTable& ranks, int min, int size,
                                     uint32_t bit) const
{
    const int cards = SumRankTable(ranks);
    int shift = 0;
    // The number of groups comes from the cards, not from min: six cards at size 2 pass min 3 and
    // are checked as exactly 3 pairs, so no card may be left over. The shift of a wrapped run is
    // dropped, since only the match matters here.
    return cards % size == 0 && cards >= size * min && IsGroupRun(ranks, cards / size, size, shift)
               ? bit
               : 0;
}

uint32_t CClimbTableModel::IsStraight(const RankCountTable& ranks, int min) const
{
    return DetectRun(ranks, min, 1, m_Kinds.Straight);
}

uint32_t CClimbTableModel::IsPairRun(const RankCountTable& ranks, int min) const
{
    return DetectRun(ranks, min, 2, m_Kinds.PairRun);
}

uint32_t CClimbTableModel::IsTripleRun(const RankCountTable& ranks, int min) const
{
    return DetectRun(ranks, min, 3, m_Kinds.TripleRun);
}

uint32_t CClimbTableModel::IsBomb(const RankCountTable& ranks, int& value, int min) const
{
    const int cards = SumRankTable(ranks);
    if (cards < min) return 0;
    // Only the first value holding enough cards counts, and it must hold them all.
    for (int v = 0; v < m_RankTableSize; ++v) {
        if (ranks[v] < min) continue;
        // With min 4, five 9s match with value 9, while four 9s and a 3 stop here because 4 is not
        // 5. The out value is written only on a match.
        if (ranks[v] != cards) return 0;
        value = v;
        return m_Kinds.Bomb;
    }
    return 0;
}

uint32_t CClimbTableModel::IsBombRun(const RankCountTable& ranks, int groups, int size) const
{
    const int cards = SumRankTable(ranks);
    const int group = GetTopGroupSize(ranks);
    // The lowest used value sets the group size for the whole run. groups * size is a minimum of
    // cards, not of groups: with 3 and 4, two groups of six also reach 12 and go on as 2 groups of
    // 6. The tests before the remainder keep an empty table, whose group is 0, from dividing by
    // zero.
    if (cards == 0 || cards < groups * size || group < size || cards % group != 0) return 0;
    int shift = 0;
    return IsGroupRun(ranks, cards / group, group, shift) ? m_Kinds.BombRun : 0;
}

uint32_t CClimbTableModel::IsJokerBomb(const RankCountTable& ranks) const
{
    const int small = m_SuitStride + 1;
    const int big = m_SuitStride + 2;
    // Two decks need exactly four cards, two of each joker; the sum is what shuts out any extra
    // card.
    return SumRankTable(ranks) == 2 * m_DeckCount && ranks[small] == m_DeckCount &&
                   ranks[big] == m_DeckCount
               ? m_Kinds.JokerBomb
               : 0;
}

uint32_t CClimbTableModel::IsTripleWithPair(const RankCountTable& ranks) const
{
    RankCountTable byCount[4];
    if (SumRankTable(ranks) != 5 || !SplitByCount(ranks, byCount)) return 0;
    // The sum of byCount[3] must be 3, so there is exactly one triple and two cards remain: either
    // a pair or two singles, as in 7, 7, 7, 4, 9. IsTriple answers the game's own bit, so a game
    // without triples has no match here either.
    if (!IsTriple(byCount[3])) return 0;
    const bool carried = IsPair(byCount[2]) || (m_Kinds.TwoSinglesForPair && IsTwoSingles(byCount[1]));
    return carried ? m_Kinds.TripleWithPair : 0;
}

uint32_t CClimbTableModel::IsAirplaneWithWings(const RankCountTable& ranks, int min) const
{
    const int cards = SumRankTable(ranks);
    // Requiring min to be at least 1 also keeps out an empty play, which would otherwise count as
    // zero groups.
    if (min < 1 || cards < 5 * min || cards % 5 != 0) return 0;
    // As many triples as pairs, each set a run of its own.
    const int groups = cards / 5;
    RankCountTable bodies{};
    RankCountTable wings{};
    for (int v = 0; v < m_RankTableSize; ++v) {
        if (ranks[v] == 3) bodies[v] = 3;
        else if (ranks[v] == 2) wings[v] = 2;
        else if (ranks[v] != 0) return 0;
    }
    // The detectors only ask for at least that many groups, so the sums pin the split down. Ten
    // cards give 2 groups: 3, 3, 3, 4, 4, 4 with 7, 7, 8, 8 has 6 body cards and 4 wing cards. The
    // wings need not touch the bodies.
    return IsTripleRun(bodies, groups) && SumRankTable(bodies) == 3 * groups &&
                   IsPairRun(wings, groups) && SumRankTable(wings) == 2 * groups
               ? m_Kinds.AirplaneWings
               : 0;
}

int CClimbTableModel::GetBombSize(const RankCountTable& ranks) const
{
    // For a table that holds one bomb this is the bomb's full size, which GetPlayValue hands back
    // to IsBomb as the minimum.
    for (int v = 0; v < m_RankTableSize; ++v)
        if (ranks[v] > 1) return ranks[v];
    return 4;
}

int CClimbTableModel::GetTopGroupSize(const RankCountTable& ranks) const
{
    const int lowest = FirstUsedRank(ranks);
    return lowest < 0 ? 0 : ranks[lowest];
}

uint32_t CClimbTableModel::DescribeSingle(const CardCountTable& table, PlayDesc& out) const
{
    return DescribeNatural(table, out, [&](const RankCountTable& ranks) { return IsSingle(ranks); });
}

uint32_t CClimbTableModel::DescribePair(const CardCountTable& table, PlayDesc& out) const
{
    return DescribeNatural(table, out, [&](const RankCountTable& ranks) { return IsPair(ranks); });
}

uint32_t CClimbTableModel::DescribeTriple(const CardCountTable& table, PlayDesc& out) const
{
    return DescribeNatural(table, out, [&](const RankCountTable& ranks) { return IsTriple(ranks); });
}

uint32_t CClimbTableModel::DescribeStraight(const CardCountTable& table, PlayDesc& out, int min) const
{
    return DescribeNatural(table, out, [&](const RankCountTable& ranks) { return IsStraight(ranks, min); });
}

uint32_t CClimbTableModel::DescribePairRun(const CardCountTable& table, PlayDesc& out, int min) const
{
    return DescribeNatural(table, out, [&](const RankCountTable& ranks) { return IsPairRun(ranks, min); });
}

uint32_t CClimbTableModel::DescribeTripleRun(const CardCountTable& table, PlayDesc& out, int min) const
{
    return DescribeNatural(table, out, [&](const RankCountTable& ranks) { return IsTripleRun(ranks, min); });
}

uint32_t CClimbTableModel::DescribeBomb(const CardCountTable& table, PlayDesc& out, int min) const
{
    int value = 0;
    // This value only satisfies IsBomb's signature; the one stored in the descriptor is found
    // again by GetPlayValue.
    return DescribeNatural(table, out, [&](const RankCountTable& ranks) { return IsBomb(ranks, value, min); });
}

uint32_t CClimbTableModel::DescribeBombRun(const CardCountTable& table, PlayDesc& out, int groups,
                                           int size) const
{
    return DescribeNatural(table, out, [&](const RankCountTable& ranks) { return IsBombRun(ranks, groups, size); });
}

uint32_t CClimbTableModel::DescribeJokerBomb(const CardCountTable& table, PlayDesc& out) const
{
    return DescribeNatural(table, out, [&](const RankCountTable& ranks) { return IsJokerBomb(ranks); });
}

uint32_t CClimbTableModel::DescribeTripleWithPair(const CardCountTable& table, PlayDesc& out) const
{
    return DescribeNatural(table, out, [&](const RankCountTable& ranks) { return IsTripleWithPair(ranks); });
}

uint32_t CClimbTableModel::DescribeAirplaneWithWings(const CardCountTable& table, PlayDesc& out,
                                                     int min) const
{
    return DescribeNatural(table, out, [&](const RankCountTable& ranks) { return IsAirplaneWithWings(ranks, min); });
}

// The type should be the bit a detector gave for this same table, because the value is read from
// the ranks without checking the shape again. A type outside the game's numbering gives 0.
int CClimbTableModel::GetPlayValue(const RankCountTable& ranks, uint32_t type) const
{
    // A kind the game does not have carries the bit 0, which no play's type is.
    const auto is = [type](uint32_t bit) { return bit != 0 && type == bit; };
    if (is(m_Kinds.Single) || is(m_Kinds.Pair) || is(m_Kinds.Triple)) return GetLowestRank(ranks);
    if (is(m_Kinds.Straight)) return GetRunStartRank(ranks, 1);
    if (is(m_Kinds.PairRun)) return GetRunStartRank(ranks, 2);
    if (is(m_Kinds.TripleRun)) return GetRunStartRank(ranks, 3);
    if (is(m_Kinds.Bomb)) {
        int value = 0;
        IsBomb(ranks, value, GetBombSize(ranks));
        return value;
    }
    if (is(m_Kinds.BombRun)) {
        const int group = GetTopGroupSize(ranks);
        return group > 0 ? GetRunStartRank(ranks, group) : 0;
    }
    // One past the last index of the rank table, so it lies above any value read from a rank.
    if (is(m_Kinds.JokerBomb)) return m_RankTableSize;
    // Only the triples decide: 7, 7, 7 with two 13s is worth 7, and an airplane on 3, 3, 3, 4, 4,
    // 4 is worth 4.
    if (is(m_Kinds.TripleWithPair) || is(m_Kinds.AirplaneWings))
        return FindHighestRankWithCount(ranks, 3);
    return 0;
}

int CClimbTableModel::GetSingleCardValue(CardId id) const
{
    CardCountTable table{};
    MakeCountTable(&id, 1, table);
    // The zeroed descriptor is what makes the answer 0 when the card does not read as a single.
    PlayDesc desc{};
    DescribeSingle(table, desc);
    return desc.Value;
}

uint32_t CClimbTableModel::DescribePlay(int n, const CardId* list, PlayDesc& desc) const
{
    // Start from zero, because a failed describer writes nothing and the wild runs take the value
    // found here as their floor.
    desc = PlayDesc{};
    CardCountTable table{};
    MakeCountTable(list, n, table);
    const int straight = m_MinRunLengths[WILD_RUN_STRAIGHT];
    const int pairs = m_MinRunLengths[WILD_RUN_PAIRS];
    const int triples = m_MinRunLengths[WILD_RUN_TRIPLES];
    // The order settles plays with several readings. Three 7s and two wild cards, in a game with
    // bombs, become a five-card bomb before triple with pair is asked. The natural describers get
    // the whole table, so they count a wild card at its own rank; a lone wild card is thus a plain
    // single.
    if (uint32_t bit = DescribeJokerBomb(table, desc)) return bit;
    if (uint32_t bit = DescribeBomb(table, desc, BOMB_MIN_CARDS)) return bit;
    if (uint32_t bit = DescribeWildBomb(table, desc, BOMB_MIN_CARDS)) return bit;
    if (uint32_t bit = DescribeSingle(table, desc)) return bit;
    if (uint32_t bit = DescribePair(table, desc)) return bit;
    if (uint32_t bit = DescribeWildPair(table, desc)) return bit;
    if (uint32_t bit = DescribeTriple(table, desc)) return bit;
    if (uint32_t bit = DescribeWildTriple(table, desc)) return bit;
    if (uint32_t bit = DescribeStraight(table, desc, straight)) return bit;
    if (uint32_t bit = DescribeWildStraight(table, desc, straight)) return bit;
    if (uint32_t bit = DescribePairRun(table, desc, pairs)) return bit;
    if (uint32_t bit = DescribeWildPairRun(table, desc, pairs)) return bit;
    if (uint32_t bit = DescribeTripleRun(table, desc, triples)) return bit;
    if (uint32_t bit = DescribeWildTripleRun(table, desc, triples)) return bit;
    if (uint32_t bit = DescribeTripleWithPair(table, desc)) return bit;
    if (uint32_t bit = DescribeWildTripleWithPair(table, desc)) return bit;
    return DescribeAirplaneWithWings(table, desc, triples);
}
