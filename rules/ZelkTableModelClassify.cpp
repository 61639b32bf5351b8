// Classification of natural plays and the entry points that read a selection.
#include "rules/ZelkTableModel.h"

#include "rules/Cards.h"

// Decides which combinations a card selection forms and describes it as one of them. Lists become
// count tables, and a table without jokers goes to the natural describers, one with jokers to the
// wild ones. Classify finds the readings, ListPlayTypes orders them for a chooser, and
// DescribeAsType then describes the chosen one afresh, because Classify's descriptor is shared by
// all readings of a joker play.
uint32_t CZelkTableModel::IsTripleWithOne(const RankCountTable& ranks) const
{
    RankCountTable byCount[4];
    // The total of four is tested first, so 7 7 7 9 passes while 7 7 7 9 9 is refused before the
    // split.
    if (SumRankTable(ranks) != 4 || !SplitByCount(ranks, byCount)) return 0;
    return IsSingle(byCount[1]) && IsTriple(byCount[3]) ? CT_TRIPLE_WITH_ONE : 0;
}

uint32_t CZelkTableModel::IsAirplaneWithWings(const RankCountTable& ranks, int min) const
{
    const int cards = SumRankTable(ranks);
    // Each triple brings one wing, so the card count must be a multiple of four: 8 cards mean two
    // triples.
    if (cards < 4 * min || cards % 4 != 0) return 0;
    const int triples = cards / 4;
    RankCountTable bodies{};
    int wings = 0;
    for (int v = 0; v < m_RankTableSize; ++v) {
        if (ranks[v] == 3) bodies[v] = 3;
        if (ranks[v] == 2) wings += 2;
        if (ranks[v] == 1) wings += 1;
    }
    // 3 3 3 4 4 4 5 6 gives bodies of 6 and two wings; a pair 5 5 would serve as the wings too. A
    // rank held four times counts as neither body nor wing, so four triples in a run with four 9s
    // stop at the wing test: 0 wings against 4.
    return SumRankTable(bodies) == 3 * triples && IsTripleRun(bodies, triples) &&
                   wings == triples
               ? CT_AIRPLANE_WINGS
               : 0;
}

uint32_t CZelkTableModel::DescribeTripleWithOne(const CardCountTable& table, PlayDesc& out) const
{
    return DescribeNatural(table, out, [&](const RankCountTable& ranks) { return IsTripleWithOne(ranks); });
}

int CZelkTableModel::GetPlayValue(const RankCountTable& ranks, uint32_t type) const
{
    // The kinds of this game that the family does not have.
    switch (type) {
    // The extra card has no weight: 7 7 7 9 is valued by its 7s.
    case CT_TRIPLE_WITH_ONE: return FindHighestRankWithCount(ranks, 3);
    case CT_FOUR_WITH_TWO:
    case CT_FOUR_PLUS: return FindHighestRankWithCount(ranks, 4);
    default: return CClimbTableModel::GetPlayValue(ranks, type);
    }
}

uint32_t CZelkTableModel::Classify(int n, const CardId* list, PlayDesc& out,
                                   bool allowTripleForms) const
{
    out = PlayDesc{};
    CardCountTable table{};
    MakeCountTable(list, n, table);
    const int straight = m_MinRunLengths[WILD_RUN_STRAIGHT];
    const int pairs = m_MinRunLengths[WILD_RUN_PAIRS];

    // Natural cards return at the first shape that fits, so at most one bit comes back. Triple
    // runs are tried on neither path; DescribeAs handles them when asked by type.
    if (CountWildCards(table) == 0) {
        if (uint32_t bit = DescribeBomb(table, out, BOMB_MIN_CARDS)) return bit;
        if (uint32_t bit = DescribeSingle(table, out)) return bit;
        if (uint32_t bit = DescribePair(table, out)) return bit;
        if (allowTripleForms) {
            if (uint32_t bit = DescribeTriple(table, out)) return bit;
            if (uint32_t bit = DescribeTripleWithOne(table, out)) return bit;
        }
        if (uint32_t bit = DescribeStraight(table, out, straight)) return bit;
        if (uint32_t bit = DescribePairRun(table, out, pairs)) return bit;
        return DescribeTripleWithPair(table, out);
    }

    // With jokers every reading counts: the group readings set the value, the runs only raise
    // it.
    uint32_t found = DescribeWildBomb(table, out, BOMB_MIN_CARDS);
    // No early return here: each describer works on the same descriptor, so its value need not
    // belong to every bit found. No single is tried, so a lone joker is not read as one.
    found |= DescribeWildPairRun(table, out, pairs);
    found |= DescribeWildTripleWithPair(table, out);
    if (allowTripleForms) {
        found |= DescribeWildTriple(table, out);
        found |= DescribeWildTripleWithOne(table, out);
    }
    found |= DescribeWildStraight(table, out, straight);
    found |= DescribeWildPair(table, out);
    out.Type |= found;
    return found;
}

