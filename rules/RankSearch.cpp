/*
 * Scans a rank table upward for the next value with an exact count.
 */
#include "rules/RankSearch.h"

#include <algorithm>

int FindRankWithCountAbove(const RankCountTable& ranks, int above, int count)
{
    for (int v = std::max(above + 1, 0); v <= BIG_JOKER_VALUE; ++v)
        if (ranks[v] == count) return v;
    return 0;
}
