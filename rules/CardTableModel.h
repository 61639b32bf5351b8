#pragma once
// The card layer of the rules engine: card values of the deck and the count tables.
#include "rules/CardTypes.h"
#include "rules/TableModel.h"

class CCardTableModel : public CTableModel {
public:
    explicit CCardTableModel(const TableModelParams& params);

    // The engine's own numbering of a card.
    virtual int GetSuit(CardId id) const = 0;
    virtual int GetRank(CardId id) const = 0;
    // suit * SuitStride + rank; -1 for an id outside the deck.
    int GetCardIndex(CardId id) const;

    // Adds every card of the list at its index (callers clear the table first) and returns the
    // number counted. Ids outside the deck other than -1 come from outside records: they are
    // skipped and logged.
    int MakeCountTable(const CardId* list, int n, CardCountTable& table) const;
    int SumCountTable(const CardCountTable& table) const;
    int SumRankTable(const RankCountTable& table) const;
    // The number of nonzero entries.
    int CountUsedIndexes(const CardCountTable& table) const;
    int CountDistinctRanks(const RankCountTable& table) const;
    // The first nonzero entry, or -1.
    int FirstUsedIndex(const CardCountTable& table) const;
    int FirstUsedRank(const RankCountTable& table) const;

    const std::array<int, MIN_RUN_SLOTS>& GetMinRunLengths() const { return m_MinRunLengths; }

protected:
    int m_DeckSize;
    int m_DeckCount;
    int m_HandSlots;
    int m_BottomCards;
    int m_CountTableSize;
    int m_SuitStride;
    int m_RankTableSize;
    std::array<int, MIN_RUN_SLOTS> m_MinRunLengths;
    int m_TurnSeconds;
    int m_ReportedRuleValue;
    int m_ReportedLimit;
    int m_BidEndThreshold;
    int m_DescendingBidThreshold;
    int m_DefaultBid;
};
