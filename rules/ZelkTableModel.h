#pragma once
// This game's rules engine: the 108-card encoding, the combinations of the game with jokers
// standing in at the highest workable value, and the comparison of plays.
#include "rules/ClimbTableModel.h"
#include "rules/protocol/ZelkRequests.h"

#include <vector>

constexpr int ZELK_CHAIRS = 3;
// The kinds of this game in its own numbering: no bomb runs, a triple with pair may carry two
// different singles, and the wild cards stand at the highest workable value.
constexpr ClimbPlayKinds ZELK_PLAY_KINDS = {
    CT_SINGLE, CT_PAIR, CT_TRIPLE, CT_STRAIGHT, CT_PAIR_RUN, CT_AIRPLANE,
    CT_BOMB, 0, CT_JOKER_BOMB, CT_TRIPLE_WITH_PAIR, CT_AIRPLANE_WINGS,
    true, true,
};
// The one card that a hand count comparison treats as special.
constexpr CardId SPECIAL_SINGLE_CARD = 53;

class CZelkTableModel : public CClimbTableModel {
public:
    // The game has three chairs: any other chair count is refused (std::invalid_argument).
    explicit CZelkTableModel(const TableModelParams& params);

    void Reset(bool full) override;
    void ResetGame() override;

    // The table: 33 cards dealt to each chair, the banker takes the three bottom jokers and
    // the two others three set-aside cards each.
    bool CheckDeck() const override;
    // The permutation loaded as the deck, with jokers moved to the three bottom positions.
    void LoadDeck(std::vector<int> permutation) override;
    void GiveCards(int chair, const CardId* list, int n);
    // Takes a throw's cards out of the chair's hand and counts the throw.
    void RemoveCards(int chair, const CardId* list) override;
    int GetFourthJokerChair() const { return m_FourthJokerChair; }
    bool DoesBankerHoldAllJokers() const { return m_BankerHoldsAllJokers; }
    const CardId* GetSetAside(int group) const { return m_SetAside[group]; }
    virtual bool IsGameRunning() const { return (GetStatus() & TS_PLAYING) != 0; }
    // The owner's flag word of a chair: non-zero makes its turn count as timed out at once.
    void SetChairFlagWord(int chair, int flag);
    bool IsTurnTimedOut(int chair) const override;

    // A game continued from a stored result: its first chair out deals and leads (the dealer
    // stays when nobody went out), the banker is drawn again.
    int SelectDealerFrom(const GameResultRecord& record) override;
    int SelectFirstPlayerFrom(const GameResultRecord& record) override;
    // 33: the deck less the bottom cards and the two set-aside groups.
    int GetCardsPerChair() const override;
    // The game has no card points.
    int GetListPoints(const CardId* list) const override;

    // The throw check: the cards are the chair's, form the claimed combination (every claimed
    // bit one that the cards read as) and beat the table; out gets the cards (or -1s).
    bool ValidateThrow(int chair, const CardId* cards, uint32_t claimed, CardId* out) const override;
    // The table keeps one reading of a throw: the bomb when it is one, else the kind that beat
    // the table.
    int RecordThrow(int chair, const CardId* cards, uint32_t bits) override;
    // The throw of a chair whose time ran out (it leads): the whole hand when it is jokers and
    // one value, else one card of its lowest value. Answers whether the throw classified.
    bool MakeAutoPlay(ThrowRequest& request) const override;
    // The 讨赏 count of a chair after one more bomb play (0 and no change for other plays).
    int CountRewards(int chair, const CardId* cards, int n);
    int GetRewardCount(int chair) const;
    int GetThrowCount(int chair) const;
    // A chair out of cards (or forced out): appended to the finishing order; the end flags.
    virtual uint32_t RecordFinisher(int chair, bool forced);
    int GetEscapeShare(int leaver, int chair, int amount) const override;

    int GetGameInfoSize() const override { return sizeof(GameInfoRecord); }
    int GetGameInfo(void* record, int size, int chair, bool noHands) const override;
    int GetGameStartSize() const override { return sizeof(GameStartRecord); }
    int GetGameStart(void* record, int size, int chair, bool noHands) const override;
    int GetGameResultSize() const override { return sizeof(GameResultRecord); }
    // Computes the result once per game; later calls rewrite only what depends on chair.
    // 1 (also when the zero-sum check zeroed the changes), or 0 when size is too small.
    int GetGameResult(void* record, int size, int chair) override;

    int CalcSettlement(const GameResultRecord& record, int* units) const override;
    bool IsWinningChair(const GameResultRecord& record, int chair) const override;
    int CalcBaseScore(int requested) const override;
    int AssignSides() override;

