#pragma once
// The card layer of the rules engine: card values, count tables, the deck and the hands,
// dealing, the bidding and the test deck.
#include "rules/CardTypes.h"
#include "rules/TableModel.h"

#include <string>
#include <vector>

// States of a card of the deck.
constexpr int CARD_IN_DECK = 0;
constexpr int CARD_DEALT = 1;
constexpr int CARD_PLAYED = -1;
constexpr int CARD_NOT_FOUND = -999999;
constexpr int MAX_BIDS = 32;
constexpr int MAX_BOTTOM_CARDS = 32;

// Option bits of the bidding.
constexpr uint32_t TMO_BIDDING_ROUND = 0x100000;
constexpr uint32_t TMO_DESCENDING_BIDS = 0x200000;

// One deck position.
struct CardRecord {
    CardId Id;
    int Suit;
    int Rank;
    int State;
    int Owner;
    int Spare1;
    int Spare2;
};

struct BidRecord {
    int Chair;
    int Pass;
    int Value;
};

class CCardTableModel : public CTableModel {
public:
    explicit CCardTableModel(const TableModelParams& params);

    void Reset(bool full) override;

    // The engine's own numbering of a card.
    virtual int GetSuit(CardId id) const = 0;
    virtual int GetRank(CardId id) const = 0;
    // suit * SuitStride + rank; -1 for an id outside the deck.
    int GetCardIndex(CardId id) const;

    // Adds every card of the list at its index (callers clear the table first) and returns the
    // number counted. Ids outside the deck are no cards: they are skipped.
    int MakeCountTable(const CardId* list, int n, CardCountTable& table) const;
    int SumCountTable(const CardCountTable& table) const;
    int SumRankTable(const RankCountTable& table) const;
    // The number of nonzero entries.
    int CountUsedIndexes(const CardCountTable& table) const;
    int CountDistinctRanks(const RankCountTable& table) const;
    // The first nonzero entry, or -1.
    int FirstUsedIndex(const CardCountTable& table) const;
    int FirstUsedRank(const RankCountTable& table) const;

    // The deck in dealing order and the hands.
    int GetDeckCount() const { return static_cast<int>(m_Deck.size()); }
    int FindCard(CardId id) const;
    CardId GetCardAt(int position) const;
    int GetCardOwner(CardId id) const;
    int GetCardState(CardId id) const;
    virtual bool CheckDeck() const = 0;
    int GetDealer() const { return m_Dealer; }
    int GetFirstPlayer() const { return m_FirstPlayer; }
    int GetHandCount(int chair) const;
    const CardCountTable* GetHandTable(int chair) const;
    bool IsCardInHand(int chair, CardId id) const;
    // At least one card, none twice, and every one in the chair's hand.
    bool AreCardsInHandN(int chair, const CardId* list, int n) const;
    // Clears n slots of out and lists the chair's cards in deck order; returns their number.
    int GetHand(int chair, CardId* out, int n) const;
    // A dealt card changes owner.
    bool MoveCard(CardId id, int chair);
    // Takes the cards of a 64-slot throw out of the chair's hand as played; stamps the time of
    // the last throw.
    virtual void RemoveCards(int chair, const CardId* list);
    // More than the turn's seconds and 2 more have passed since the turn began.
    virtual bool IsTurnTimedOut(int chair) const;
    const CardId* GetBottomCards() const { return m_BottomCards; }
    int GetNextChairWithCards(int chair) const;
    bool IsFreeLead() const { return !(GetStatus() & TS_MUST_BEAT); }
    // Points of a card: 5 for rank 4, 10 for ranks 9 and 12.
    int GetCardPoints(CardId id) const;

    // Bidding for the contract; done is set when it ended.
    int ProcessBid(const BidRecord& bid, bool& done);
    int EndBidding();
    int GetContract() const { return m_Contract; }
    int GetBidCount() const { return static_cast<int>(m_Bids.size()); }

    // The fixed deck order of a test file (section "Card"): with "Made" set, "Total" must name
    // every card once and then replaces the permutation; an incomplete or repeated list is
    // refused. With "Made" 0 the permutation is written to "Total" only when write is set.
    // Answers whether the permutation was replaced.
    bool ApplyTestDeck(std::vector<int>& permutation, const std::string& iniPath, bool write) const;

protected:
    void PrepareRound() override;
    virtual void Shuffle() = 0;
    virtual int SelectDealer() = 0;
    virtual void Deal() = 0;
    // The card layer's words of a snapshot for the asking chair.
    void FillCardSnapshot(TableSnapshot& snapshot, int chair, bool noHands) const;
    // Appends one deck record per id of the permutation.
    void AppendDeckRecords(const std::vector<int>& permutation);
    // Gives the card at a deck position to a chair.
    void DealCardAt(int position, int chair);
    void UncountCard(int chair, CardId id);

    int m_DeckSize;
    int m_DeckCount;
    int m_HandSlots;
    int m_BottomCardCount;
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

    int m_Dealer;
    int m_FirstPlayer;
    std::vector<CardRecord> m_Deck;
    CardCountTable m_Hands[MAX_CHAIRS];
    CardId m_BottomCards[MAX_BOTTOM_CARDS];
    std::vector<BidRecord> m_Bids;
    int m_Contract;
    int m_DealStart;
    int m_MarkerIndex;
    CardId m_MarkerCard;
    uint32_t m_LastThrowTick;
    int m_ThrowsSinceClear;
};
