/*
 * Models a card table on top of CTableModel: it shuffles and deals a deck, runs the bidding,
 * tracks who holds what and fills snapshots for the players. The cards live twice, as records in
 * m_Deck with a state and an owner, and as counts per card index in m_Hands. The count of an index
 * in a chair's hand stands for its records in state CARD_DEALT, so code that changes one side has
 * to change the other. PrepareRound builds a round in a fixed order on a deck that Reset has
 * emptied. Bids then go through ProcessBid until it reports done, and EndBidding hands the turn to
 * the banker.
 */
#include "rules/CardTableModel.h"

#include "net/PvkUtil.h"
#include "rules/Cards.h"

#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace {

// The size must lie between 0 and COUNT_TABLE_SLOTS, as it is added to the iterator unchecked; the
// constructor clamps both table sizes to that range for this reason.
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

// The sizes used as loop bounds over fixed arrays are clamped here once, so the methods below use
// them without another check. The other parameters are taken as they come.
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
    // The qualified call runs this class's version only; a derived class has to set up its own
    // members itself.
    CCardTableModel::Reset(true);
}

// Dealer and first player survive a reset that is not full, so a following game can still build on
// them. The contract starts at the default bid because ProcessBid compares the first round's bids
// with it.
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
    m_TablePoints = 0;
    std::fill(std::begin(m_SpareBlock), std::end(m_SpareBlock), 0);
    m_LastThrowTick = 0;
    m_ThrowsSinceClear = 0;
}

// Joins suit and rank into one table index: with a stride of 16, suit 2 and rank 5 give 2 * 16 + 5
// = 37. Cards of the same suit and rank from several packs share an index. Ids outside the deck
// give -1, which callers must test before indexing.
int CCardTableModel::GetCardIndex(CardId id) const
{
    if (id < 0 || id >= m_DeckSize) return -1;
    return GetSuit(id) * m_SuitStride + GetRank(id);
}

// Adds to the table without clearing it, so the caller passes a zeroed one or accumulates on
// purpose. The result can be smaller than the number of filled entries, since unknown ids are left
// out, and a repeated id counts each time.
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

// Slots beyond m_CountTableSize are not summed, whatever they hold.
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

// The order matters: Deal needs the shuffled deck, m_DealStart and m_Dealer, and the banker is
// stored before the dealer is selected. The marker and the first player come last, when the hands
// are already dealt.
void CCardTableModel::PrepareRound()
{
    Shuffle();
    m_Banker = SelectBanker();
    m_DealStart = GetDealStartIndex();
    m_Dealer = SelectDealer();
    Deal();
    m_MarkerIndex = GetMarkerIndex();
    m_MarkerCard = GetMarkerCard();
    m_FirstPlayer = SelectFirstPlayer();
}

// Both selections are made before the base class handles the record, so they see the table as the
// last game left it.
void CCardTableModel::ContinueGame(const GameResultRecord& record)
{
    m_Dealer = SelectDealerFrom(record);
    m_FirstPlayer = SelectFirstPlayerFrom(record);
    CTableModel::ContinueGame(record);
}

// The step is added on every call, so reading the same record twice advances the counter twice.
int CCardTableModel::ReadContinueRecord(const GameResultRecord& record)
{
    if (record.CounterStep != 0) m_CounterWord += record.CounterStep;
    return m_CounterWord;
}

// Returns 0 and writes nothing for a null or too small buffer. Otherwise the snapshot is built in
// a zeroed local, base part first, then card part, and copied out in one go.
int CCardTableModel::GetSnapshot(void* record, int size, int chair, bool noHands) const
{
    if (record == nullptr || size < GetSnapshotSize()) return 0;
    TableSnapshot snapshot{};
    FillSnapshot(snapshot);
    FillCardSnapshot(snapshot, chair, noHands);
    CopySnapshot(snapshot, GetSnapshotSize(), record, size);
    return 1;
}

int CCardTableModel::GetGameResult(void* record, int size, int chair)
{
    return WriteGenericResult(record, size, chair);
}

