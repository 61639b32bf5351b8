#pragma once
// The climbing-game layer: the play on the table, the turn and the finishing order, and the
// family of play readings (detectors, describers, values, comparison, wild cards) in the
// numbering of a game's kinds.
#include "rules/CardTableModel.h"
#include "rules/protocol/ZelkRequests.h"

// Combination kinds of the generic climbing game (a game may number its kinds otherwise).
constexpr uint32_t CLIMB_SINGLE = 0x1;
constexpr uint32_t CLIMB_PAIR = 0x2;
constexpr uint32_t CLIMB_TRIPLE = 0x4;
constexpr uint32_t CLIMB_STRAIGHT = 0x10;
constexpr uint32_t CLIMB_PAIR_RUN = 0x20;
constexpr uint32_t CLIMB_TRIPLE_RUN = 0x40;
constexpr uint32_t CLIMB_BOMB = 0x100;
constexpr uint32_t CLIMB_BOMB_RUN = 0x200;
constexpr uint32_t CLIMB_JOKER_BOMB = 0x400;
constexpr uint32_t CLIMB_TRIPLE_WITH_PAIR = 0x1000;
constexpr uint32_t CLIMB_AIRPLANE_WINGS = 0x2000;

// The bit each kind of play carries in a game's numbering (0: the game has no such kind), and
// the shape rules in which games of the family differ.
struct ClimbPlayKinds {
    uint32_t Single, Pair, Triple, Straight, PairRun, TripleRun, Bomb, BombRun, JokerBomb,
        TripleWithPair, AirplaneWings;
    // A triple with pair may carry two different single cards in place of the pair.
    bool TwoSinglesForPair;
    // The wild placement stops at the first run found with the lowest wild card standing as
    // high as it can; otherwise every placement is tried, in ascending order.
    bool HighestWildsFirst;
};
constexpr ClimbPlayKinds CLIMB_PLAY_KINDS = {
    CLIMB_SINGLE, CLIMB_PAIR, CLIMB_TRIPLE, CLIMB_STRAIGHT, CLIMB_PAIR_RUN, CLIMB_TRIPLE_RUN,
    CLIMB_BOMB, CLIMB_BOMB_RUN, CLIMB_JOKER_BOMB, CLIMB_TRIPLE_WITH_PAIR, CLIMB_AIRPLANE_WINGS,
    false, false,
};

// Run kinds of the wild placement; each is the group size of its runs. A kind of 4 or more is a
// run of bombs of that many cards.
constexpr int WILD_RUN_STRAIGHT = 1;
constexpr int WILD_RUN_PAIRS = 2;
constexpr int WILD_RUN_TRIPLES = 3;
// A target list holds at most one entry per missing card of ranks 1..13 in groups of 3.
constexpr int MAX_WILD_TARGETS = 64;
// Fewest cards of a bomb.
constexpr int BOMB_MIN_CARDS = 4;

class CClimbTableModel : public CCardTableModel {
public:
    explicit CClimbTableModel(const TableModelParams& params,
                              const ClimbPlayKinds& kinds = CLIMB_PLAY_KINDS);

    void Reset(bool full) override;
    const ClimbPlayKinds& GetPlayKinds() const { return m_Kinds; }

