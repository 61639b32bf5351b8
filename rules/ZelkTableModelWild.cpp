// Jokers standing in for natural cards in this game's own shape, the triple with one.
#include "rules/ZelkTableModel.h"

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
