#include "rules/CardTableModel.h"

#include "rules/Cards.h"

#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

int CountNonZero(const std::array<int, COUNT_TABLE_SLOTS>& table, int size)
{
    return static_cast<int>(
        std::count_if(table.begin(), table.begin() + size, [](int c) { return c != 0; }));
}

int FirstNonZero(const std::array<int, COUNT_TABLE_SLOTS>& table, int size)
{
    for (int i = 0; i < size; ++i)
        if (table[i] != 0) return i;
    return -1;
}

}  // namespace

CCardTableModel::CCardTableModel(const TableModelParams& params)
    : CTableModel(params),
      m_DeckSize(params.DeckSize),
      m_DeckCount(params.DeckCount),
      m_HandSlots(params.HandSlots),
      m_BottomCardCount(std::clamp(params.BottomCards, 0, MAX_BOTTOM_CARDS)),
      m_CountTableSize(std::clamp(params.CountTableSize, 0, COUNT_TABLE_SLOTS)),
      m_SuitStride(params.SuitStride),
      m_RankTableSize(std::clamp(params.RankTableSize, 0, COUNT_TABLE_SLOTS)),
      m_MinRunLengths(params.MinRunLengths),
      m_TurnSeconds(params.TurnSeconds),
      m_ReportedRuleValue(params.ReportedRuleValue),
      m_ReportedLimit(params.ReportedLimit),
      m_BidEndThreshold(params.BidEndThreshold),
      m_DescendingBidThreshold(params.DescendingBidThreshold),
      m_DefaultBid(params.DefaultBid)
{
    CCardTableModel::Reset(true);
}

