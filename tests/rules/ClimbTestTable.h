#pragma once
// A table of the generic climbing family: the layer's own kinds and numbering, no wild cards
// unless a test sets them, and the card encoding of the two decks; everything else is the
// generic layers' own, from the shuffle and the deal on.
#include "rules/Cards.h"
#include "rules/ClimbTableModel.h"

#include <vector>

class CClimbTestTable : public CClimbTableModel {
public:
    explicit CClimbTestTable(const TableModelParams& params = CLIENT_TABLE_MODEL_PARAMS)
        : CClimbTableModel(params)
    {
    }
    int GetSuit(CardId id) const override { return GetCardSuit(id); }
    int GetRank(CardId id) const override { return GetCardRank(id); }
    uint32_t Now() const override { return m_Now; }
    void Advance(uint32_t ms) { m_Now += ms; }

    // The chair's cards as a 64-slot throw list.
    std::vector<CardId> HandList(int chair) const
    {
        std::vector<CardId> list(THROW_SLOTS, NO_CARD);
        GetHand(chair, list.data(), THROW_SLOTS);
        return list;
    }

private:
    uint32_t m_Now = 1000;
};
