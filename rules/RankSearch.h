#pragma once
// Searches of the hint and automatic play over a rank table.
#include "rules/CardTypes.h"

// The lowest value above `above` (values up to 16) that holds exactly count cards; 0 when none.
int FindRankWithCountAbove(const RankCountTable& ranks, int above, int count);
