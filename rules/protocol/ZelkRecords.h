#pragma once
// The table-state, game-start and game-end records of this game, as the server sends them:
// little-endian 32-bit words, card ids with -1 for no card, per-chair arrays by chair number.
#include <cstddef>
#include <cstdint>

constexpr int RECORD_CHAIRS = 3;       // chairs of this game's records
constexpr int RECORD_MAX_CHAIRS = 8;   // chairs of the generic part of the result
constexpr int RECORD_HAND_SLOTS = 36;
constexpr int RECORD_BOTTOM_CARDS = 3;
constexpr int RECORD_TITLE_BYTES = 16;

// End flags: the first word of a GameResultRecord.
constexpr uint32_t GE_OVER = 0x1;
constexpr uint32_t GE_NO_REWARD = 0x2;     // dismissed: no reward settlement
constexpr uint32_t GE_LEAVE = 0x4;         // ended by a player's leaving
constexpr uint32_t GE_LEAVE_MARKED = 0x8;
constexpr uint32_t GE_SINGLE = 0x10000;    // settled at the single unit
constexpr uint32_t GE_DOUBLE = 0x20000;    // settled at the double unit

#pragma pack(push, 1)

// One chair of the table as the GameInfoRecord shows it.
struct GameInfoChair {
    int32_t Chair;
    int32_t Side;       // 0 the banker, 1 the two others, -1 before sides are assigned
    int32_t Throws;     // throws made in this game
    int32_t Rewards;    // 讨赏 count so far
    int32_t Zero;
    int32_t Flags;      // non-zero: the chair's turn counts as timed out at once
};

// The whole table as one viewing chair may see it.
struct GameInfoRecord {
    int32_t GameNumber;
    int32_t SilverUnit;
    int32_t BaseScore;
    int32_t CurrentChair;
    uint32_t Status;         // TS_ bits
    int32_t Dealer;
    int32_t FirstPlayer;
    int32_t TurnSeconds;
    int32_t TurnElapsed;     // seconds since the current turn began
    int32_t ReportedLimit;
    int32_t ReportedRuleValue;
    int32_t AnyChairFlag4000;
    int32_t ThrowsSinceClear;  // 0: the next player leads a new round
    int32_t TableChair;        // thrower of the play on the table, -1 none
    uint32_t TableType;        // CT_ bits of that play
    int32_t TableCards[RECORD_HAND_SLOTS];
    int32_t HandCounts[RECORD_CHAIRS];
    int32_t SecondHand[RECORD_HAND_SLOTS];  // -1 where not shown
    int32_t OwnHand[RECORD_HAND_SLOTS];
    int32_t BottomCards[RECORD_BOTTOM_CARDS];
    int32_t ChairWords[RECORD_CHAIRS];
    int32_t LastScores[RECORD_CHAIRS];
    int32_t TotalScores[RECORD_CHAIRS];
    GameInfoChair Chairs[RECORD_CHAIRS];
};

// What each chair receives when a game starts.
struct GameStartRecord {
    int32_t GameNumber;
    int32_t SilverUnit;
    int32_t BaseScore;
    int32_t CurrentChair;
    uint32_t Status;
    int32_t Dealer;
    int32_t FirstPlayer;
    int32_t TurnSeconds;
    int32_t ReportedLimit;
    int32_t ReportedRuleValue;
    int32_t AnyChairFlag4000;
    int32_t Sides[RECORD_CHAIRS];
    int32_t OwnHand[RECORD_HAND_SLOTS];
    int32_t SecondHand[RECORD_HAND_SLOTS];
    int32_t BottomCards[RECORD_BOTTOM_CARDS];
    int32_t Zeros[4];
};

