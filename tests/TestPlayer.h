#pragma once
// The simplest player a test drives from its table state: at a free lead the first natural card
// of its hand as a single, or giving up when only jokers are left; otherwise it passes.
#include "rules/CardTypes.h"
#include "rules/protocol/GameRecords.h"
#include "rules/protocol/TableStatusBits.h"

#include <algorithm>

enum class TestMove { kThrow, kPass, kGiveUp };

constexpr CardId TEST_FIRST_JOKER = 104;

// For kThrow, cards (slots entries, -1 padded) holds the card to throw.
inline TestMove ChooseTestMove(const GameInfoRecord& info, CardId* cards, int slots)
{
    std::fill(cards, cards + slots, NO_CARD);
    if (info.Status & TS_MUST_BEAT) return TestMove::kPass;
    for (int32_t id : info.OwnHand) {
        if (id != NO_CARD && id < TEST_FIRST_JOKER) {
            cards[0] = id;
            return TestMove::kThrow;
        }
    }
    return TestMove::kGiveUp;
}
