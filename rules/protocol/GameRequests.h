/*
 * Fixes the numbers and byte layouts that the client and the game server must agree on. A request
 * pairs a REQ_ id with one of the packed bodies, and its reply is judged by an RC_ code. The
 * bodies are packed to one byte and their sizes pinned by static_assert, so an accidental shift
 * stops the build instead of garbling the wire. Numbers in the reserved names give the offset
 * where the gap begins, which helps when a gap is turned into a field.
 */
#pragma once
// The framework's requests to the game server: ids, reply codes and body layouts. Integers are
// 32-bit little-endian, texts NUL-terminated GBK zero-padded to their field; unnamed bytes are 0.
#include <cstddef>
#include <cstdint>

#include "rules/protocol/GameRecords.h"

// The text the client sends raw, with its NUL, before the first frame.
constexpr char GAME_GREETING[] = "Hello! Viza Riradud.";
// sizeof on the array counts the NUL: 20 characters and the terminator give 21. Declared as a
// pointer, the greeting would yield the pointer's size instead.
constexpr int GAME_GREETING_SIZE = sizeof GAME_GREETING;
static_assert(GAME_GREETING_SIZE == 21);

// Request ids.
constexpr uint32_t REQ_CHECK_VERSION = 201001;
constexpr uint32_t REQ_REPORT_LATENCY = 201020;
constexpr uint32_t REQ_ENTER_GAME = 200110;
constexpr uint32_t REQ_LEAVE_TABLE = 201120;
constexpr uint32_t REQ_LEAVE_GAME = 201125;
constexpr uint32_t REQ_QUERY_LEAVE = 201130;
constexpr uint32_t REQ_GET_TABLE_STATE = 201140;
constexpr uint32_t REQ_START_GAME = 201160;
constexpr uint32_t REQ_START_GAME_CHECKED = 201161;
constexpr uint32_t REQ_SET_TABLE_OPTION = 201180;
constexpr uint32_t REQ_CALL_PLAYER = 201200;
constexpr uint32_t REQ_CHAT = 201210;
constexpr uint32_t REQ_TABLE_CHAT = 201211;
constexpr uint32_t REQ_CHANGE_TABLE = 201300;
constexpr uint32_t REQ_RANDOM_TABLE = 201302;
constexpr uint32_t REQ_CLAIM_SILVER_REWARD = 201303;
constexpr uint32_t REQ_CLAIM_SUBSIDY = 214000;
constexpr uint32_t REQ_CLAIM_SUBSIDY_EX = 214001;
constexpr uint32_t REQ_GET_SUBSIDY_CONFIG = 214010;
// Has the same number as NTF_LOTTERY_DRAW, so the id alone does not tell this request from that
// notification.
constexpr uint32_t REQ_LOTTERY_DRAW = 214102;
constexpr uint32_t REQ_LOTTERY_REPORT = 214104;
constexpr uint32_t REQ_SAFEBOX_OPEN = 200040;
constexpr uint32_t REQ_SAFEBOX_WITHDRAW = 200041;
constexpr uint32_t REQ_SAFEBOX_DEPOSIT = 200042;
constexpr uint32_t REQ_SAFEBOX_QUERY = 200043;

// Reply codes with a fixed meaning, and the two the client sets itself.
constexpr uint32_t RC_OK = 10;
// Shares its number with NTF_SYSTEM_MESSAGE; one is a reply code, the other a notification id.
constexpr uint32_t RC_SERVER_TEXT = 60031;
constexpr uint32_t RC_TIMEOUT = 1030;
constexpr uint32_t RC_DISCONNECTED = 1031;

