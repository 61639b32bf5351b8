#pragma once
// Bits of the table status word (GameInfoRecord::Status, GameStartRecord::Status).
#include <cstdint>

constexpr uint32_t TS_PLAYING = 0x1;     // a game runs
constexpr uint32_t TS_BIDDING = 0x2;     // bidding for the contract
constexpr uint32_t TS_THROWING = 0x100;  // play phase
constexpr uint32_t TS_MUST_BEAT = 0x200; // a play lies on the table and must be beaten
constexpr uint32_t TS_EXTRA = 0x1000;
