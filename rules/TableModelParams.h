#pragma once
// The 21 values every rules engine is built with, and the client's fixed set.
#include <array>
#include <cstdint>

// Option bits of TableModelParams::Options.
constexpr uint32_t TMO_RUN_WRAP = 0x4;       // runs may wrap from the top ranks to rank 1
constexpr uint32_t TMO_NO_TOP_IN_RUN = 0x8;  // rank 13 never stands in a run

constexpr int MIN_RUN_SLOTS = 16;
// Fewest cards of a straight [1], pairs of a pair run [2], triples of a triple run [3].
constexpr std::array<int, MIN_RUN_SLOTS> MIN_RUN_LENGTHS = {0, 5, 3, 2};

struct TableModelParams {
    int TableNumber;
    int RoomId;
    int LevelScale;
    int ChairCount;
    uint32_t Options;
    int Reserved;
    int ChairRequestLimit;
    int DeckSize;
    int DeckCount;
    int HandSlots;
    int BottomCards;
    int CountTableSize;
    int SuitStride;
    int RankTableSize;
    std::array<int, MIN_RUN_SLOTS> MinRunLengths;
    int TurnSeconds;
    int ReportedLimit;
    int ReportedRuleValue;
    int BidEndThreshold;
    int DescendingBidThreshold;
    int DefaultBid;
};

// The values the client builds every engine with: three chairs, 108 cards of two decks, no bomb
// with an extra card, no wrap-around, rank 13 never in a run.
constexpr TableModelParams CLIENT_TABLE_MODEL_PARAMS = {
    -1, -1, 1, 3, 9, 0, 3,
    108, 2, 36, 3, 59, 14, 17,
    MIN_RUN_LENGTHS,
    20, 0x7fffffff, 2, 400, 0, 100,
};