// General reply codes.
constexpr uint32_t RC_NOT_FOUND = 1000;
constexpr uint32_t RC_ALREADY_EXISTS = 1001;
constexpr uint32_t RC_REQUEST_FAILED = 1010;
constexpr uint32_t RC_INVALID_PARAM = 1011;
constexpr uint32_t RC_WRONG_PASSWORD = 1020;
constexpr uint32_t RC_UNSUPPORTED = 10000;
constexpr uint32_t RC_REWARD_FAILED = 10100;
constexpr uint32_t RC_AUTH_FAILED = 210008;
constexpr uint32_t RC_GAME_NOT_READY = 210010;
constexpr uint32_t RC_NO_LOOKER_SEAT = 210020;
constexpr uint32_t RC_ENTER_FAILED = 210060;
constexpr uint32_t RC_ENTER_FAILED_2 = 210070;
constexpr uint32_t RC_ENTER_FAILED_3 = 210078;

// Safe-box and account reply codes.
constexpr uint32_t RC_NOT_ENOUGH_SILVER = 60005;
constexpr uint32_t RC_FEATURE_UNAVAILABLE = 60017;
constexpr uint32_t RC_MAINTENANCE = 60019;
constexpr uint32_t RC_PASSWORD_TOO_SIMPLE = 60021;
constexpr uint32_t RC_CONNECTION_LOST = 60023;
constexpr uint32_t RC_RELOGIN_REQUIRED = 60027;
constexpr uint32_t RC_PROTECT_LOCKED = 60029;
constexpr uint32_t RC_NO_PERMISSION = 60035;
constexpr uint32_t RC_BAD_PASSWORD_LENGTH = 60038;
constexpr uint32_t RC_HALL_LOGIN_REQUIRED = 60039;
constexpr uint32_t RC_ROOM_CLOSED = 60040;
constexpr uint32_t RC_SILVER_NOT_ALLOWED = 60042;
constexpr uint32_t RC_BAD_NAME_LENGTH = 60043;
constexpr uint32_t RC_ROOM_SUSPENDED = 60050;
constexpr uint32_t RC_BAD_ID_NUMBER = 60060;
constexpr uint32_t RC_BAD_REAL_NAME = 60061;
constexpr uint32_t RC_GIFT_MIN_BOUTS = 60070;
constexpr uint32_t RC_GIFT_MIN_MINUTES = 60071;
constexpr uint32_t RC_ROOM_NOT_OPEN = 60078;
constexpr uint32_t RC_DAILY_LIMIT = 60086;
constexpr uint32_t RC_SERVER_BUSY = 60087;
constexpr uint32_t RC_GIFT_KEEP_MINIMUM = 60092;
constexpr uint32_t RC_MONTHLY_LIMIT = 60095;
constexpr uint32_t RC_ACCOUNT_DISABLED = 60101;

// Request-specific reply codes.
constexpr uint32_t RC_ENTERED_PLAYER = 200500;
constexpr uint32_t RC_ENTERED_USER_LIST = 200510;
constexpr uint32_t RC_GAME_IN_PROGRESS = 210030;
constexpr uint32_t RC_LEAVE_WAIT_SECONDS = 210085;
constexpr uint32_t RC_LEAVE_REFUSED = 210086;
constexpr uint32_t RC_RESULT_PENDING = 210087;
constexpr uint32_t RC_SILVER_TOO_LOW = 210090;
constexpr uint32_t RC_SILVER_TOO_HIGH = 210091;
constexpr uint32_t RC_CHANGE_TABLE_TOO_OFTEN = 210092;
constexpr uint32_t RC_TRANSFER_WHILE_READY = 211421;
constexpr uint32_t RC_TRANSFER_WHILE_PLAYING = 211422;
constexpr uint32_t RC_BELOW_ROOM_MIN_SILVER = 211424;
constexpr uint32_t RC_ABOVE_ROOM_MAX_SILVER = 211425;

// Shared by all bodies with a machineId, so a new width moves the fields behind it in each of
// them. The terminator leaves room for 31 bytes of text.
constexpr int MACHINE_ID_FIELD = 32;
// The limit is in bytes, and GBK uses two for a Chinese character: 61 bytes hold 30 of them and
// one spare byte. Cutting longer text must not split a pair.
constexpr int CHAT_TEXT_FIELD = 62;  // 61 characters and the NUL
constexpr int32_t LATENCY_REPORT_MAX_MS = 60000;