// The banker plays alone on side 0 against side 1, and chairs beyond the chair count get -1. With
// three chairs and banker 1 the sides are 1, 0, 1. The result is the number of sides.
int CCardTableModel::AssignBankerSides()
{
    for (int c = 0; c < MAX_CHAIRS; ++c) m_Sides[c] = c >= m_ChairCount ? -1 : c == m_Banker ? 0 : 1;
    return 2;
}

void CCardTableModel::Shuffle()
{
    LoadDeck(m_Random.MakeRandomPermutation(m_DeckSize));
}

// Appends to the deck and does not replace it: without a Reset before, the old cards would stay in
// front of the new ones.
void CCardTableModel::LoadDeck(std::vector<int> permutation)
{
    AppendDeckRecords(permutation);
}

// The division rounds down: 54 cards without bottom cards give four chairs 13 each, and the two
// left over stay in the deck. The chair count must not be zero.
int CCardTableModel::GetCardsPerChair() const
{
    return (m_DeckSize - m_BottomCardCount) / m_ChairCount;
}

// The test for an empty deck also protects the modulo operations in DealRounds and TakeBottomCards
// from dividing by zero.
int CCardTableModel::Deal()
{
    if (GetDeckCount() == 0) return 0;
    TakeBottomCards(DealRounds());
    return m_BottomCardCount;
}

// Deals one card at a time around the table, beginning with the dealer at m_DealStart and wrapping
// at the end of the deck. The returned position is not wrapped. With 54 cards, three chairs, 3
// bottom cards and start 50, 17 rounds use positions 50 to 100, and the result 101 makes
// TakeBottomCards take 47, 48 and 49.
int CCardTableModel::DealRounds()
{
    const int deck = GetDeckCount();
    int position = m_DealStart;
    const int rounds = GetCardsPerChair();
    for (int round = 0; round < rounds; ++round) {
        int chair = m_Dealer;
        for (int k = 0; k < m_ChairCount; ++k) {
            DealCardAt(position++ % deck, chair);
            chair = GetNextChair(chair);
        }
    }
    return position;
}

// The bottom cards are only noted here: their records stay in state CARD_IN_DECK without an owner,
// and no hand counts them.
void CCardTableModel::TakeBottomCards(int position)
{
    const int deck = GetDeckCount();
    for (int i = 0; i < m_BottomCardCount; ++i) m_BottomCards[i] = GetCardAt((position + i) % deck);
}

// Each index in use must occur exactly once per pack: with two packs a count of 1 or 3 fails. A
// count of 0 passes, because a stride wider than the ranks leaves gaps in the table.
bool CCardTableModel::CheckDeck() const
{
    if (GetDeckCount() != m_DeckSize) return false;
    CardCountTable counts{};
    for (const CardRecord& card : m_Deck) {
        const int index = GetCardIndex(card.Id);
        if (index < 0 || index >= m_CountTableSize) return false;
        ++counts[index];
    }
    for (int i = 0; i < m_CountTableSize; ++i)
        if (counts[i] != 0 && counts[i] != m_DeckCount) return false;
    return true;
}

void CCardTableModel::FillCardSnapshot(TableSnapshot& snapshot, int chair, bool noHands) const
{
    // These are stored by position, so inserting a value shifts the meaning of all that follow it
    // for the snapshot's readers.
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
    // This does not depend on noHands, which holds back only the hand.
    if (chair == m_Banker) std::copy(m_BottomCards, m_BottomCards + MAX_BOTTOM_CARDS, snapshot.BottomCards);
    ClearCardList(&snapshot.Hands[0][0], MAX_CHAIRS * THROW_SLOTS);
    if (!noHands && IsValidChair(chair)) GetHand(chair, snapshot.Hands[chair], THROW_SLOTS);
    snapshot.BidCount = GetBidCount();
    // ProcessBid stores at most MAX_BIDS bids, which bounds this loop.
    for (int i = 0; i < GetBidCount(); ++i) {
        snapshot.Bids[i][0] = m_Bids[i].Chair;
        snapshot.Bids[i][1] = m_Bids[i].Pass;
        snapshot.Bids[i][2] = m_Bids[i].Value;
    }
    snapshot.Contract = m_Contract;
    snapshot.DealStart = m_DealStart;
    snapshot.MarkerIndex = m_MarkerIndex;
    snapshot.MarkerCard = m_MarkerCard;
    snapshot.TablePoints = m_TablePoints;
    // The copy below takes its length from the member alone, so a difference in size has to stop
    // the build.
    static_assert(sizeof(snapshot.Block) == sizeof(m_SpareBlock));
    std::memcpy(snapshot.Block, m_SpareBlock, sizeof(m_SpareBlock));
    snapshot.ThrowsSinceClear = m_ThrowsSinceClear;
}