bool CZelkTableModel::IsTripleForm(int n, const CardId* list) const
{
    CardCountTable table{};
    MakeCountTable(list, n, table);
    PlayDesc scratch{};
    // Asks for both shapes directly, so the answer does not depend on the allowTripleForms of a
    // Classify call.
    return DescribeAs(table, CT_TRIPLE, scratch) != 0 ||
           DescribeAs(table, CT_TRIPLE_WITH_ONE, scratch) != 0;
}

bool CZelkTableModel::IsAllWild(int n, const CardId* list) const
{
    // Like card counting, an id outside the deck is no card.
    for (int i = 0; i < n; ++i) {
        if (!IsCardId(list[i])) continue;
        if (!IsWildIndex(GetCardIndex(list[i]))) return false;
    }
    return true;
}

// The type must be a single bit, since a combined word matches no case and gives 0. The descriptor
// is not cleared here; that is left to the caller.
uint32_t CZelkTableModel::DescribeAs(const CardCountTable& table, uint32_t type,
                                     PlayDesc& out) const
{
    const bool wild = CountWildCards(table) != 0;
    const int straight = m_MinRunLengths[WILD_RUN_STRAIGHT];
    const int pairs = m_MinRunLengths[WILD_RUN_PAIRS];
    const int triples = m_MinRunLengths[WILD_RUN_TRIPLES];
    switch (type) {
    // A joker is never a single.
    case CT_SINGLE: return wild ? 0 : DescribeSingle(table, out);
    case CT_PAIR: return wild ? DescribeWildPair(table, out) : DescribePair(table, out);
    case CT_TRIPLE: return wild ? DescribeWildTriple(table, out) : DescribeTriple(table, out);
    case CT_STRAIGHT:
        return wild ? DescribeWildStraight(table, out, straight)
                    : DescribeStraight(table, out, straight);
    case CT_PAIR_RUN:
        return wild ? DescribeWildPairRun(table, out, pairs) : DescribePairRun(table, out, pairs);
    case CT_AIRPLANE:
        return wild ? DescribeWildTripleRun(table, out, triples)
                    : DescribeTripleRun(table, out, triples);
    case CT_BOMB:
        return wild ? DescribeWildBomb(table, out, BOMB_MIN_CARDS)
                    : DescribeBomb(table, out, BOMB_MIN_CARDS);
    case CT_TRIPLE_WITH_ONE:
        return wild ? DescribeWildTripleWithOne(table, out) : DescribeTripleWithOne(table, out);
    case CT_TRIPLE_WITH_PAIR:
        return wild ? DescribeWildTripleWithPair(table, out) : DescribeTripleWithPair(table, out);
    case CT_AIRPLANE_WINGS: return wild ? 0 : DescribeAirplaneWithWings(table, out, triples);
    default: return 0;
    }
}

uint32_t CZelkTableModel::DescribeAsType(const CardId* list, int n, uint32_t type,
                                         PlayDesc& out) const
{
    // A descriptor straight from a classification carries a value the runs would only raise.
    out.Value = 0;
    // Type is not cleared, so the returned bit, not out.Type, tells whether the cards fit.
    out.Wild = 0;
    CardCountTable table{};
    MakeCountTable(list, n, table);
    return DescribeAs(table, type, out);
}

// Appends without clearing out. Single and pair are not offered, so a selection that reads only as
// one of these adds nothing. A selection that is both a straight and a bomb lists the bomb first,
// whatever the order of detection.
void CZelkTableModel::ListPlayTypes(int n, const CardId* list, std::vector<uint32_t>& out,
                                    bool allowTripleForms) const
{
    PlayDesc desc{};
    const uint32_t found = Classify(n, list, desc, allowTripleForms);
    for (uint32_t bit : {CT_BOMB, CT_PAIR_RUN, CT_TRIPLE_WITH_PAIR, CT_STRAIGHT, CT_TRIPLE,
                         CT_TRIPLE_WITH_ONE})
        if (found & bit) out.push_back(bit);
}
