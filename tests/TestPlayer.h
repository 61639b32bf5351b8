#pragma once
// The simplest player a test drives from its table state: at a free lead the first natural card
// of its hand as a single, on a single the first natural card that beats it (checked by a
// short-lived engine, as the client checks), giving up when only jokers are left; otherwise it
// passes.
#include "rules/ZelkTableModel.h"

#include <algorithm>

enum class TestMove { kThrow, kPass, kGiveUp };

// For kThrow, cards (slots entries, -1 padded) holds the card to throw as a single.
inline TestMove ChooseTestMove(const GameInfoRecord& info, CardId* cards, int slots)
{
    std::fill(cards, cards + slots, NO_CARD);
    const CZelkTableModel rules(CLIENT_TABLE_MODEL_PARAMS);
    const bool mustBeat = (info.Status & TS_MUST_BEAT) != 0;
    if (mustBeat && info.TableType != CT_SINGLE) return TestMove::kPass;
    CardId table[THROW_SLOTS];
    std::fill(table, table + THROW_SLOTS, NO_CARD);
    std::copy(info.TableCards, info.TableCards + RECORD_HAND_SLOTS, table);
    bool naturals = false;
    for (int32_t id : info.OwnHand) {
        if (id == NO_CARD || rules.IsAllWild(1, &id)) continue;
        naturals = true;
        CardId single[THROW_SLOTS];
        std::fill(single, single + THROW_SLOTS, NO_CARD);
        single[0] = id;
        PlayDesc own{}, onTable{};
        own.Type = onTable.Type = CT_SINGLE;
        if (!mustBeat || rules.ComparePlays(THROW_SLOTS, single, own, table, onTable) == 1) {
            cards[0] = id;
            return TestMove::kThrow;
        }
    }
    return naturals || mustBeat ? TestMove::kPass : TestMove::kGiveUp;
}