void CCardTableModel::AppendDeckRecords(const std::vector<int>& permutation)
{
    for (int id : permutation)
        m_Deck.push_back({id, GetSuit(id), GetRank(id), CARD_IN_DECK, -1, -1, 0});
}

// Changes record and hand count together. Neither position nor chair is checked: DealRounds wraps
// the position, and the dealer it starts from must be a real chair.
void CCardTableModel::DealCardAt(int position, int chair)
{
    CardRecord& card = m_Deck[position];
    card.State = CARD_DEALT;
    card.Owner = chair;
    const int index = GetCardIndex(card.Id);
    if (index >= 0) ++m_Hands[chair][index];
}

// Touches only the count, never the record, and does not go below zero. The caller updates the
// record's state or owner itself.
void CCardTableModel::UncountCard(int chair, CardId id)
{
    const int index = GetCardIndex(id);
    if (index >= 0 && IsValidChair(chair) && m_Hands[chair][index] > 0) --m_Hands[chair][index];
}

void CCardTableModel::CountCard(int chair, CardId id)
{
    const int index = GetCardIndex(id);
    if (index >= 0 && IsValidChair(chair)) ++m_Hands[chair][index];
}

// Works by position in the deck, not by card id, and reports false where UncountCard would
// silently do nothing.
bool CCardTableModel::DecIndexCount(int chair, int position)
{
    const int index = GetCardIndex(GetCardAt(position));
    if (index < 0 || !IsValidChair(chair) || m_Hands[chair][index] <= 0) return false;
    --m_Hands[chair][index];
    return true;
}

bool CCardTableModel::IncIndexCount(int chair, int position)
{
    const int index = GetCardIndex(GetCardAt(position));
    if (index < 0 || !IsValidChair(chair)) return false;
    ++m_Hands[chair][index];
    return true;
}

// Changes the record only, so a move into or out of CARD_DEALT needs a matching CountCard or
// UncountCard. An id that is not in the deck gives 0.
int CCardTableModel::SetCardState(CardId id, int state)
{
    int old = 0;
    for (CardRecord& card : m_Deck)
        if (card.Id == id) old = std::exchange(card.State, state);
    return old;
}

// The hand counts are not adjusted; MoveCard does both. A result of 0 means chair 0 or an unknown
// id.
int CCardTableModel::SetCardOwner(CardId id, int chair)
{
    int old = 0;
    for (CardRecord& card : m_Deck)
        if (card.Id == id) old = std::exchange(card.Owner, chair);
    return old;
}

// Compares suit and rank, not ids, so the marker's twins from other packs match too.
bool CCardTableModel::IsMarkerCardLike(CardId id) const
{
    return m_MarkerCard != NO_CARD && FindCard(id) >= 0 && GetSuit(id) == GetSuit(m_MarkerCard) &&
           GetRank(id) == GetRank(m_MarkerCard);
}

CardId CCardTableModel::GetFirstCardOfHand(int chair) const
{
    for (const CardRecord& card : m_Deck)
        if (card.State == CARD_DEALT && card.Owner == chair) return card.Id;
    return NO_CARD;
}