void CCardTableModel::Reset(bool full)
{
    CTableModel::Reset(full);
    if (full) m_Dealer = m_FirstPlayer = -1;
    m_Deck.clear();
    for (auto& hand : m_Hands) hand.fill(0);
    std::fill(std::begin(m_BottomCards), std::end(m_BottomCards), NO_CARD);
    m_Bids.clear();
    m_Contract = m_DefaultBid;
    m_DealStart = 0;
    m_MarkerIndex = -1;
    m_MarkerCard = NO_CARD;
    m_LastThrowTick = 0;
    m_ThrowsSinceClear = 0;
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
        // Ids come from outside records too: one that is no card of the deck is not counted,
        // and not logged either, as a peer sending such ids would flood the log.
        const int index = GetCardIndex(list[i]);
        if (index < 0 || index >= m_CountTableSize) continue;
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

int CCardTableModel::CountUsedIndexes(const CardCountTable& table) const
{
    return CountNonZero(table, m_CountTableSize);
}

int CCardTableModel::CountDistinctRanks(const RankCountTable& table) const
{
    return CountNonZero(table, m_RankTableSize);
}

int CCardTableModel::FirstUsedIndex(const CardCountTable& table) const
{
    return FirstNonZero(table, m_CountTableSize);
}

int CCardTableModel::FirstUsedRank(const RankCountTable& table) const
{
    return FirstNonZero(table, m_RankTableSize);
}

void CCardTableModel::PrepareRound()
{
    Shuffle();
    m_Banker = SelectBanker();
    m_DealStart = 0;
    m_Dealer = SelectDealer();
    Deal();
    m_MarkerIndex = m_DeckSize / 2;
    m_MarkerCard = GetCardAt(m_MarkerIndex);
    m_FirstPlayer = m_Banker;
}

void CCardTableModel::FillCardSnapshot(TableSnapshot& snapshot, int chair, bool noHands) const
{
    const int values[] = {m_DeckSize, m_DeckCount, m_HandSlots, m_BottomCardCount,
                          m_CountTableSize, m_SuitStride, m_RankTableSize};
    std::copy(std::begin(values), std::end(values), snapshot.CardValues);
    std::copy(m_MinRunLengths.begin(), m_MinRunLengths.end(), snapshot.MinRunLengths);
    snapshot.TurnSeconds = m_TurnSeconds;
    snapshot.ReportedLimit = m_ReportedLimit;
    snapshot.ReportedRuleValue = m_ReportedRuleValue;
    snapshot.BidEndThreshold = m_BidEndThreshold;
    snapshot.DescendingBidThreshold = m_DescendingBidThreshold;
    snapshot.DefaultBid = m_DefaultBid;
    snapshot.Dealer = m_Dealer;
    snapshot.FirstPlayer = m_FirstPlayer;
    // The bottom cards only for the banker, no hand but the asking chair's own.
    ClearCardList(snapshot.BottomCards, MAX_BOTTOM_CARDS);
    if (chair == m_Banker) std::copy(m_BottomCards, m_BottomCards + MAX_BOTTOM_CARDS, snapshot.BottomCards);
    ClearCardList(&snapshot.Hands[0][0], MAX_CHAIRS * THROW_SLOTS);
    if (!noHands && IsValidChair(chair)) GetHand(chair, snapshot.Hands[chair], THROW_SLOTS);
    snapshot.BidCount = GetBidCount();
    for (int i = 0; i < GetBidCount(); ++i) {
        snapshot.Bids[i][0] = m_Bids[i].Chair;
        snapshot.Bids[i][1] = m_Bids[i].Pass;
        snapshot.Bids[i][2] = m_Bids[i].Value;
    }
    snapshot.Contract = m_Contract;
    snapshot.DealStart = m_DealStart;
    snapshot.MarkerIndex = m_MarkerIndex;
    snapshot.MarkerCard = m_MarkerCard;
    snapshot.ThrowsSinceClear = m_ThrowsSinceClear;
}

void CCardTableModel::AppendDeckRecords(const std::vector<int>& permutation)
{
    for (int id : permutation)
        m_Deck.push_back({id, GetSuit(id), GetRank(id), CARD_IN_DECK, -1, -1, 0});
}

void CCardTableModel::DealCardAt(int position, int chair)
{
    CardRecord& card = m_Deck[position];
    card.State = CARD_DEALT;
    card.Owner = chair;
    const int index = GetCardIndex(card.Id);
    if (index >= 0) ++m_Hands[chair][index];
}

void CCardTableModel::UncountCard(int chair, CardId id)
{
    const int index = GetCardIndex(id);
    if (index >= 0 && IsValidChair(chair) && m_Hands[chair][index] > 0) --m_Hands[chair][index];
}

int CCardTableModel::FindCard(CardId id) const
{
    for (size_t p = 0; p < m_Deck.size(); ++p)
        if (m_Deck[p].Id == id) return static_cast<int>(p);
    return -1;
}

CardId CCardTableModel::GetCardAt(int position) const
{
    return position >= 0 && position < GetDeckCount() ? m_Deck[position].Id : NO_CARD;
}

int CCardTableModel::GetCardOwner(CardId id) const
{
    const int position = FindCard(id);
    return position < 0 ? -1 : m_Deck[position].Owner;
}

int CCardTableModel::GetCardState(CardId id) const
{
    const int position = FindCard(id);
    return position < 0 ? CARD_NOT_FOUND : m_Deck[position].State;
}

int CCardTableModel::GetHandCount(int chair) const
{
    return IsValidChair(chair) ? SumCountTable(m_Hands[chair]) : 0;
}

const CardCountTable* CCardTableModel::GetHandTable(int chair) const
{
    return IsValidChair(chair) ? &m_Hands[chair] : nullptr;
}

bool CCardTableModel::IsCardInHand(int chair, CardId id) const
{
    if (id == NO_CARD) return false;
    const int position = FindCard(id);
    return position >= 0 && m_Deck[position].State == CARD_DEALT &&
           m_Deck[position].Owner == chair;
}

bool CCardTableModel::AreCardsInHandN(int chair, const CardId* list, int n) const
{
    if (CountCardsInList(list, n) == 0 || !AreCardsDistinct(list, n)) return false;
    for (int i = 0; i < n; ++i)
        if (list[i] != NO_CARD && !IsCardInHand(chair, list[i])) return false;
    return true;
}

int CCardTableModel::GetHand(int chair, CardId* out, int n) const
{
    ClearCardList(out, n);
    int count = 0;
    for (const CardRecord& card : m_Deck)
        if (count < n && card.State == CARD_DEALT && card.Owner == chair) out[count++] = card.Id;
    return count;
}

bool CCardTableModel::MoveCard(CardId id, int chair)
{
    const int position = FindCard(id);
    if (position < 0 || !IsValidChair(chair)) return false;
    CardRecord& card = m_Deck[position];
    if (card.State != CARD_DEALT || card.Owner == chair) return false;
    UncountCard(card.Owner, id);
    card.Owner = chair;
    ++m_Hands[chair][GetCardIndex(id)];
    return true;
}

void CCardTableModel::RemoveCards(int chair, const CardId* list)
{
    if (!IsValidChair(chair)) return;
    for (int i = 0; i < THROW_SLOTS; ++i) {
        if (!IsCardInHand(chair, list[i])) continue;
        m_Deck[FindCard(list[i])].State = CARD_PLAYED;
        UncountCard(chair, list[i]);
    }
    m_LastThrowTick = Now();
}

bool CCardTableModel::IsTurnTimedOut(int) const
{
    const uint32_t limit = static_cast<uint32_t>(m_TurnSeconds) * 1000u + 2000u;
    return Now() - m_TurnStartTick > limit;
}

int CCardTableModel::GetNextChairWithCards(int chair) const
{
    // One round of chairs at most.
    for (int c = GetNextChair(chair), steps = 1; steps < m_ChairCount; c = GetNextChair(c), ++steps)
        if (GetHandCount(c) > 0) return c;
    return -1;
}

int CCardTableModel::GetCardPoints(CardId id) const
{
    const int rank = GetRank(id);
    return rank == 4 ? 5 : (rank == 9 || rank == 12) ? 10 : 0;
}

int CCardTableModel::ProcessBid(const BidRecord& bid, bool& done)
{
    done = false;
    if (static_cast<int>(m_Bids.size()) < MAX_BIDS) m_Bids.push_back(bid);
    const bool descending = (m_Options & TMO_DESCENDING_BIDS) != 0;
    if (!bid.Pass && (descending ? bid.Value <= m_DescendingBidThreshold
                                 : bid.Value >= m_BidEndThreshold)) {
        m_Contract = bid.Value;
        m_Banker = bid.Chair;
        done = true;
    } else if ((m_Options & TMO_BIDDING_ROUND) && GetBidCount() >= m_ChairCount) {
        // The best of the first round wins; a later equal bid replaces an earlier one.
        bool anyBid = false;
        for (int i = 0; i < m_ChairCount; ++i) {
            const BidRecord& b = m_Bids[i];
            if (b.Pass) continue;
            if (descending ? b.Value <= m_Contract : b.Value >= m_Contract) {
                m_Contract = b.Value;
                m_Banker = b.Chair;
            }
            anyBid = true;
        }
        if (!anyBid) m_Contract = m_DefaultBid;
        done = true;
    }
    if (!done) SetCurrentChair(GetNextChair(GetCurrentChair()));
    return 1;
}

int CCardTableModel::EndBidding()
{
    ClearStatusBits(TS_BIDDING);
    GiveTurnToBanker();
    for (int c = 0; c < m_ChairCount; ++c) m_Sides[c] = c == m_Banker ? 0 : 1;
    return 1;
}

bool CCardTableModel::ApplyTestDeck(std::vector<int>& permutation, const std::string& iniPath,
                                    bool write) const
{
    const char* path = iniPath.c_str();
    if (GetPrivateProfileIntA("Card", "Made", 0, path) == 0) {
        if (write) {
            std::string total;
            for (int id : permutation) total += std::to_string(id) + "|";
            WritePrivateProfileStringA("Card", "Total", total.c_str(), path);
        }
        return false;
    }
    std::vector<char> text(4096, '\0');
    GetPrivateProfileStringA("Card", "Total", "", text.data(), static_cast<DWORD>(text.size()), path);
    // The file must name every card of the deck exactly once.
    std::vector<int> deck;
    std::vector<bool> seen(m_DeckSize, false);
    for (char* field = text.data(); *field != '\0' && static_cast<int>(deck.size()) < m_DeckSize;) {
        char* end = nullptr;
        const long id = std::strtol(field, &end, 10);
        if (end == field || (*end != '|' && *end != '\0')) return false;
        if (id < 0 || id >= m_DeckSize || seen[id]) return false;
        seen[id] = true;
        deck.push_back(static_cast<int>(id));
        field = *end == '|' ? end + 1 : end;
    }
    if (static_cast<int>(deck.size()) != m_DeckSize || permutation.size() < deck.size()) return false;
    std::copy(deck.begin(), deck.end(), permutation.begin());
    return true;
}
