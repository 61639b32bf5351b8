#pragma once
// The climbing-game layer: wild cards, rank tables, the run rules and the wild placement
// driver that this game's engine fills in.
#include "rules/CardTableModel.h"

// Run kinds of the wild placement; each is the group size of its runs.
constexpr int WILD_RUN_STRAIGHT = 1;
constexpr int WILD_RUN_PAIRS = 2;
constexpr int WILD_RUN_TRIPLES = 3;
// A target list holds at most one entry per missing card of ranks 1..13 in groups of 3.
constexpr int MAX_WILD_TARGETS = 64;

class CClimbTableModel : public CCardTableModel {
public:
    explicit CClimbTableModel(const TableModelParams& params);

    void Reset(bool full) override;

    // The play lying on the table and the finishing order.
    int GetTableChair() const { return m_TableChair; }
    uint32_t GetTableType() const { return m_TableType; }
    const CardId* GetTableCards() const { return m_TableCards; }
    virtual int RecordThrow(int chair, const CardId* cards, uint32_t bits);
    int ClearTable();
    void ClearMustBeat() { ClearStatusBits(TS_MUST_BEAT); }
    void BeginThrowing() { SetStatusBits(TS_THROWING | TS_MUST_BEAT); }
    void BeginPlay() override;
    uint32_t EndPlay() override;
    int GetSnapshotSize() const { return sizeof(TableSnapshot); }
    // The table as the asking chair may see it; 0 when size is too small.
    int GetSnapshot(void* record, int size, int chair, bool noHands) const;
    int GetFinishCount() const { return m_FinishCount; }
    int GetFinisher(int place) const;
    // The turn after a throw or a pass: the next chair holding cards, or the last thrower again
    // (newRound set; when it went out, the next chair holding cards leads).
    int AdvanceAfterThrow(bool& newRound);
    // The next chair holding cards; one round of chairs at most.
    int AdvanceTurn();

    // Wild list: the count-table indexes that count as wild cards.
    void SetWildIndexes(const int* indexes, int n);
    bool IsWildIndex(int index) const;
    int CountWildCards(const CardCountTable& table) const;
    // Sets the wild counts to 0; returns how many cards it removed.
    int RemoveWildCards(CardCountTable& table) const;

    // Adds the count table into the rank table by value; returns the number of cards.
    int MakeRankTable(const CardCountTable& counts, RankCountTable& ranks) const;
    // The first / last nonzero value, or 0.
    int GetLowestRank(const RankCountTable& ranks) const;
    int GetHighestRank(const RankCountTable& ranks) const;
    // The highest value holding exactly count cards, or 0.
    int FindHighestRankWithCount(const RankCountTable& ranks, int count) const;

    // Exactly two cards of one value / three of one value.
    uint32_t IsPair(const RankCountTable& ranks) const;
    uint32_t IsTriple(const RankCountTable& ranks) const;
    uint32_t DescribePair(const CardCountTable& table, PlayDesc& out) const;
    uint32_t DescribeTriple(const CardCountTable& table, PlayDesc& out) const;
    // The count of the first value holding more than one card, else 4.
    int GetBombSize(const RankCountTable& ranks) const;

    // Run helpers: groups values of exactly size cards and nothing else; the same ranks
    // consecutive under the run rules (shift -1 or -2 when a run wraps below rank 1).
    bool IsUniformGroups(const RankCountTable& ranks, int groups, int size) const;
    bool IsGroupRun(const RankCountTable& ranks, int groups, int size, int& shift) const;
    bool CheckRunRules(const RankCountTable& ranks, int groups, int size, bool fromOne) const;
    bool FindConsecutive(const RankCountTable& ranks, int groups, int size, int start) const;
    int GetRunStartRank(const RankCountTable& ranks, int size) const;

    // 1, 0 or -1.
    static int CompareValues(int a, int b);

    virtual int GetPlayValue(const RankCountTable& ranks, uint32_t type) const = 0;

    // Ranks 1..13 a wild card may stand for, each once per card it lacks to hold size.
    int ListWildTargets(const RankCountTable& ranks, int size, int* targets) const;
    // Tries the wild cards on the targets for a run of the kind; ranks is restored.
    bool PlaceWilds(int wilds, int kind, RankCountTable& ranks, const int* targets, int count,
                    int& value) const;
    virtual bool PlaceOneWild(int kind, RankCountTable& ranks, const int* targets, int count,
                              int& value) const = 0;
    virtual bool PlaceTwoWilds(int kind, RankCountTable& ranks, const int* targets, int count,
                               int& value) const = 0;
    virtual bool PlaceThreeWilds(int kind, RankCountTable& ranks, const int* targets, int count,
                                 int& value) const = 0;
    virtual bool PlaceFourWilds(int kind, RankCountTable& ranks, const int* targets, int count,
                                int& value) const = 0;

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

    // The first chair out, and the one still holding cards when all others are out.
    void FillFinishResult(GameResultRecord& record) const;
    void AppendFinisher(int chair);

    std::array<int, COUNT_TABLE_SLOTS> m_WildIndexes;
    int m_WildCount;
    int m_TableChair;
    uint32_t m_TableType;
    CardId m_TableCards[THROW_SLOTS];
    int m_FinishOrder[MAX_CHAIRS];
    int m_FinishCount;
};