    // The play lying on the table and the finishing order.
    int GetTableChair() const { return m_TableChair; }
    uint32_t GetTableType() const { return m_TableType; }
    const CardId* GetTableCards() const { return m_TableCards; }
    int RecordThrow(int chair, const CardId* cards, uint32_t bits) override;
    // No play on the table; the count of throws since the table was cleared stays. 1.
    int ClearLastThrow() override;
    // No play on the table and no throws counted. 1.
    virtual int ClearTable();
    // A pass changes nothing on this layer's table: 0.
    virtual int OnPass(int chair);
    // A chair without cards joins the finishing order (once); this layer ends no game on it:
    // the end flags are 0, and so is the answer.
    int RecordFinish(int chair) override;
    bool IsFinished(int chair) const;
    virtual void ClearMustBeat() { ClearStatusBits(TS_MUST_BEAT); }
    void BeginThrowing() override { SetStatusBits(TS_THROWING | TS_MUST_BEAT); }
    void BeginPlay() override;
    uint32_t EndPlay() override;
    int GetSnapshotSize() const override { return sizeof(TableSnapshot); }
    // The table as the asking chair may see it; 0 when size is too small.
    int GetSnapshot(void* record, int size, int chair, bool noHands) const override;
    // The card layer's result, then the first chair out and the last one holding cards.
    int GetGameResultSize() const override { return CLIMB_RESULT_BYTES; }
    int GetGameResult(void* record, int size, int chair) override;
    static constexpr int CLIMB_RESULT_BYTES = offsetof(GameResultRecord, Hands);
    // The points lying on the table go to the last thrower's trick points; 1.
    int AwardTrickPoints() override;
    // The same, answering the points moved.
    virtual int TakeTrickPoints();
    int GetFinishCount() const { return m_FinishCount; }
    int GetFinisher(int place) const;
    // The throw check of this layer: every card is the chair's and none is named twice, the
    // cards read as exactly the claimed kind, and while the table must be beaten they beat its
    // play. out gets the 64 slots, or -1s.
    bool ValidateThrow(int chair, const CardId* cards, uint32_t claimed, CardId* out) const override;
    // The throw of a chair whose time ran out: the first card of its hand as a single. Answers
    // whether the chair holds a card.
    bool MakeAutoPlay(ThrowRequest& request) const override;
    // The chair's time to throw ran out: as its turn's.
    virtual bool IsThrowTimedOut(int chair) const;
    // The turn after a throw or a pass: the next chair holding cards, or the last thrower again
    // (newRound set; when it went out, the next chair holding cards leads).
    virtual int AdvanceAfterThrow(bool& newRound);

    // Wild list: the count-table indexes that count as wild cards.
    void SetWildIndexes(const int* indexes, int n);
    bool IsWildIndex(int index) const;
    int CountWildCards(const CardCountTable& table) const;
    // Sets the wild counts to 0; returns how many cards it removed.
    int RemoveWildCards(CardCountTable& table) const;

    // Adds the count table into the rank table by value; returns the number of cards.
    int MakeRankTable(const CardCountTable& counts, RankCountTable& ranks) const;
    // The lowest value of the cards of a count table, or 0.
    int GetLowestRankOfCounts(const CardCountTable& counts) const;
    // The first / last nonzero value, or 0.
    int GetLowestRank(const RankCountTable& ranks) const;
    int GetHighestRank(const RankCountTable& ranks) const;
    // The highest value holding exactly count cards, or 0.
    int FindHighestRankWithCount(const RankCountTable& ranks, int count) const;
    // A value holding exactly count cards, or 0: here the lowest one. It picks the group that
    // a wild card turns into the triple of a triple with pair.
    virtual int FindRankWithCount(const RankCountTable& ranks, int count) const;

    // Detectors on the rank table of the natural cards; each answers its kind's bit or 0.
    // One card / two of a value / three of a value.
    virtual uint32_t IsSingle(const RankCountTable& ranks) const;
    virtual uint32_t IsPair(const RankCountTable& ranks) const;
    virtual uint32_t IsTriple(const RankCountTable& ranks) const;
    // Two cards of different values.
    bool IsTwoSingles(const RankCountTable& ranks) const;
    // Runs of at least min groups of 1, 2 or 3 cards.
    virtual uint32_t IsStraight(const RankCountTable& ranks, int min) const;
    virtual uint32_t IsPairRun(const RankCountTable& ranks, int min) const;
    virtual uint32_t IsTripleRun(const RankCountTable& ranks, int min) const;
    // At least min cards, all in the first value holding min or more; the value in out.
    virtual uint32_t IsBomb(const RankCountTable& ranks, int& value, int min) const;
    // At least groups × size cards, every used value holding one count d >= size, in a run.
    virtual uint32_t IsBombRun(const RankCountTable& ranks, int groups, int size) const;
    // Every joker of the decks.
    virtual uint32_t IsJokerBomb(const RankCountTable& ranks) const;
    // Five cards: a triple and a pair (or, where the game allows, two different singles).
    virtual uint32_t IsTripleWithPair(const RankCountTable& ranks) const;
    // A triple run of at least min triples and a pair run of as many pairs.
    virtual uint32_t IsAirplaneWithWings(const RankCountTable& ranks, int min) const;
    // The count of the first value holding more than one card, else 4.
    int GetBombSize(const RankCountTable& ranks) const;
    // The count of the lowest used value (0 for no cards).
    int GetTopGroupSize(const RankCountTable& ranks) const;

