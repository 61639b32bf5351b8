/*
 * Clears a three-chair table's state, turns card ids into suit, rank and value, and copies chosen
 * cards out of a hand. Both resets run the base class first and then ResetGameState, which the
 * constructor also reaches through Reset(true), so state that must not outlive a game belongs
 * there. Hand slots without a card give a negative index and are passed over.
 */
#include "rules/ZelkTableModel.h"

#include "rules/Cards.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

CZelkTableModel::CZelkTableModel(const TableModelParams& params)
    : CClimbTableModel(params, ZELK_PLAY_KINDS)
{
    if (params.ChairCount != ZELK_CHAIRS) throw std::invalid_argument("the game has three chairs");
    CZelkTableModel::Reset(true);
}

void CZelkTableModel::ResetGameState()
{
    // Both joker kinds are wild.
    const int jokers[] = {JOKER_SUIT * m_SuitStride + 1, JOKER_SUIT * m_SuitStride + 2};
    SetWildIndexes(jokers, 2);
    m_BankerHoldsAllJokers = m_FourJokerPlay = false;
    m_FourthJokerChair = -1;
    for (int c = 0; c < ZELK_CHAIRS; ++c) m_ChairRecords[c] = {c, -1, 0, 0, 0};
    std::memset(m_RewardsA, 0, sizeof(m_RewardsA));
    std::memset(m_RewardsB, 0, sizeof(m_RewardsB));
    std::fill(&m_SetAside[0][0], &m_SetAside[0][0] + 6, NO_CARD);
    m_ResultDone = false;
    m_Result = GameResultRecord{};
}

// A partial reset keeps the last scores, totals and reported words; Reset(true) and ResetGame
// clear them too.
void CZelkTableModel::Reset(bool full)
{
    CClimbTableModel::Reset(full);
    ResetGameState();
    if (full) {
        std::fill(std::begin(m_LastScores), std::end(m_LastScores), 0);
        std::fill(std::begin(m_TotalScores), std::end(m_TotalScores), 0);
        std::fill(std::begin(m_ReportedWords), std::end(m_ReportedWords), 0);
    }
}

void CZelkTableModel::ResetGame()
{
    CClimbTableModel::ResetGame();
    ResetGameState();
    std::fill(std::begin(m_LastScores), std::end(m_LastScores), 0);
    std::fill(std::begin(m_TotalScores), std::end(m_TotalScores), 0);
    std::fill(std::begin(m_ReportedWords), std::end(m_ReportedWords), 0);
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
    return FindHighestRankWithCount(ranks, count);
}

// Never answers 1: with 7 cards against 5 the result is 0, just as with 5 against 5. One card
// against the special single gives -1 although the counts are equal.
int CZelkTableModel::CompareCardCounts(const CardId* a, int n, const CardId* b) const
{
    return CountCardsInList(a, n) < CountCardsInList(b, n) || IsSpecialSingle(b, n) ? -1 : 0;
}

bool CZelkTableModel::IsSpecialSingle(const CardId* list, int n) const
{
    return CountCardsInList(list, n) == 1 && FirstCardInList(list, n) == SPECIAL_SINGLE_CARD;
}

template <typename Wanted>
int CZelkTableModel::PickCards(const CardId* hand, CardId* out, int capacity, int& n, int max,
                               Wanted wanted) const
{
    int picked = 0;
    // A negative n or a full out copies nothing. As n is advanced in place, a second pick can
    // append to the first.
    for (int i = 0; i < m_HandSlots && n >= 0 && n < capacity; ++i) {
        const int index = GetCardIndex(hand[i]);
        if (index < 0 || !wanted(hand[i], index)) continue;
        out[n++] = hand[i];
        // The count is at least 1 here, so a max of 0 never matches and sets no limit. With n 2,
        // capacity 4 and max 3, two cards are copied and n ends at 4.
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
