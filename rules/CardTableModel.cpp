#include "rules/CardTableModel.h"

#include "net/PvkLog.h"
#include "rules/Cards.h"

CCardTableModel::CCardTableModel(const TableModelParams& params)
    : CTableModel(params),
      m_DeckSize(params.DeckSize),
      m_DeckCount(params.DeckCount),
      m_HandSlots(params.HandSlots),
      m_BottomCards(params.BottomCards),
      m_CountTableSize(params.CountTableSize),
      m_SuitStride(params.SuitStride),
      m_RankTableSize(params.RankTableSize),
      m_MinRunLengths(params.MinRunLengths),
      m_TurnSeconds(params.TurnSeconds),
      m_ReportedRuleValue(params.ReportedRuleValue),
      m_ReportedLimit(params.ReportedLimit),
      m_BidEndThreshold(params.BidEndThreshold),
      m_DescendingBidThreshold(params.DescendingBidThreshold),
      m_DefaultBid(params.DefaultBid)
{
}

int CCardTableModel::GetCardIndex(CardId id) const
{
    if (id < 0 || id >= m_DeckSize) return -1;
    return GetSuit(id) * m_SuitStride + GetRank(id);
}

int CCardTableModel::MakeCountTable(const CardId* list, int n, CardCountTable& table) const
{
    int counted = 0;
    for (int i = 0; i < n; ++i) {
        if (list[i] == NO_CARD) continue;
        const int index = GetCardIndex(list[i]);
        if (index < 0 || index >= m_CountTableSize) {
            PvkLogPrintf("card id %d is no card: not counted", list[i]);
            continue;
        }
        ++table[index];
        ++counted;
    }
    return counted;
}

int CCardTableModel::SumCountTable(const CardCountTable& table) const
{
    return SumInts(table.data(), m_CountTableSize);
}

int CCardTableModel::SumRankTable(const RankCountTable& table) const
{
    return SumInts(table.data(), m_RankTableSize);
}

namespace {

int CountNonzero(const int* values, int n)
{
    int used = 0;
    for (int i = 0; i < n; ++i)
        if (values[i] != 0) ++used;
    return used;
}

int FirstNonzero(const int* values, int n)
{
    for (int i = 0; i < n; ++i)
        if (values[i] != 0) return i;
    return -1;
}

}  // namespace

int CCardTableModel::CountUsedIndexes(const CardCountTable& table) const
{
    return CountNonzero(table.data(), m_CountTableSize);
}

int CCardTableModel::CountDistinctRanks(const RankCountTable& table) const
{
    return CountNonzero(table.data(), m_RankTableSize);
}

int CCardTableModel::FirstUsedIndex(const CardCountTable& table) const
{
    return FirstNonzero(table.data(), m_CountTableSize);
}

int CCardTableModel::FirstUsedRank(const RankCountTable& table) const
{
    return FirstNonzero(table.data(), m_RankTableSize);
}
