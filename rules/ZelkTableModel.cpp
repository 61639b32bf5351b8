#include "rules/ZelkTableModel.h"

#include "rules/Cards.h"

CZelkTableModel::CZelkTableModel(const TableModelParams& params) : CClimbTableModel(params)
{
    Reset(true);
}

void CZelkTableModel::Reset(bool full)
{
    CClimbTableModel::Reset(full);
    // Both joker kinds are wild.
    const int jokers[] = {JOKER_SUIT * m_SuitStride + 1, JOKER_SUIT * m_SuitStride + 2};
    SetWildIndexes(jokers, 2);
}

int CZelkTableModel::GetSuit(CardId id) const
{
    return GetCardSuit(id);
}

int CZelkTableModel::GetRank(CardId id) const
{
    return GetCardRank(id);
}

int CZelkTableModel::GetCardValue(CardId id) const
{
    const int index = GetCardIndex(id);
    return index < 0 ? 0 : GetIndexValue(index);
}

int CZelkTableModel::FindRankWithCount(const RankCountTable& ranks, int count) const
{
    // The highest group turns into the wild triple.
    return FindHighestRankWithCount(ranks, count);
}

template <typename Wanted>
int CZelkTableModel::PickCards(const CardId* hand, CardId* out, int capacity, int& n, int max,
                               Wanted wanted) const
{
    int picked = 0;
    for (int i = 0; i < m_HandSlots && n >= 0 && n < capacity; ++i) {
        const int index = GetCardIndex(hand[i]);
        if (index < 0 || !wanted(hand[i], index)) continue;
        out[n++] = hand[i];
        if (++picked == max) break;
    }
    return n;
}

int CZelkTableModel::PickCardsOfValue(const CardId* hand, CardId* out, int capacity, int& n,
                                      int value, int max) const
{
    return PickCards(hand, out, capacity, n, max,
                     [&](CardId card, int) { return GetCardValue(card) == value; });
}

int CZelkTableModel::PickWildCards(const CardId* hand, CardId* out, int capacity, int& n,
                                   int max) const
{
    return PickCards(hand, out, capacity, n, max,
                     [&](CardId, int index) { return IsWildIndex(index); });
}
