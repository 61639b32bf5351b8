#pragma once
// Card lists for the rules tests, written as values: 1..13 the natural ranks from "3" to "2",
// each repeated value taking the next suit and then the second deck, plus jokers.
#include "rules/CardTypes.h"

#include <vector>

// The card id of the copy-th card (0..7) of a natural value.
inline CardId NaturalCard(int value, int copy)
{
    return (copy % 4) * 26 + (copy / 4) * 13 + (value - 1);
}

// The values as a card list of slots entries (padded with -1), followed by `jokers` jokers
// (104, 105, 106, 107 in that order).
inline std::vector<CardId> Cards(const std::vector<int>& values, int jokers = 0,
                                 int slots = HAND_SLOTS)
{
    std::vector<CardId> list(slots, NO_CARD);
    int copies[17] = {};
    size_t at = 0;
    for (int value : values) list[at++] = NaturalCard(value, copies[value]++);
    for (int j = 0; j < jokers; ++j) list[at++] = 104 + j;
    return list;
}
