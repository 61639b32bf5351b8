#pragma once
// The vocabulary of the card rules: card ids, card lists, count tables, combination bits and
// the play descriptor.
#include <array>
#include <cstdint>

// One card of the two decks: suit = id / 26 (4 = jokers), rank = id % 13 + 1, except that 106 has
// rank 1 and 107 rank 2. -1 is no card.
using CardId = int;
constexpr CardId NO_CARD = -1;
constexpr int DECK_CARDS = 108;
constexpr int HAND_SLOTS = 36;   // slots of a hand card list
constexpr int THROW_SLOTS = 64;  // slots of a throw card list
constexpr int JOKER_SUIT = 4;
constexpr int SMALL_JOKER_VALUE = 15;
constexpr int BIG_JOKER_VALUE = 16;

// Counts by suit * 14 + rank (CardCountTable) and by value (RankCountTable: 1..13 the natural
// ranks, 15 small jokers, 16 big jokers).
constexpr int COUNT_TABLE_SLOTS = 64;
using CardCountTable = std::array<int, COUNT_TABLE_SLOTS>;
using RankCountTable = std::array<int, COUNT_TABLE_SLOTS>;

// Combination bits of this game.
constexpr uint32_t CT_STRAIGHT = 0x1;
constexpr uint32_t CT_PAIR = 0x2;
constexpr uint32_t CT_TRIPLE = 0x4;
constexpr uint32_t CT_SINGLE = 0x8;
constexpr uint32_t CT_PAIR_RUN = 0x10;
constexpr uint32_t CT_AIRPLANE = 0x100;
constexpr uint32_t CT_BOMB = 0x200;
constexpr uint32_t CT_JOKER_BOMB = 0x400;
constexpr uint32_t CT_AIRPLANE_WINGS = 0x1000;
constexpr uint32_t CT_FOUR_WITH_TWO = 0x10000;
constexpr uint32_t CT_TRIPLE_WITH_ONE = 0x100000;
constexpr uint32_t CT_TRIPLE_WITH_PAIR = 0x200000;
constexpr uint32_t CT_FOUR_PLUS = 0x400000;

// What a play is: its combination bits (several after a wild classification), whether jokers
// stand in, and the value compared between two plays of one kind.
struct PlayDesc {
    uint32_t Type;
    int32_t Wild;
    int32_t Value;
    int32_t Spare[4];
};
static_assert(sizeof(PlayDesc) == 28);
