#pragma once
// The hall's records of the people, the room and the table: the forms the hall hands over in its
// start data and the client keeps in memory. Shared by the client and the test hall.
// All integers are 32-bit little-endian, texts NUL-terminated GBK in fixed fields.
#include <cstddef>
#include <cstdint>

constexpr int MAX_SEATS = 8;        // seat records, indexed by chair
constexpr int MAX_LOOKER_ONS = 64;  // looker-on records; the first free one has user id 0

#pragma pack(push, 1)

// One user at the table, as the hall hands it over and as the client keeps it.
struct UserRecord {
    int32_t userId;            // 0: empty record
    uint32_t userFlags;        // bit 0: member
    int32_t status;            // the hall's status code
    uint8_t reserved12[8];
    char name[32];
    char nickname[16];
    int32_t carried68;         // carried unchanged between the two forms
    int32_t portraitId;
    int32_t clothingId;
    int32_t silver;
    int32_t levelId;
    char levelTitle[16];
    int32_t score;
    int32_t durationMinutes;
    int32_t disconnectCount;
    int32_t netSpeed;
    int32_t winCount;
    int32_t loseCount;
    int32_t drawCount;
    int32_t carried132;        // carried unchanged between the two forms
    int32_t durationSeconds;
    int32_t tableNo;
    int32_t chairNo;
    int32_t isLookerOn;
    uint8_t reserved152[8];
    int32_t isFriend;
    int32_t isUnwelcome;
    int32_t isAcquaintance;
    uint8_t reserved172[20];
    char watchedName[128];
};
static_assert(sizeof(UserRecord) == 320);
static_assert(offsetof(UserRecord, name) == 20 && offsetof(UserRecord, nickname) == 52);
static_assert(offsetof(UserRecord, carried68) == 68 && offsetof(UserRecord, levelTitle) == 88);
static_assert(offsetof(UserRecord, score) == 104 && offsetof(UserRecord, carried132) == 132);
static_assert(offsetof(UserRecord, tableNo) == 140 && offsetof(UserRecord, isLookerOn) == 148);
static_assert(offsetof(UserRecord, isFriend) == 160 && offsetof(UserRecord, watchedName) == 192);

// Room option and flag bits that switch framework behaviour.
constexpr uint32_t ROOM_OPTION_SILVER = 1u << 2;
constexpr uint32_t ROOM_OPTION_NO_LEAVE_IN_GAME = 1u << 14;
constexpr uint32_t ROOM_FLAG_RANDOM_SEATING = 1u << 1;
constexpr uint32_t ROOM_FLAG_HIDDEN_TABLES = 1u << 3;
constexpr uint32_t ROOM_FLAG_MANAGED_LEAVE = 1u << 6;
constexpr uint32_t ROOM_FLAG_TABLE_CHANGE = 1u << 7;
constexpr uint32_t ROOM_FLAG_SAFE_BOX = 1u << 24;

// The room, from the hall. Bytes the client does not read are kept as they came.
struct RoomInfo {
    uint8_t reserved0[12];
    int32_t areaId;
    uint32_t roomOptions;
    char areaName[64];
    char advertHost[64];
    char noticeHost[64];
    char roomName[64];
    uint8_t reserved276[4];
    int32_t noticePeriod;
    uint8_t reserved284[8];
    uint32_t roomFlags;
    uint8_t reserved296[8];
    int32_t roomParam;
    int32_t roomExtraValue;
    uint8_t reserved312[8];
    int32_t hasLevelNames;
    uint8_t reserved324[4];
    int32_t roomListCount;
    uint8_t reserved332[112];
};
static_assert(sizeof(RoomInfo) == 444);
static_assert(offsetof(RoomInfo, areaId) == 12 && offsetof(RoomInfo, roomOptions) == 16);
static_assert(offsetof(RoomInfo, areaName) == 20 && offsetof(RoomInfo, advertHost) == 84);
static_assert(offsetof(RoomInfo, noticeHost) == 148 && offsetof(RoomInfo, roomName) == 212);
static_assert(offsetof(RoomInfo, noticePeriod) == 280 && offsetof(RoomInfo, roomFlags) == 292);
static_assert(offsetof(RoomInfo, roomParam) == 304 && offsetof(RoomInfo, roomExtraValue) == 308);
static_assert(offsetof(RoomInfo, hasLevelNames) == 320 && offsetof(RoomInfo, roomListCount) == 328);

// The table, from the hall.
struct TableInfo {
    int32_t tableNo;
    uint8_t reserved4[4];
    int32_t playerCount;
    int32_t lookerOnCount;
    uint8_t reserved16[160];
};
static_assert(sizeof(TableInfo) == 176);
static_assert(offsetof(TableInfo, playerCount) == 8 && offsetof(TableInfo, lookerOnCount) == 12);

// One room of the hall's room list.
struct RoomEntry {
    int32_t roomId;
    int32_t silverLow;
    int32_t silverHigh;
    int32_t scoreLow;
    int32_t scoreHigh;
    uint8_t reserved20[44];
};
static_assert(sizeof(RoomEntry) == 64);

// Room-list modes: which bounds of a room entry apply.
constexpr int ROOM_LIST_BY_SCORE = 0;
constexpr int ROOM_LIST_BY_SILVER = 1;

struct RoomListHead {
    uint8_t reserved0[8];
    int32_t count;
    int32_t mode;
    uint8_t reserved16[112];
};
static_assert(sizeof(RoomListHead) == 128);
static_assert(offsetof(RoomListHead, count) == 8 && offsetof(RoomListHead, mode) == 12);

// Start data: RoomInfo, TableInfo, the player and looker-on records, the level-name block, and
// the room list when the room names one.
constexpr int START_DATA_PLAYERS_OFFSET = 620;
constexpr int LEVEL_NAME_BLOCK_SIZE = 360;
constexpr int MAX_LEVEL_NAMES = 60;
static_assert(START_DATA_PLAYERS_OFFSET == sizeof(RoomInfo) + sizeof(TableInfo));

#pragma pack(pop)
