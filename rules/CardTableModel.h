#pragma once
// The card layer of the rules engine: card values, count tables, the deck and the hands,
// dealing, the bidding and the test deck.
#include "rules/CardTypes.h"
#include "rules/TableModel.h"
#include "rules/protocol/ZelkRequests.h"

#include <string>
#include <vector>

// States of a card of the deck.
constexpr int CARD_IN_DECK = 0;
constexpr int CARD_DEALT = 1;
constexpr int CARD_PLAYED = -1;
constexpr int CARD_TAKEN = -2;  // taken in a working copy of the deck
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
    void ContinueGame(const GameResultRecord& record) override;
    // Adds the record's counter step (when not 0) to the counter word; answers the counter word.
    int ReadContinueRecord(const GameResultRecord& record) override;
    int GetSnapshotSize() const override { return CARD_SNAPSHOT_BYTES; }
    int GetSnapshot(void* record, int size, int chair, bool noHands) const override;
    int GetGameResultSize() const override { return CARD_RESULT_BYTES; }
    int GetGameResult(void* record, int size, int chair) override;

    // The play of a chair whose time ran out: nothing to play at this layer.
    virtual bool MakeAutoPlay(ThrowRequest&) const { return true; }
    // The banker alone on side 0, every other chair on side 1; answers 2.
    virtual int AssignBankerSides();
    virtual int GetDealStartIndex() const { return 0; }
    virtual int GetMarkerIndex() const { return m_DeckSize / 2; }
    virtual CardId GetMarkerCard() const { return GetCardAt(m_MarkerIndex); }
    virtual int SelectFirstPlayer() { return m_Banker; }
    // Dealer and first player of a game continued from a stored result.
    virtual int SelectDealerFrom(const GameResultRecord&) { return m_Random.RandomBelow(m_ChairCount); }
    virtual int SelectFirstPlayerFrom(const GameResultRecord&) { return m_Banker; }
    virtual bool IsFreeLead() const { return !(GetStatus() & TS_MUST_BEAT); }
    virtual int GetNextChairWithCards(int chair) const;
    // The deck in a random order.
    virtual void Shuffle();
    // Appends one deck record per id of the permutation.
    virtual void LoadDeck(std::vector<int> permutation);
    // The fixed deck order of "test.ini" beside the program (see the three-argument form).
    virtual bool ApplyTestDeck(std::vector<int>& permutation);
    // One integer of the test file's section "Card": read when "Made" is set, else written;
    // answers the value.
    virtual int ApplyTestValue(const char* key, int& value);
    virtual int GetCardsPerChair() const;
    // GetCardsPerChair rounds from the deal start and the dealer, then the bottom cards.
    virtual int Deal();
    // Every used count-table index occurs exactly DeckCount times in a deck of DeckSize cards.
    virtual bool CheckDeck() const;
    int FindCard(CardId id) const;
    CardId GetCardAt(int position) const;
    int GetHandCount(int chair) const;
    bool IsCardInHand(int chair, CardId id) const;
    bool AreCardsInHand(int chair, const CardId* list) const { return AreCardsInHandN(chair, list, THROW_SLOTS); }
    // At least one card, none twice, and every one in the chair's hand.
    bool AreCardsInHandN(int chair, const CardId* list, int n) const;
    // Clears n slots of out and lists the chair's cards in deck order; returns their number.
    int GetHand(int chair, CardId* out, int n) const;
    CardId GetFirstCardOfHand(int chair) const;
    int GetCardOwner(CardId id) const;
    int GetCardState(CardId id) const;
    // Set the word in every record of the id; answer the old value (0 when none).
    int SetCardState(CardId id, int state);
    int SetCardOwner(CardId id, int chair);
    // A dealt card changes owner.
    bool MoveCard(CardId id, int chair);
    // Takes the cards of a 64-slot throw out of the chair's hand as played; stamps the time of
    // the last throw.
    virtual void RemoveCards(int chair, const CardId* list);
    void UncountCard(int chair, CardId id);
    void CountCard(int chair, CardId id);
    // The same by deck position; the decrease only while the count is positive.
    bool DecIndexCount(int chair, int position);
    bool IncIndexCount(int chair, int position);
    bool IsMarkerCardLike(CardId id) const;

    // Adds every card of the list at its index (callers clear the table first) and returns the
    // number counted. Ids outside the deck are no cards: they are skipped.
    int MakeCountTable(const CardId* list, int n, CardCountTable& table) const;
    // Clears n slots of out; lists the list's cards of every index the table counts.
    int ListCardsByTable(const CardCountTable& table, const CardId* list, int n, CardId* out) const;
    // Clears 64 slots of out; takes from the chair's hand as many cards of each index as the
    // table counts; answers the number taken.
    int TakeCardsForTable(const CardCountTable& table, CardId* out, int chair) const;
    // The first card of the copy dealt to the chair at that index, marked taken in the copy.
    CardId TakeCardOfIndex(std::vector<CardRecord>& deck, int chair, int index) const;
    CardId GetCardOfIndex(int index) const;
    // suit * SuitStride + rank; -1 for an id outside the deck.
    int GetCardIndex(CardId id) const;
    int SumCountTable(const CardCountTable& table) const;
    int SumRankTable(const RankCountTable& table) const;
    // The number of nonzero entries.
    int CountUsedIndexes(const CardCountTable& table) const;
    int CountDistinctRanks(const RankCountTable& table) const;
    // The first nonzero entry, or -1.
    int FirstUsedIndex(const CardCountTable& table) const;
    int FirstUsedRank(const RankCountTable& table) const;
    // The engine's own numbering of a card: one suit here.
    virtual int GetSuit(CardId) const { return 0; }
    virtual int GetRank(CardId id) const { return id + 1; }
    virtual int GetCardScore(CardId) const { return -1; }
    virtual bool IsSameMasked(uint32_t a, uint32_t b, uint32_t mask) const { return ((a ^ b) & ~mask) == 0; }
    // groups values of size cards each in a run: no run rules at this layer.
    virtual bool IsRunOf(const CardCountTable&, int, int) const { return true; }
    virtual void BeginThrowing() { SetStatusBits(TS_THROWING); }
    // Gives the turn on until the current chair holds cards; one round of chairs at most.
    virtual int AdvanceTurn();
    virtual int RecordThrow(int, const CardId*, uint32_t) { return 1; }
    virtual int ClearLastThrow() { return 1; }
    // The points of the cards in the 64 slots of the list.
    virtual int GetListPoints(const CardId* list) const;
    virtual int GetListExtra(int, const CardId*, int) const { return 0; }
    // Puts the list's points on the table; 0.
    virtual int AddListPoints(const CardId* list);
    virtual int AddListExtra(int, const CardId*, int) { return 0; }
    // Points of a card: 5 for rank 4, 10 for ranks 9 and 12.
    virtual int GetCardPoints(CardId id) const;
    // A chair went out: end flags 0 at this layer; 0.
    virtual int RecordFinish(int chair);
    // Bidding for the contract; done is set when it ended.
    virtual int ProcessBid(const BidRecord& bid, bool& done);
    virtual int EndBidding();
    virtual bool CanBid(int) const { return true; }
    // More than the turn's seconds and 2 more have passed since the turn began.
    virtual bool IsTurnTimedOut(int chair) const;
    // Copies the 64 slots of the throw to out: no check at this layer.
    virtual bool ValidateThrow(int chair, const CardId* cards, uint32_t claimed, CardId* out) const;

    int GetDeckCount() const { return static_cast<int>(m_Deck.size()); }
    int GetDealer() const { return m_Dealer; }
    int GetFirstPlayer() const { return m_FirstPlayer; }
    int GetDealStart() const { return m_DealStart; }
    int GetMarkerPosition() const { return m_MarkerIndex; }
    CardId GetMarker() const { return m_MarkerCard; }
    int GetTablePoints() const { return m_TablePoints; }
    const CardCountTable* GetHandTable(int chair) const;
    const CardId* GetBottomCards() const { return m_BottomCards; }
    int GetContract() const { return m_Contract; }
    int GetBidCount() const { return static_cast<int>(m_Bids.size()); }

    // The fixed deck order of a test file (section "Card"): with "Made" set, "Total" must name
    // every card once and then replaces the permutation; an incomplete or repeated list is
    // refused. With "Made" 0 the permutation is written to "Total" only when write is set.
    // Answers whether the permutation was replaced.
    bool ApplyTestDeck(std::vector<int>& permutation, const std::string& iniPath, bool write) const;
    // The test file's path, "test.ini" in the program's directory.
    static std::string GetTestFilePath();

    static constexpr int CARD_SNAPSHOT_BYTES = offsetof(TableSnapshot, TableChair);
    static constexpr int CARD_RESULT_BYTES = offsetof(GameResultRecord, FirstOut);

protected:
    void PrepareRound() override;
    // A random chair.
    virtual int SelectDealer() { return m_Random.RandomBelow(m_ChairCount); }
    // The card layer's words of a snapshot for the asking chair.
    void FillCardSnapshot(TableSnapshot& snapshot, int chair, bool noHands) const;
    // Appends one deck record per id of the permutation.
    void AppendDeckRecords(const std::vector<int>& permutation);
    // Gives the card at a deck position to a chair.
    void DealCardAt(int position, int chair);
    // GetCardsPerChair rounds from the deal start, each from the dealer on; answers the position
    // after the last card dealt. The deck must not be empty.
    int DealRounds();
    // The bottom cards from a deck position on (wrapping round the deck).
    void TakeBottomCards(int position);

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
    int m_TablePoints;
    // Words a reset clears and the snapshot carries; no operation of the layers uses them.
    int32_t m_SpareBlock[MAX_CHAIRS * THROW_SLOTS + MAX_CHAIRS];
    uint32_t m_LastThrowTick;
    int m_ThrowsSinceClear;
};