    // Run helpers: groups values of exactly size cards and nothing else; the same ranks
    // consecutive under the run rules (shift -1 or -2 when a run wraps below rank 1).
    bool IsUniformGroups(const RankCountTable& ranks, int groups, int size) const;
    bool IsGroupRun(const RankCountTable& ranks, int groups, int size, int& shift) const;
    bool CheckRunRules(const RankCountTable& ranks, int groups, int size, bool fromOne) const;
    bool FindConsecutive(const RankCountTable& ranks, int groups, int size, int start) const;
    int GetRunStartRank(const RankCountTable& ranks, int size) const;
    // The cards of a count table form a run of groups values of size cards each.
    bool IsRunOf(const CardCountTable& table, int groups, int size) const override;

    // Natural describers, on a count table of the play: on a match they write the bit and the
    // play value and answer the bit; otherwise they answer 0 and write nothing. They never
    // touch the wild word.
    uint32_t DescribeSingle(const CardCountTable& table, PlayDesc& out) const;
    uint32_t DescribePair(const CardCountTable& table, PlayDesc& out) const;
    uint32_t DescribeTriple(const CardCountTable& table, PlayDesc& out) const;
    uint32_t DescribeStraight(const CardCountTable& table, PlayDesc& out, int min) const;
    uint32_t DescribePairRun(const CardCountTable& table, PlayDesc& out, int min) const;
    uint32_t DescribeTripleRun(const CardCountTable& table, PlayDesc& out, int min) const;
    uint32_t DescribeBomb(const CardCountTable& table, PlayDesc& out, int min) const;
    uint32_t DescribeBombRun(const CardCountTable& table, PlayDesc& out, int groups,
                             int size) const;
    uint32_t DescribeJokerBomb(const CardCountTable& table, PlayDesc& out) const;
    uint32_t DescribeTripleWithPair(const CardCountTable& table, PlayDesc& out) const;
    uint32_t DescribeAirplaneWithWings(const CardCountTable& table, PlayDesc& out,
                                       int min) const;

    // The value compared between two plays of one kind.
    virtual int GetPlayValue(const RankCountTable& ranks, uint32_t type) const;
    // The value of the card described alone as a single.
    int GetSingleCardValue(CardId id) const;
    // What the n slots of list form: the first kind that matches, joker bomb and bombs first,
    // then singles, pairs, triples, the runs, triple with pair and airplane with wings, each
    // natural before wild; 0 when none.
    uint32_t DescribePlay(int n, const CardId* list, PlayDesc& desc) const;

    // 1, 0 or -1.
    static int CompareValues(int a, int b);
    // 1 the new play beats the previous one, 0 equal, -1 lower, -2 not comparable. This layer
    // compares the values already in the descriptors: a bomb beats every kind but the joker
    // bomb, which beats everything; any other play needs the same number of cards and, unless
    // one side is a bomb run, the same kind.
    virtual int ComparePlays(int n, const CardId* newList, PlayDesc& newDesc,
                             const CardId* prevList, PlayDesc& prevDesc) const;
    // Two cards compared as single plays.
    int CompareCards(CardId a, CardId b) const;
    // The card of the list that beats all the others as a single, the first one on ties; -1
    // for a list without cards.
    CardId FindHighestCard(const CardId* list, int n) const;
    // The card compares at least equal to the list's highest card (false for a list without
    // cards: there is nothing to compare with).
    bool IsNotBelow(CardId card, const CardId* list, int n) const;
    // This layer does not rank hands by their card counts: 0.
    virtual int CompareCardCounts(const CardId* a, int n, const CardId* b) const;