#pragma pack(push, 1)

// Common head of several bodies below, 16 bytes in this order. Bodies that carry a game id, such
// as SilverRewardBody, spell out their own fields instead, because the id sits between user and
// room.
struct SeatAddress {
    int32_t userId;
    int32_t roomId;
    int32_t tableNo;
    int32_t chairNo;
};
static_assert(sizeof(SeatAddress) == 16);

struct SeatAddressBody {
    SeatAddress seat;
    uint8_t reserved16[16];
};
static_assert(sizeof(SeatAddressBody) == 32);

struct EnterGameRecord {
    int32_t userId;
    uint32_t userFlags;
    int32_t gameId;
    int32_t roomId;
    int32_t tableNo;
    int32_t chairNo;
    char machineId[MACHINE_ID_FIELD];
    int32_t isLookerOn;
    uint8_t reserved60[12];
    int32_t enterOption;
    uint8_t reserved76[12];
    int32_t roomParam;
    uint8_t reserved92[16];
    // Must stay the last field, since ENTER_GAME_PART_SIZE is its offset, 108, and cuts the record
    // right before it. The total of 244 leaves 136 bytes for WireUserRecord, so a change of that
    // record's size fails the assert below.
    WireUserRecord user;
};
static_assert(sizeof(EnterGameRecord) == 244);
static_assert(offsetof(EnterGameRecord, machineId) == 24 && offsetof(EnterGameRecord, isLookerOn) == 56);
static_assert(offsetof(EnterGameRecord, enterOption) == 72 && offsetof(EnterGameRecord, roomParam) == 88);
static_assert(offsetof(EnterGameRecord, user) == 108);
// Outside rooms with the managed-leave flag only the part before the user record is sent.
constexpr int ENTER_GAME_PART_SIZE = offsetof(EnterGameRecord, user);

// Names two people: the one who is to leave and the one who asks. If user 7 asks for user 9 to
// leave, targetUserId is 9, ownUserId is 7 and onBehalf is 1. The own fields are ordered table,
// chair, user, unlike SeatAddress.
struct LeaveRequestBody {
    int32_t targetUserId;
    int32_t roomId;
    int32_t tableNo;
    int32_t targetChair;
    int32_t onBehalf;  // 1 when the target is not the own user
    int32_t ownTableNo;
    int32_t ownChair;
    int32_t ownUserId;
    char machineId[MACHINE_ID_FIELD];
    uint8_t reserved64[32];
};
static_assert(sizeof(LeaveRequestBody) == 96);
static_assert(offsetof(LeaveRequestBody, onBehalf) == 16 && offsetof(LeaveRequestBody, machineId) == 32);

struct ChatRequestBody {
    SeatAddress seat;
    char machineId[MACHINE_ID_FIELD];
    // Starts at 48 and ends at 110, where the reserved bytes begin. A longer text has to take its
    // bytes from them to keep the body at 128.
    char text[CHAT_TEXT_FIELD];
    uint8_t reserved110[18];
};
static_assert(sizeof(ChatRequestBody) == 128);
static_assert(offsetof(ChatRequestBody, text) == 48);

struct CallPlayerBody {
    SeatAddress seat;
    int32_t targetUserId;
    int32_t targetChair;
    uint8_t reserved24[16];
};
static_assert(sizeof(CallPlayerBody) == 40);

struct TableOptionBody {
    SeatAddress seat;
    int32_t value;
    uint8_t reserved20[16];
};
static_assert(sizeof(TableOptionBody) == 36);

struct LatencyReport {
    int32_t userId;
    int32_t averageMs;
    int32_t longestMs;
    uint8_t reserved12[4];
};
static_assert(sizeof(LatencyReport) == 16);

struct SilverRewardBody {
    int32_t userId;
    int32_t gameId;
    int32_t roomId;
    int32_t tableNo;
    int32_t chairNo;
    int32_t amount;
    uint8_t reserved24[4];
    char machineId[MACHINE_ID_FIELD];
    uint8_t reserved60[132];
};
static_assert(sizeof(SilverRewardBody) == 192);
static_assert(offsetof(SilverRewardBody, machineId) == 28);

