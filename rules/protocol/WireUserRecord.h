#pragma once
// The server's compact user record, shared by the rules engine, the framework and the game.
// All integers are 32-bit little-endian, texts NUL-terminated GBK in fixed fields.
#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)

// The server's form of a user record in bodies, replies and notifications.
struct WireUserRecord {
    int32_t userId;
    uint32_t userFlags;
    int32_t status;
    int32_t tableNo;
    int32_t chairNo;
    int32_t carried68;
    int32_t portraitId;
    int32_t netSpeed;
    int32_t clothingId;
    char name[32];
    char nickname[16];
    int32_t silver;
    int32_t levelId;
    int32_t score;
    int32_t disconnectCount;
    int32_t winCount;
    int32_t loseCount;
    int32_t drawCount;
    int32_t carried132;
    int32_t durationSeconds;
    uint8_t reserved120[16];
};
static_assert(sizeof(WireUserRecord) == 136);
static_assert(offsetof(WireUserRecord, name) == 36 && offsetof(WireUserRecord, nickname) == 68);
static_assert(offsetof(WireUserRecord, silver) == 84 && offsetof(WireUserRecord, winCount) == 100);
static_assert(offsetof(WireUserRecord, durationSeconds) == 116);

#pragma pack(pop)