    // Wild describers, on a table holding the whole play with its wild cards: on a match they
    // write the bit, wild 1 and the value (the run describers only raise it) and answer the bit.
    uint32_t DescribeWildPair(const CardCountTable& table, PlayDesc& out) const;
    uint32_t DescribeWildTriple(const CardCountTable& table, PlayDesc& out) const;
    uint32_t DescribeWildBomb(const CardCountTable& table, PlayDesc& out, int min) const;
    uint32_t DescribeWildTripleWithPair(const CardCountTable& table, PlayDesc& out) const;
    uint32_t DescribeWildStraight(const CardCountTable& table, PlayDesc& out, int min) const;
    uint32_t DescribeWildPairRun(const CardCountTable& table, PlayDesc& out, int min) const;
    uint32_t DescribeWildTripleRun(const CardCountTable& table, PlayDesc& out, int min) const;

    // Ranks 1..13 a wild card may stand for, each once per card it lacks to hold size.
    int ListWildTargets(const RankCountTable& ranks, int size, int* targets) const;
    // Tries the wild cards on the targets for a run of the kind; ranks is restored.
    bool PlaceWilds(int wilds, int kind, RankCountTable& ranks, const int* targets, int count,
                    int& value) const;
    // One to four wild cards on the targets, in the game's search order; value is raised to
    // the best run found.
    virtual bool PlaceOneWild(int kind, RankCountTable& ranks, const int* targets, int count,
                              int& value) const;
    virtual bool PlaceTwoWilds(int kind, RankCountTable& ranks, const int* targets, int count,
                               int& value) const;
    virtual bool PlaceThreeWilds(int kind, RankCountTable& ranks, const int* targets, int count,
                                 int& value) const;
    virtual bool PlaceFourWilds(int kind, RankCountTable& ranks, const int* targets, int count,
                                int& value) const;
    // Whether ranks form a run of the kind (a bomb run of MinRunLengths[kind] groups for a kind
    // of 4 or more, where the game has bomb runs); its value in value.
    virtual bool TestWildPlacement(int kind, const RankCountTable& ranks, int& value) const;

protected:
    // The value of a count-table index: the rank, or stride + rank for the joker suit.
    int GetIndexValue(int index) const;
    // Runs the detector on the rank table of the cards; when it matched, writes its bit and the
    // play value into out.
    template <typename Detect>
    uint32_t DescribeNatural(const CardCountTable& table, PlayDesc& out, Detect detect) const
    {
        RankCountTable ranks{};
        MakeRankTable(table, ranks);
        const uint32_t bit = detect(ranks);
        if (bit == 0) return 0;
        out.Type = bit;
        out.Value = GetPlayValue(ranks, bit);
        return bit;
    }

    // The play split into its wild cards and the rank table of its natural cards; false when
    // there is no wild list or the play holds no wild card.
    struct WildSplit {
        int Wilds = 0;
        int Cards = 0;
        RankCountTable Ranks{};
    };
    bool SplitWilds(const CardCountTable& table, WildSplit& split) const;
    static uint32_t MatchWild(uint32_t bit, int value, PlayDesc& out);
    // The used values split by their count (1..3); false when a value holds more.
    bool SplitByCount(const RankCountTable& ranks, RankCountTable (&byCount)[4]) const;

    void ClearPlayOnTable();
    // The first chair out, and the one still holding cards when all others are out.
    void FillFinishResult(GameResultRecord& record) const;
    void AppendFinisher(int chair);

    ClimbPlayKinds m_Kinds;
    std::array<int, COUNT_TABLE_SLOTS> m_WildIndexes;
    int m_WildCount;
    int m_TableChair;
    uint32_t m_TableType;
    CardId m_TableCards[THROW_SLOTS];
    int m_FinishOrder[MAX_CHAIRS];
    int m_FinishCount;

private:
    // A run of at least min groups of size cards each: the bit, else 0.
    uint32_t DetectRun(const RankCountTable& ranks, int min, int size, uint32_t bit) const;
    uint32_t DescribeWildRun(const CardCountTable& table, PlayDesc& out, int min, int size,
                             int kind, uint32_t bit) const;
    // The number of used values that do not hold exactly size cards.
    int CountOffGroups(const RankCountTable& ranks, int size) const;
    bool PlaceWildsInOrder(int wilds, int kind, RankCountTable& ranks, const int* targets,
                           int count, int& value) const;
    bool SearchPlacement(int kind, RankCountTable& ranks, const int* targets, int count,
                         int wilds, int from, int off, int& value) const;
};