// The end of a game: the generic part of the settlement (8 chairs), then this game's part.
struct GameResultRecord {
    uint32_t EndFlags;          // GE_ bits
    uint32_t EndFlags2;
    int32_t ChairCount;
    int32_t GameNumber;
    int32_t Banker;
    int32_t Sides[RECORD_MAX_CHAIRS];
    int32_t Winning;            // 1 when the chair given to the writer is the banker
    int32_t Units[RECORD_MAX_CHAIRS];
    int32_t TrickPoints[RECORD_MAX_CHAIRS];
    int32_t SecondPoints[RECORD_MAX_CHAIRS];
    int32_t BaseScore;
    int32_t SilverUnit;
    int32_t ScoresBefore[RECORD_MAX_CHAIRS];
    int32_t SilverBefore[RECORD_MAX_CHAIRS];
    int32_t PointScores[RECORD_MAX_CHAIRS];  // base score × second points
    int32_t PointSilver[RECORD_MAX_CHAIRS];  // second points × silver unit
    int32_t ScoreChanges[RECORD_MAX_CHAIRS];
    int32_t SilverChanges[RECORD_MAX_CHAIRS];  // after fees
    int32_t Fees[RECORD_MAX_CHAIRS];
    int32_t Levels[RECORD_MAX_CHAIRS];
    char Titles[RECORD_MAX_CHAIRS][RECORD_TITLE_BYTES];  // GBK, NUL-terminated
    int32_t Stake;
    int32_t Zeros1[3];
    int32_t CounterStep;        // a continued game adds it, when not 0, to the table's counter word
    int32_t Zeros2[4];
    int32_t FirstOut;
    int32_t LastHolder;         // the one chair still holding cards when all others are out
    int32_t Zeros3[4];
    int32_t Hands[RECORD_CHAIRS][RECORD_HAND_SLOTS];
    int32_t Rewards[RECORD_CHAIRS];
    int32_t HalfRewards[RECORD_CHAIRS];
    int32_t Zeros4[4];
};

#pragma pack(pop)

static_assert(sizeof(GameInfoChair) == 24);
static_assert(sizeof(GameInfoRecord) == 624);
static_assert(offsetof(GameInfoRecord, TurnElapsed) == 0x020);
static_assert(offsetof(GameInfoRecord, ThrowsSinceClear) == 0x030);
static_assert(offsetof(GameInfoRecord, TableChair) == 0x034);
static_assert(offsetof(GameInfoRecord, TableCards) == 0x03c);
static_assert(offsetof(GameInfoRecord, HandCounts) == 0x0cc);
static_assert(offsetof(GameInfoRecord, SecondHand) == 0x0d8);
static_assert(offsetof(GameInfoRecord, OwnHand) == 0x168);
static_assert(offsetof(GameInfoRecord, BottomCards) == 0x1f8);
static_assert(offsetof(GameInfoRecord, ChairWords) == 0x204);
static_assert(offsetof(GameInfoRecord, LastScores) == 0x210);
static_assert(offsetof(GameInfoRecord, TotalScores) == 0x21c);
static_assert(offsetof(GameInfoRecord, Chairs) == 0x228);

static_assert(sizeof(GameStartRecord) == 372);
static_assert(offsetof(GameStartRecord, AnyChairFlag4000) == 0x028);
static_assert(offsetof(GameStartRecord, Sides) == 0x02c);
static_assert(offsetof(GameStartRecord, OwnHand) == 0x038);
static_assert(offsetof(GameStartRecord, SecondHand) == 0x0c8);
static_assert(offsetof(GameStartRecord, BottomCards) == 0x158);
static_assert(offsetof(GameStartRecord, Zeros) == 0x164);

static_assert(sizeof(GameResultRecord) == 1076);
static_assert(offsetof(GameResultRecord, Sides) == 0x014);
static_assert(offsetof(GameResultRecord, Winning) == 0x034);
static_assert(offsetof(GameResultRecord, Units) == 0x038);
static_assert(offsetof(GameResultRecord, TrickPoints) == 0x058);
static_assert(offsetof(GameResultRecord, SecondPoints) == 0x078);
static_assert(offsetof(GameResultRecord, BaseScore) == 0x098);
static_assert(offsetof(GameResultRecord, ScoresBefore) == 0x0a0);
static_assert(offsetof(GameResultRecord, SilverBefore) == 0x0c0);
static_assert(offsetof(GameResultRecord, PointScores) == 0x0e0);
static_assert(offsetof(GameResultRecord, PointSilver) == 0x100);
static_assert(offsetof(GameResultRecord, ScoreChanges) == 0x120);
static_assert(offsetof(GameResultRecord, SilverChanges) == 0x140);
static_assert(offsetof(GameResultRecord, Fees) == 0x160);
static_assert(offsetof(GameResultRecord, Levels) == 0x180);
static_assert(offsetof(GameResultRecord, Titles) == 0x1a0);
static_assert(offsetof(GameResultRecord, Stake) == 0x220);
static_assert(offsetof(GameResultRecord, CounterStep) == 0x230);
static_assert(offsetof(GameResultRecord, FirstOut) == 0x244);
static_assert(offsetof(GameResultRecord, LastHolder) == 0x248);
static_assert(offsetof(GameResultRecord, Hands) == 0x25c);
static_assert(offsetof(GameResultRecord, Rewards) == 0x40c);
static_assert(offsetof(GameResultRecord, HalfRewards) == 0x418);
static_assert(offsetof(GameResultRecord, Zeros4) == 0x424);