// Orders the listed cards by index. The table only selects: a count of 1 at an index lets through
// both of two listed twins. The output is cleared first, so it must not be the input list, and it
// needs room for n cards.
int CCardTableModel::ListCardsByTable(const CardCountTable& table, const CardId* list, int n,
                                      CardId* out) const
{
    ClearCardList(out, n);
    int listed = 0;
    for (int index = 0; index < m_CountTableSize; ++index) {
        if (table[index] == 0) continue;
        for (int i = 0; i < n && listed < n; ++i)
            if (list[i] != NO_CARD && GetCardIndex(list[i]) == index) out[listed++] = list[i];
    }
    return listed;
}

// Splits the index back into suit and rank, 37 with a stride of 16 into 2 and 5. Marking the card
// CARD_TAKEN makes the next call for the same index find the next twin.
CardId CCardTableModel::TakeCardOfIndex(std::vector<CardRecord>& deck, int chair, int index) const
{
    if (m_SuitStride <= 0) return NO_CARD;
    for (CardRecord& card : deck) {
        if (card.State == CARD_DEALT && card.Owner == chair && card.Suit == index / m_SuitStride &&
            card.Rank == index % m_SuitStride) {
            card.State = CARD_TAKEN;
            return card.Id;
        }
    }
    return NO_CARD;
}

// Picks real card ids from the chair's hand for the wanted counts. The marks go into a copy of the
// deck, so the table itself is unchanged. When the hand holds too few of an index, fewer cards
// come back, and the caller sees this only by comparing the result with the sum of the table.
int CCardTableModel::TakeCardsForTable(const CardCountTable& table, CardId* out, int chair) const
{
    ClearCardList(out, THROW_SLOTS);
    std::vector<CardRecord> deck = m_Deck;
    int taken = 0;
    for (int index = 0; index < m_CountTableSize; ++index) {
        for (int k = 0; k < table[index] && taken < THROW_SLOTS; ++k) {
            const CardId id = TakeCardOfIndex(deck, chair, index);
            if (id != NO_CARD) out[taken++] = id;
        }
    }
    return taken;
}

// Looks at every record whatever its state or owner, so the card found may already be played.
CardId CCardTableModel::GetCardOfIndex(int index) const
{
    if (m_SuitStride <= 0) return NO_CARD;
    for (const CardRecord& card : m_Deck)
        if (card.Suit == index / m_SuitStride && card.Rank == index % m_SuitStride) return card.Id;
    return NO_CARD;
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

// Counts from the hand table, not from the records; the turn order below relies on it.
int CCardTableModel::GetHandCount(int chair) const
{
    return IsValidChair(chair) ? SumCountTable(m_Hands[chair]) : 0;
}

// The pointer leads into the live table, so it shows later changes to the hand.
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

// A list without any card is refused, and so is one naming a card twice, since each mention alone
// would pass the ownership test. Empty slots between cards are allowed.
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

// Only a dealt card can move, and not to the chair that already has it. The old owner's count has
// to be lowered before the owner is overwritten.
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

// The list must have THROW_SLOTS entries. Each card is tested again just before it is removed, so
// one listed twice is taken off the count only once: by then its state is CARD_PLAYED. The owner
// stays on the record, which still tells who played it.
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

// Allows two seconds beyond the turn time: a turn of 30 seconds is over after more than 32000
// milliseconds. The chair is ignored, as there is one clock for the current turn.
bool CCardTableModel::IsTurnTimedOut(int) const
{
    const uint32_t limit = static_cast<uint32_t>(m_TurnSeconds) * 1000u + 2000u;
    return Now() - m_TurnStartTick > limit;
}

// Always moves on at least one chair, then passes over chairs with empty hands. The step limit
// ends the search when nobody holds a card.
int CCardTableModel::AdvanceTurn()
{
    for (int steps = 0; steps < m_ChairCount; ++steps) {
        SetCurrentChair(GetNextChair(GetCurrentChair()));
        if (GetHandCount(GetCurrentChair()) > 0) break;
    }
    return GetCurrentChair();
}

// Unlike AdvanceTurn it leaves the turn alone and never answers with the asking chair: with four
// chairs it looks at the three others.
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

// Cards of rank 4, 9 and 12 together give 5 + 10 + 10 = 25. The list must have THROW_SLOTS
// entries, with NO_CARD in the unused ones.
int CCardTableModel::GetListPoints(const CardId* list) const
{
    int points = 0;
    for (int i = 0; i < THROW_SLOTS; ++i)
        if (list[i] != NO_CARD) points += GetCardPoints(list[i]);
    return points;
}

int CCardTableModel::AddListPoints(const CardId* list)
{
    m_TablePoints += GetListPoints(list);
    return 0;
}

int CCardTableModel::RecordFinish(int)
{
    m_EndFlags = 0;
    return 0;
}

// Accepts every throw as it is given; neither ownership nor pattern is looked at here.
bool CCardTableModel::ValidateThrow(int, const CardId* cards, uint32_t, CardId* out) const
{
    std::copy(cards, cards + THROW_SLOTS, out);
    return true;
}

// A bid that reaches the threshold ends the bidding at once; with TMO_DESCENDING_BIDS low bids are
// the strong ones. Otherwise, with TMO_BIDDING_ROUND, the bidding ends when every chair has had
// its say. With default 0, threshold 5 and bids of 1, 2 and 2 from three chairs, the third chair
// becomes banker at 2.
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
            // The first comparison is with the contract as Reset left it, so a bid weaker than the
            // default does not win, although it still counts as a bid.
            if (descending ? b.Value <= m_Contract : b.Value >= m_Contract) {
                m_Contract = b.Value;
                m_Banker = b.Chair;
            }
            anyBid = true;
        }
        // When all have passed, the banker stays who it was.
        if (!anyBid) m_Contract = m_DefaultBid;
        done = true;
    }
    // The turn moves on only while bidding continues; at the end EndBidding sets it.
    if (!done) SetCurrentChair(GetNextChair(GetCurrentChair()));
    return 1;
}

