#pragma once
// This game's rules engine: the 108-card encoding, the combinations of the game with jokers
// standing in at the highest workable value, and the comparison of plays.
#include "rules/ClimbTableModel.h"

#include <vector>

// Fewest cards of a bomb.
constexpr int BOMB_MIN_CARDS = 4;

class CZelkTableModel : public CClimbTableModel {
public:
    explicit CZelkTableModel(const TableModelParams& params);

    void Reset(bool full) override;

    int GetSuit(CardId id) const override;
    int GetRank(CardId id) const override;
    // 1..13 for the natural ranks, 15 and 16 for the jokers; 0 for -1 and non-cards.
    int GetCardValue(CardId id) const;
    // The highest value holding exactly count cards, or 0.
    int FindRankWithCount(const RankCountTable& ranks, int count) const;

    // Detectors on the rank table of the natural cards; each answers its bit or 0.
    uint32_t IsSingle(const RankCountTable& ranks) const;
    bool IsTwoSingles(const RankCountTable& ranks) const;
    uint32_t IsStraight(const RankCountTable& ranks, int min) const;
    uint32_t IsPairRun(const RankCountTable& ranks, int min) const;
    uint32_t IsTripleRun(const RankCountTable& ranks, int min) const;
    uint32_t IsBomb(const RankCountTable& ranks, int& value, int min) const;
    uint32_t IsTripleWithOne(const RankCountTable& ranks) const;
    uint32_t IsTripleWithPair(const RankCountTable& ranks) const;
    uint32_t IsAirplaneWithWings(const RankCountTable& ranks, int min) const;

    // Natural describers: on a match they write the bit and the play value and answer the bit;
    // otherwise they answer 0 and write nothing. They never touch the wild word.
    uint32_t DescribeSingle(const CardCountTable& table, PlayDesc& out) const;
    uint32_t DescribeStraight(const CardCountTable& table, PlayDesc& out, int min) const;
    uint32_t DescribePairRun(const CardCountTable& table, PlayDesc& out, int min) const;
    uint32_t DescribeTripleRun(const CardCountTable& table, PlayDesc& out, int min) const;
    uint32_t DescribeBomb(const CardCountTable& table, PlayDesc& out, int min) const;
    uint32_t DescribeTripleWithOne(const CardCountTable& table, PlayDesc& out) const;
    uint32_t DescribeTripleWithPair(const CardCountTable& table, PlayDesc& out) const;
    uint32_t DescribeAirplaneWithWings(const CardCountTable& table, PlayDesc& out, int min) const;

    int GetPlayValue(const RankCountTable& ranks, uint32_t type) const override;

    // Wild describers, on a table holding the whole play with its jokers: on a match they write
    // the bit, wild 1 and the value (the run describers only raise it) and answer the bit.
    uint32_t DescribeWildPair(const CardCountTable& table, PlayDesc& out) const;
    uint32_t DescribeWildTriple(const CardCountTable& table, PlayDesc& out) const;
    uint32_t DescribeWildBomb(const CardCountTable& table, PlayDesc& out, int min) const;
    uint32_t DescribeWildTripleWithOne(const CardCountTable& table, PlayDesc& out) const;
    uint32_t DescribeWildTripleWithPair(const CardCountTable& table, PlayDesc& out) const;
    uint32_t DescribeWildStraight(const CardCountTable& table, PlayDesc& out, int min) const;
    uint32_t DescribeWildPairRun(const CardCountTable& table, PlayDesc& out, int min) const;
    uint32_t DescribeWildTripleRun(const CardCountTable& table, PlayDesc& out, int min) const;

    // The placement search: the lowest joker as high as it can stand first, so the first run
    // found has the highest value.
    bool PlaceOneWild(int kind, RankCountTable& ranks, const int* targets, int count,
                      int& value) const override;
    bool PlaceTwoWilds(int kind, RankCountTable& ranks, const int* targets, int count,
                       int& value) const override;
    bool PlaceThreeWilds(int kind, RankCountTable& ranks, const int* targets, int count,
                         int& value) const override;
    bool PlaceFourWilds(int kind, RankCountTable& ranks, const int* targets, int count,
                        int& value) const override;
    bool TestWildPlacement(int kind, const RankCountTable& ranks, int& value) const;

    // What combination the n slots of list form (0: no play of this game); several bits when
    // jokers make more than one reading. allowTripleForms admits the triple and the triple with
    // one, which only a whole remaining hand of 3 or 4 cards may lead.
    uint32_t Classify(int n, const CardId* list, PlayDesc& out, bool allowTripleForms) const;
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
                     PlayDesc& prevDesc) const;
    // The readings a chooser offers, in menu order (bomb, pair run, triple with pair, straight,
    // triple, triple with one).
    void ListPlayTypes(int n, const CardId* list, std::vector<uint32_t>& out,
                       bool allowTripleForms) const;

    // Append the hand's cards of a value / its jokers at out[n] (capacity slots), in hand order,
    // at most max of them (0: no limit); return the new n.
    int PickCardsOfValue(const CardId* hand, CardId* out, int capacity, int& n, int value,
                         int max) const;
    int PickWildCards(const CardId* hand, CardId* out, int capacity, int& n, int max) const;

private:
    // The play split into its jokers and the rank table of its natural cards.
    struct WildSplit {
        int Wilds = 0;
        int Cards = 0;
        RankCountTable Ranks{};
    };
    bool SplitWilds(const CardCountTable& table, WildSplit& split) const;
    // A run of at least min groups of size cards each: the bit, else 0.
    uint32_t DetectRun(const RankCountTable& ranks, int min, int size, uint32_t bit) const;
    uint32_t DescribeWildRun(const CardCountTable& table, PlayDesc& out, int min, int size,
                             int kind, uint32_t bit) const;
    // The number of used values that do not hold exactly size cards.
    int CountOffGroups(const RankCountTable& ranks, int size) const;
    bool SearchPlacement(int kind, RankCountTable& ranks, const int* targets, int count, int wilds,
                         int from, int off, int& value) const;
    // The describer of one type, wild or natural by the cards.
    uint32_t DescribeAs(const CardCountTable& table, uint32_t type, PlayDesc& out) const;
    template <typename Wanted>
    int PickCards(const CardId* hand, CardId* out, int capacity, int& n, int max,
                  Wanted wanted) const;
};