    int GetSuit(CardId id) const override;
    int GetRank(CardId id) const override;
    // 1..13 for the natural ranks, 15 and 16 for the jokers; 0 for -1 and non-cards.
    int GetCardValue(CardId id) const;
    // The highest value holding exactly count cards, or 0: this game turns the highest group
    // into the wild triple.
    int FindRankWithCount(const RankCountTable& ranks, int count) const override;

    // This game's own shapes (the others are the family's, in this game's numbering): four
    // cards of a triple and a single; a triple run with one wing card per triple.
    uint32_t IsTripleWithOne(const RankCountTable& ranks) const;
    uint32_t IsAirplaneWithWings(const RankCountTable& ranks, int min) const override;
    uint32_t DescribeTripleWithOne(const CardCountTable& table, PlayDesc& out) const;
    uint32_t DescribeWildTripleWithOne(const CardCountTable& table, PlayDesc& out) const;
    int GetPlayValue(const RankCountTable& ranks, uint32_t type) const override;

    // What combination the n slots of list form (0: no play of this game); several bits when
    // jokers make more than one reading. allowTripleForms admits the triple and the triple with
    // one, which only a whole remaining hand of 3 or 4 cards may lead.
    virtual uint32_t Classify(int n, const CardId* list, PlayDesc& out, bool allowTripleForms) const;
    // A triple or a triple with one, with or without jokers.
    bool IsTripleForm(int n, const CardId* list) const;
    // Every card is a joker (also for an empty list).
    bool IsAllWild(int n, const CardId* list) const;
    // Describes the cards as the one chosen type, from a cleared value and wild word; answers
    // the bit or 0 when they are not that type.
    uint32_t DescribeAsType(const CardId* list, int n, uint32_t type, PlayDesc& out) const;
    // 1 the new play beats the previous one, 0 equal, -1 lower, -2 not comparable. Reads both
    // type words, then overwrites both descriptors.
    int ComparePlays(int n, const CardId* newList, PlayDesc& newDesc, const CardId* prevList,
                     PlayDesc& prevDesc) const override;
    // -1 when a holds fewer cards than b or b is the special single alone, else 0 (n slots each).
    int CompareCardCounts(const CardId* a, int n, const CardId* b) const override;
    // The list holds exactly one card, and it is the special single.
    bool IsSpecialSingle(const CardId* list, int n) const;
    // The readings a chooser offers, in menu order (bomb, pair run, triple with pair, straight,
    // triple, triple with one).
    void ListPlayTypes(int n, const CardId* list, std::vector<uint32_t>& out,
                       bool allowTripleForms) const;

    // Append the hand's cards of a value / its jokers at out[n] (capacity slots), in hand order,
    // at most max of them (0: no limit); return the new n.
    int PickCardsOfValue(const CardId* hand, CardId* out, int capacity, int& n, int value,
                         int max) const;
    int PickWildCards(const CardId* hand, CardId* out, int capacity, int& n, int max) const;

protected:
    int SelectBanker() override;
    int SelectDealer() override { return m_Banker; }
    int Deal() override;
    int OnAfterDeal() override;
    int SettleRewards(const GameResultRecord& record, int* scoreChanges,
                      int* silverChanges) const override;

private:
    void ResetGameState();
    template <typename Record>
    void FillRecordHead(Record& record) const;
    // The rewards that the end of the game adds: bombs kept in the hands and the jokers.
    void AddEndRewards();
    int CountJokers(int chair) const;
    // The first chair out of a stored result; the dealer when nobody went out.
    int FirstOutOf(const GameResultRecord& record) const;

    // Per chair: side, throws made, 讨赏 count and the owner's flag word.
    struct ChairRecord {
        int Chair, Side, Throws, Rewards, Flags;
    } m_ChairRecords[ZELK_CHAIRS];
    // Bomb plays per chair: A(4..6), A(5..6), A(6), A(7), A(8), same colour, four jokers; and
    // by natural cards 4, 5, 6, 7, 8.
    enum { A456, A56, A6, A7, A8, SAME_COLOUR, FOUR_JOKERS, GROUP_A };
    int m_RewardsA[ZELK_CHAIRS][GROUP_A];
    int m_RewardsB[ZELK_CHAIRS][5];
    int m_LastScores[ZELK_CHAIRS];
    int m_TotalScores[ZELK_CHAIRS];
    bool m_BankerHoldsAllJokers;
    bool m_FourJokerPlay;
    int m_FourthJokerChair;
    int m_ReportedWords[ZELK_CHAIRS];
    CardId m_SetAside[2][3];
    bool m_ResultDone;
    GameResultRecord m_Result;

    // The describer of one type, wild or natural by the cards.
    uint32_t DescribeAs(const CardCountTable& table, uint32_t type, PlayDesc& out) const;
    template <typename Wanted>
    int PickCards(const CardId* hand, CardId* out, int capacity, int& n, int max,
                  Wanted wanted) const;
};
