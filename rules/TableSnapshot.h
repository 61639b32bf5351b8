#pragma once
// The snapshot of a table for one asking chair: the table model's words, then the card layer's,
// then the climbing layer's (6080 bytes).
#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)
struct TableSnapshot {
    // The table model.
    int32_t RoomId;
    int32_t LevelScale;
    int32_t ChairCount;
    uint32_t Options;
    int32_t ChairRequestLimit;
    int32_t SpareWords[8];
    uint32_t ChairFlags[8];
    int32_t AllChairFlags[3];  // every chair's first flag word holds 0x2, 0x4, 0x4000
    int32_t StartParams[5];
    int32_t Zero1;
    int32_t CounterWord;
    int32_t GameNumber;
    int32_t Banker;
    int32_t Sides[8];
    int32_t Dice[4];
    uint32_t Status;
    int32_t CurrentChair;
    int32_t TurnTimes[8];
    int32_t Spare2[8];
    int32_t Spare3[8];
    uint32_t SeatFlags[8];
    int32_t BaseScore;
    int32_t SilverUnit;
    uint32_t EndFlags;
    int32_t TrickPoints[8];
    int32_t SecondPoints[8];
    int32_t RequestCounters[8];
    int32_t TurnMilliseconds;  // since the current chair was given the turn
    int32_t ContinuedWord;
    int32_t TitlesHidden;
    int32_t Zeros1[2];
    // The card layer.
    int32_t CardValues[7];  // deck size .. rank table size
    int32_t MinRunLengths[16];
    int32_t TurnSeconds;
    int32_t ReportedLimit;
    int32_t ReportedRuleValue;
    int32_t BidEndThreshold;
    int32_t DescendingBidThreshold;
    int32_t DefaultBid;
    int32_t Dealer;
    int32_t FirstPlayer;
    int32_t BottomCards[32];  // -1 unless the asking chair is the banker
    int32_t Hands[8][64];     // -1 but the asking chair's own hand
    int32_t BidCount;
    int32_t Bids[32][7];
    int32_t Contract;
    int32_t DealStart;
    int32_t MarkerIndex;
    int32_t MarkerCard;
    int32_t TablePoints;
    int32_t Block[8 * 64 + 8];
    int32_t ThrowsSinceClear;
    int32_t Zeros2[4];
    // The climbing layer.
    int32_t TableChair;
    uint32_t TableType;
    int32_t TableCards[64];
    int32_t FinishOrder[8];
    int32_t FinishCount;
    int32_t Zeros3[4];
};
#pragma pack(pop)

static_assert(offsetof(TableSnapshot, AllChairFlags) == 0x54);
static_assert(offsetof(TableSnapshot, CounterWord) == 0x78);
static_assert(offsetof(TableSnapshot, Dice) == 0xa4);
static_assert(offsetof(TableSnapshot, TurnTimes) == 0xbc);
static_assert(offsetof(TableSnapshot, SeatFlags) == 0x11c);
static_assert(offsetof(TableSnapshot, EndFlags) == 0x144);
static_assert(offsetof(TableSnapshot, RequestCounters) == 0x188);
static_assert(offsetof(TableSnapshot, TurnMilliseconds) == 0x1a8);
static_assert(offsetof(TableSnapshot, TitlesHidden) == 0x1b0);
static_assert(offsetof(TableSnapshot, CardValues) == 0x1bc);
static_assert(offsetof(TableSnapshot, MinRunLengths) == 0x1d8);
static_assert(offsetof(TableSnapshot, TurnSeconds) == 0x218);
static_assert(offsetof(TableSnapshot, FirstPlayer) == 0x234);
static_assert(offsetof(TableSnapshot, BottomCards) == 0x238);
static_assert(offsetof(TableSnapshot, Hands) == 0x2b8);
static_assert(offsetof(TableSnapshot, BidCount) == 0xab8);
static_assert(offsetof(TableSnapshot, Contract) == 0xe3c);
static_assert(offsetof(TableSnapshot, TablePoints) == 0xe4c);
static_assert(offsetof(TableSnapshot, Block) == 0xe50);
static_assert(offsetof(TableSnapshot, ThrowsSinceClear) == 0x1670);
static_assert(offsetof(TableSnapshot, TableChair) == 0x1684);
static_assert(offsetof(TableSnapshot, TableCards) == 0x168c);
static_assert(offsetof(TableSnapshot, FinishOrder) == 0x178c);
static_assert(offsetof(TableSnapshot, FinishCount) == 0x17ac);
static_assert(sizeof(TableSnapshot) == 6080);
