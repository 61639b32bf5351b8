#pragma once
// The bodies that the server pushes to the table for the game: throws, passes, the hand shown
// to looker-ons, a player dropping or coming back, a game aborted by a leaving player.
#include <cstddef>
#include <cstdint>

#include "rules/protocol/ZelkRequests.h"

constexpr uint32_t NTF_GAME_START = 211040;
constexpr uint32_t NTF_GAME_END = 211080;
constexpr uint32_t NTF_GAME_END_NOTICE = 211090;
constexpr uint32_t NTF_WAIT_PLAYERS = 211300;
constexpr uint32_t NTF_ADVERT_TEXT = 211400;
constexpr uint32_t NTF_LOOK_PERMISSION = 221160;
constexpr uint32_t NTF_CARDS_THROWN = 221170;
constexpr uint32_t NTF_SHOW_CARDS = 221175;
constexpr uint32_t NTF_LOOKON_CARDS = 221200;
constexpr uint32_t NTF_PASSED = 223100;
constexpr uint32_t NTF_PLAYER_OFFLINE = 229500;
constexpr uint32_t NTF_PHONE_LINK = 400104;

constexpr int NOTICE_MAX_CARDS = 36;
constexpr uint32_t OFFLINE_DROPPED = 1;
constexpr uint32_t OFFLINE_BACK = 2;

#pragma pack(push, 1)
// A chair threw (also the layout of the cards the server shows).
struct ThrowNotice {
    uint32_t Word0;
    int32_t Chair;
    int32_t NextChair;
    uint32_t NewRound;
    uint32_t Word10;
    int32_t CardsLeft;  // in the thrower's hand
    uint32_t Words18[8];
    uint32_t Type;      // CT_ bits
    uint32_t Word3c;
    int32_t Rewards;    // 讨赏 count reported with the throw
    uint32_t Words44[3];
    uint32_t CardCount;
    int32_t Cards[NOTICE_MAX_CARDS];
};

struct PassNotice {
    uint32_t Word0;
    int32_t Chair;
    int32_t NextChair;
    uint32_t NewRound;
};

// The watched player's hand, for its looker-ons.
struct LookOnCardsNotice {
    uint32_t Word0;
    int32_t Chair;
    uint32_t CardCount;
    int32_t Cards[NOTICE_MAX_CARDS];
};

struct PlayerOfflineNotice {
    TableSeat Seat;  // the player concerned
    uint32_t State;  // OFFLINE_DROPPED or OFFLINE_BACK
};

// The framework's game-aborted notice as this game reads it.
struct GameAbortedNotice {
    uint32_t Word0;
    int32_t Chair;        // the player who left
    uint32_t Forced;      // 1: left by force
    uint32_t Words0c[2];
    int32_t ScoreChange;
    int32_t SilverChange;
};
#pragma pack(pop)

static_assert(offsetof(ThrowNotice, Chair) == 0x04 && offsetof(ThrowNotice, NextChair) == 0x08 &&
              offsetof(ThrowNotice, NewRound) == 0x0c);
static_assert(offsetof(ThrowNotice, CardsLeft) == 0x14 && offsetof(ThrowNotice, Type) == 0x38);
static_assert(offsetof(ThrowNotice, Rewards) == 0x40 && offsetof(ThrowNotice, CardCount) == 0x50);
static_assert(offsetof(ThrowNotice, Cards) == 0x54 && sizeof(ThrowNotice) == 0x54 + 4 * NOTICE_MAX_CARDS);
static_assert(sizeof(PassNotice) == 16 && offsetof(PassNotice, NextChair) == 8);
static_assert(sizeof(LookOnCardsNotice) == 12 + 4 * NOTICE_MAX_CARDS && offsetof(LookOnCardsNotice, Chair) == 4 &&
              offsetof(LookOnCardsNotice, CardCount) == 8 && offsetof(LookOnCardsNotice, Cards) == 12);
static_assert(sizeof(PlayerOfflineNotice) == 20 && offsetof(PlayerOfflineNotice, Seat.Chair) == 12 &&
              offsetof(PlayerOfflineNotice, State) == 16);
static_assert(sizeof(GameAbortedNotice) == 28 && offsetof(GameAbortedNotice, Chair) == 4 &&
              offsetof(GameAbortedNotice, Forced) == 8 && offsetof(GameAbortedNotice, ScoreChange) == 20 &&
              offsetof(GameAbortedNotice, SilverChange) == 24);
