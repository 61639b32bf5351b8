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

static_assert(sizeof(ActionHead) == 0x40);
static_assert(offsetof(ThrowRequest, Type) == 0x50);
static_assert(offsetof(ThrowRequest, ChosenType) == 0x58);
static_assert(offsetof(ThrowRequest, CardCount) == 0x64);
static_assert(offsetof(ThrowRequest, Cards) == 0x68);
static_assert(sizeof(ThrowRequest) == 0x68 + 4 * THROW_REQUEST_CARDS);
static_assert(sizeof(PassRequest) == 96);
// The bytes of a throw request with n cards.
constexpr size_t ThrowRequestSize(uint32_t n) { return offsetof(ThrowRequest, Cards) + 4 * n; }