struct SubsidyClaimBody {
    SeatAddress seat;
    // Four bytes wider than the userName of LotteryRequestBody, so a name that fits here may need
    // shortening there.
    char userName[36];
    int32_t value;
    int32_t flag;
    uint8_t reserved60[12];
    char machineId[MACHINE_ID_FIELD];  // sent only in the extended claim
    uint8_t reserved104[32];
};
static_assert(sizeof(SubsidyClaimBody) == 136);
static_assert(offsetof(SubsidyClaimBody, value) == 52 && offsetof(SubsidyClaimBody, machineId) == 72);
// The short claim ends at offset 104, where reserved104 begins, and the extended one covers the
// whole struct. Both are plain numbers, so a change of layout has to be carried over here by hand.
constexpr int SUBSIDY_CLAIM_SIZE = 104;
constexpr int SUBSIDY_CLAIM_EX_SIZE = 136;

struct SubsidyConfigRequest {
    SeatAddress seat;
    uint8_t reserved16[4];
    // Sits at offset 20, behind a four-byte gap, not directly after the seat as in
    // TableOptionBody.
    int32_t value;
    uint8_t reserved24[296];
};
static_assert(sizeof(SubsidyConfigRequest) == 320);

struct LotteryRequestBody {
    SeatAddress seat;
    uint8_t reserved16[12];
    char userName[32];
    char machineId[MACHINE_ID_FIELD];
    uint8_t reserved92[4];
    int32_t zero;
    uint8_t reserved100[328];
};
static_assert(sizeof(LotteryRequestBody) == 428);
static_assert(offsetof(LotteryRequestBody, userName) == 28 && offsetof(LotteryRequestBody, machineId) == 60);
static_assert(offsetof(LotteryRequestBody, zero) == 96);

struct SafeBoxAccessBody {
    int32_t userId;
    int32_t gameId;
    int32_t zero;
    char machineId[MACHINE_ID_FIELD];
    uint8_t reserved44[32];
};
static_assert(sizeof(SafeBoxAccessBody) == 76);

// These values run opposite to the request ids, where withdraw is 200041 and deposit 200042, so
// neither can be computed from the other.
constexpr int32_t SAFEBOX_DEPOSIT = 1;
constexpr int32_t SAFEBOX_WITHDRAW = 2;

// Begins with the same six fields as SilverRewardBody, but machineId follows at 48 here and at 28
// there, so the two cannot share code beyond amount.
struct SafeBoxTransferBody {
    int32_t userId;
    int32_t gameId;
    int32_t roomId;
    int32_t tableNo;
    int32_t chairNo;
    int32_t amount;
    int32_t protectionAnswer;
    uint8_t reserved28[20];
    char machineId[MACHINE_ID_FIELD];
    int32_t seatSilver;
    int32_t direction;
    uint8_t reserved88[24];
};
static_assert(sizeof(SafeBoxTransferBody) == 112);
static_assert(offsetof(SafeBoxTransferBody, machineId) == 48 && offsetof(SafeBoxTransferBody, seatSilver) == 80);
static_assert(offsetof(SafeBoxTransferBody, direction) == 84);

// HallReport carries these two numbers on to the hall: the major one when the client's major is
// behind, the minor one when only the minor is. The major numbers therefore have to be compared
// first.
struct VersionReply {
    int32_t requiredMajor;
    int32_t requiredMinor;
    uint8_t reserved8[20];
};
static_assert(sizeof(VersionReply) == 28);

#pragma pack(pop)

// Lengths in bytes of replies that have no struct in this header.
constexpr int SUBSIDY_CONFIG_REPLY_SIZE = 124;
constexpr int SAFEBOX_OPEN_REPLY_SIZE = 32;
constexpr int SAFEBOX_QUERY_REPLY_SIZE = 24;
