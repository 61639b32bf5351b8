#pragma once
// One card position of the card area.
#include <cstdint>

struct CardSlot {
    int32_t Card;        // CardId, -1 none; 0 stands for a card drawn as its back
    int32_t X, Y;        // top-left corner relative to the origin of the slot's area
    int32_t Large;       // bottom cards: 1 a 71 x 96 card, 0 a 50 x 68 back
    int32_t Used;        // holds a card and is drawn (deal pile: still on the pile)
    int32_t FaceUp;
    int32_t Clickable;   // the own hand; only these are hit-tested
    int32_t Selected;    // own hand: drawn raised
    int32_t Marked;      // lies in the run being dragged over
    int32_t GroupCount;  // own hand: cards of this value, on the first card of each value
};
static_assert(sizeof(CardSlot) == 40);
