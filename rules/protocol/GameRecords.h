#pragma once
// The records of the people, the room and the table: the hall's forms (rules/protocol/HallRecords.h),
// the server's compact user record and the layouts of the notices that carry users. All integers
// are 32-bit little-endian, texts NUL-terminated GBK in fixed fields.
#include "rules/protocol/HallRecords.h"
#include "rules/protocol/WireUserRecord.h"

#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)

// The seat names of a seat-name notification: one entry per chair.
struct SeatNameEntry {
    int32_t userId;
    char name[48];
};
static_assert(sizeof(SeatNameEntry) == 52);

// The user list of the enter-game reply: a count, then wire records, then the game's
// table-state bytes.
constexpr int USER_LIST_COUNT_OFFSET = 8;
constexpr int USER_LIST_RECORDS_OFFSET = 60;

// Random seating: the table number, a count, the user ids in seat order, then wire records.
constexpr int SEAT_LIST_TABLE_OFFSET = 4;
constexpr int SEAT_LIST_COUNT_OFFSET = 8;
constexpr int SEAT_LIST_IDS_OFFSET = 12;
constexpr int SEAT_LIST_RECORDS_OFFSET = 64;

// A table move: the new table, the own chair, a count, then wire records by their own chair.
constexpr int TABLE_MOVE_TABLE_OFFSET = 8;
constexpr int TABLE_MOVE_CHAIR_OFFSET = 12;
constexpr int TABLE_MOVE_COUNT_OFFSET = 16;
constexpr int TABLE_MOVE_RECORDS_OFFSET = 68;

// Money notices (recharge and money update share the layout except for the chair's place).
constexpr int MONEY_USER_OFFSET = 0;
constexpr int MONEY_KIND_OFFSET = 4;
constexpr int MONEY_TARGET_OFFSET = 8;
constexpr int MONEY_GAME_OFFSET = 12;
constexpr int MONEY_VALUE_OFFSET = 24;
constexpr int RECHARGE_CHAIR_OFFSET = 112;
constexpr int MONEY_UPDATE_CHAIR_OFFSET = 152;
constexpr int32_t MONEY_KIND_GAME = 2;
constexpr int32_t MONEY_TARGET_SILVER = 0;
constexpr int32_t MONEY_TARGET_SCORE = 1;

// A seat's score change: user id, chair, score delta.
struct SeatScoreChange {
    int32_t userId;
    uint8_t reserved4[4];
    int32_t chairNo;
    int32_t delta;
};
static_assert(sizeof(SeatScoreChange) == 16);

// Clothing and membership changes.
struct UserValueChange {
    int32_t userId;
    int32_t chairNo;
    int32_t value;
};
static_assert(sizeof(UserValueChange) == 12);

#pragma pack(pop)

// The table-state buffer of the game that user lists and replies are copied into.
constexpr int GAME_INFO_RECORD_SIZE = 624;
