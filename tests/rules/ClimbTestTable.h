#pragma once
// A table of the generic climbing family: the layer's own kinds and numbering, no wild cards
// unless a test sets them, and the card encoding of the two decks.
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

    bool CheckDeck() const override { return GetDeckCount() == m_DeckSize; }
    int AssignSides() override { return 0; }
    int CalcSettlement(const GameResultRecord&, int*) const override { return 0; }
    bool IsWinningChair(const GameResultRecord&, int) const override { return false; }
    int CalcBaseScore(int requested) const override { return requested; }
    int GetGameInfoSize() const override { return 0; }
    int GetGameInfo(void*, int, int, bool) const override { return 0; }
    int GetGameStartSize() const override { return 0; }
    int GetGameStart(void*, int, int, bool) const override { return 0; }
    int GetGameResultSize() const override { return 0; }
    int GetGameResult(void*, int, int) override { return 0; }

protected:
    // The deck in a random order, dealt one card a chair from the banker on, three cards left.
    void Shuffle() override { AppendDeckRecords(m_Random.MakeRandomPermutation(m_DeckSize)); }
    int SelectDealer() override { return m_Banker; }
    void Deal() override
    {
        const int perChair = (m_DeckSize - m_BottomCardCount) / m_ChairCount;
        for (int p = 0, chair = m_Dealer; p < perChair * m_ChairCount; ++p, chair = GetNextChair(chair))
            DealCardAt(p, chair);
    }
    int OnAfterDeal() override { return 1; }
    int SelectBanker() override { return m_Random.RandomBelow(m_ChairCount); }
    int SettleRewards(const GameResultRecord&, int*, int*) const override { return 0; }

private:
    uint32_t m_Now = 1000;
};
