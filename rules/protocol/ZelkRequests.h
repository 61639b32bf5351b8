#pragma once
// The bodies of the game's throw and pass requests.
#include <cstddef>
#include <cstdint>

constexpr int THROW_REQUEST_CARDS = 64;

#pragma pack(push, 1)
// Who acts and who sends: the head of the throw and pass requests.
struct ActionHead {
    uint32_t UserId;    // user id of the acting chair
    uint32_t RoomId;
    uint32_t TableNumber;
    int32_t Chair;      // acting chair
    uint32_t OnBehalf;  // 1 when the sender acts for another chair
    uint32_t SenderTable;
    int32_t SenderChair;
    uint32_t SenderUserId;
    char MachineId[32];
};

// A throw; the first 104 + 4 × CardCount bytes are sent.
struct ThrowRequest {
    ActionHead Head;
    uint8_t Zeros1[16];
    uint32_t Type;        // CT_ bits; 0 on behalf of another chair
    uint32_t Zero2;
    uint32_t ChosenType;  // 1 when picked from the combination chooser
    uint8_t Zeros3[8];
    uint32_t CardCount;
    int32_t Cards[THROW_REQUEST_CARDS];
};

struct PassRequest {
    ActionHead Head;
    uint8_t Zeros[32];
};
#pragma pack(pop)

static_assert(sizeof(ActionHead) == 0x40 && offsetof(ActionHead, Chair) == 0x0c && offsetof(ActionHead, OnBehalf) == 0x10);
static_assert(offsetof(ActionHead, SenderTable) == 0x14 && offsetof(ActionHead, SenderChair) == 0x18);
static_assert(offsetof(ActionHead, SenderUserId) == 0x1c && offsetof(ActionHead, MachineId) == 0x20);
static_assert(offsetof(ThrowRequest, Type) == 0x50);
static_assert(offsetof(ThrowRequest, ChosenType) == 0x58);
static_assert(offsetof(ThrowRequest, CardCount) == 0x64);
static_assert(offsetof(ThrowRequest, Cards) == 0x68);
static_assert(sizeof(ThrowRequest) == 0x68 + 4 * THROW_REQUEST_CARDS);
static_assert(sizeof(PassRequest) == 96);
// The bytes of a throw request with n cards.
constexpr size_t ThrowRequestSize(uint32_t n) { return offsetof(ThrowRequest, Cards) + 4 * n; }

// The game's own request ids, and the reply code of a throw the server corrected.
constexpr uint32_t REQ_THROW_CARDS = 221080;
constexpr uint32_t REQ_PASS = 223000;
constexpr uint32_t REQ_LOOK_ASK = 221050;
constexpr uint32_t REQ_LOOK_PERMISSION = 221052;
constexpr uint32_t REQ_GIVE_UP_JOKERS = 401001;
constexpr uint32_t REQ_EXIT_REQUEST = 400006;
constexpr uint32_t REQ_EXIT_ANSWER = 400007;
constexpr uint32_t REQ_PHONE_LINK = 400103;
constexpr uint32_t RC_THROW_CORRECTED = 221100;

constexpr int EXIT_REASON_FIELD = 64;
constexpr int CORRECTION_MAX_CARDS = 36;  // a correction names cards of the own hand only

#pragma pack(push, 1)
// The own place at the table: the head of most game bodies.
struct TableSeat {
    int32_t UserId;
    int32_t RoomId;
    int32_t TableNumber;
    int32_t Chair;
};

// The answer to the own throw.
struct ThrowReply {
    int32_t NextChair;  // -1: the throw was refused
    uint32_t NewRound;  // the next player leads freely
    int32_t Rewards;    // 讨赏 count reported with this throw
    uint32_t Unread[3];
};

struct PassReply {
    int32_t NextChair;  // -1: the pass was refused
    uint32_t NewRound;
};

// The server's own choice of cards for the turn (reply code RC_THROW_CORRECTED).
struct ThrowCorrection {
    uint32_t Unread[4];
    uint32_t CardCount;
    int32_t Cards[THROW_REQUEST_CARDS];
};

// A player lets a looker-on see the hand, or forbids it; pushed to the table as is.
struct LookPermissionBody {
    TableSeat Seat;
    int32_t LookerUserId;
    uint32_t Allow;
    uint8_t Zeros[16];
};

// Giving up a turn that holds only jokers; the relayed form carries the next chair.
struct GiveUpJokersBody {
    TableSeat Seat;
    int32_t NextChair;  // 0 in the request
};

// A player asks to leave the running game; relayed to the table as is.
struct ExitRequestBody {
    TableSeat Seat;
    char Reason[EXIT_REASON_FIELD];  // GBK, NUL-padded
};

// A player's vote on another's request to leave; relayed to the table as is.
struct ExitAnswerBody {
    TableSeat Seat;             // the answering player
    int32_t RequesterUserId;
    uint32_t Agree;
    uint8_t Zeros[16];
};
#pragma pack(pop)

static_assert(sizeof(TableSeat) == 16);
static_assert(sizeof(ThrowReply) == 24 && offsetof(ThrowReply, NewRound) == 4 && offsetof(ThrowReply, Rewards) == 8);
static_assert(sizeof(PassReply) == 8 && offsetof(PassReply, NewRound) == 4);
static_assert(sizeof(ThrowCorrection) == 276 && offsetof(ThrowCorrection, CardCount) == 16 &&
              offsetof(ThrowCorrection, Cards) == 20);
static_assert(sizeof(LookPermissionBody) == 40 && offsetof(LookPermissionBody, LookerUserId) == 16 &&
              offsetof(LookPermissionBody, Allow) == 20);
static_assert(sizeof(GiveUpJokersBody) == 20 && offsetof(GiveUpJokersBody, Seat.Chair) == 12 &&
              offsetof(GiveUpJokersBody, NextChair) == 16);
static_assert(sizeof(ExitRequestBody) == 80 && offsetof(ExitRequestBody, Reason) == 16);
static_assert(sizeof(ExitAnswerBody) == 40 && offsetof(ExitAnswerBody, RequesterUserId) == 16 &&
              offsetof(ExitAnswerBody, Agree) == 20);
// Fewest bytes of a reply that the client reads: the fields up to the reward count.
constexpr int THROW_REPLY_MIN_SIZE = offsetof(ThrowReply, Unread);
constexpr int CORRECTION_HEAD_SIZE = offsetof(ThrowCorrection, Cards);