// Expects m_Banker to be final, since the sides are derived from it.
int CCardTableModel::EndBidding()
{
    ClearStatusBits(TS_BIDDING);
    GiveTurnToBanker();
    AssignBankerSides();
    return 1;
}

// Lets a test file fix the order of the deck. While "Made" is 0 or absent, the current order is
// written out if wanted, as in "2|0|1|", and the result is false. Otherwise the list is read back,
// and the permutation changes only when the whole list has passed.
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
        // No digits at all, or anything but a bar after the number, rejects the file.
        if (end == field || (*end != '|' && *end != '\0')) return false;
        if (id < 0 || id >= m_DeckSize || seen[id]) return false;
        seen[id] = true;
        deck.push_back(static_cast<int>(id));
        field = *end == '|' ? end + 1 : end;
    }
    // Catches a list that ended early and a target too small for the copy.
    if (static_cast<int>(deck.size()) != m_DeckSize || permutation.size() < deck.size()) return false;
    std::copy(deck.begin(), deck.end(), permutation.begin());
    return true;
}

// The name is joined on without a separator, so the directory has to bring its own.
std::string CCardTableModel::GetTestFilePath()
{
    char directory[PVK_PATH_MAX_OUT] = {};
    PvkGetModuleDir(directory);
    return std::string(directory) + "test.ini";
}

bool CCardTableModel::ApplyTestDeck(std::vector<int>& permutation)
{
    return ApplyTestDeck(permutation, GetTestFilePath(), true);
}

// With "Made" set, the file's value replaces the caller's, and a missing key leaves it as it was.
// Otherwise the current value is written to the file, ready to be edited for a later run.
int CCardTableModel::ApplyTestValue(const char* key, int& value)
{
    const std::string path = GetTestFilePath();
    if (GetPrivateProfileIntA("Card", "Made", 0, path.c_str()) != 0)
        value = static_cast<int>(GetPrivateProfileIntA("Card", key, value, path.c_str()));
    else
        WritePrivateProfileStringA("Card", key, std::to_string(value).c_str(), path.c_str());
    return value;
}
