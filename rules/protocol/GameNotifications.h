#pragma once
// Ids of the notifications the server pushes to the table (the framework's; the game adds its own).
#include <cstdint>

constexpr uint32_t NTF_SYSTEM_MESSAGE = 60031;
constexpr uint32_t NTF_GAME_ABORTED = 211000;
constexpr uint32_t NTF_PLAYER_LEFT = 211010;
constexpr uint32_t NTF_PLAYER_ENTERED = 211011;
constexpr uint32_t NTF_LOOKER_LEFT = 211020;
constexpr uint32_t NTF_RELAY_TO_HALL = 211025;
constexpr uint32_t NTF_RANDOM_SEATING = 211028;
constexpr uint32_t NTF_USER_STATS = 211030;
constexpr uint32_t NTF_END_SILVER_SHORT = 211110;
constexpr uint32_t NTF_END_SCORE_SHORT = 211130;
constexpr uint32_t NTF_END_SCORE_OVER = 211132;
constexpr uint32_t NTF_END_USER_BOUTS = 211134;
constexpr uint32_t NTF_END_TABLE_BOUTS = 211136;
constexpr uint32_t NTF_END_CLOSED_HOURS = 211137;
constexpr uint32_t NTF_END_MESSAGE = 211138;
constexpr uint32_t NTF_TABLE_CHAT = 211200;
constexpr uint32_t NTF_SHOW_RESULT = 211410;
constexpr uint32_t NTF_SILVER_MOVED = 211420;
constexpr uint32_t NTF_CLOTHING_CHANGED = 211430;
constexpr uint32_t NTF_MEMBERSHIP_CHANGED = 211440;
constexpr uint32_t NTF_TABLE_MOVED = 211700;
constexpr uint32_t NTF_MEMBER_AMULET = 211900;
constexpr uint32_t NTF_SEAT_NAMES = 211910;
constexpr uint32_t NTF_SHOW_QRCODE = 211920;
constexpr uint32_t NTF_LOTTERY_STATE = 214100;
constexpr uint32_t NTF_LOTTERY_STATE_EX = 214101;
constexpr uint32_t NTF_LOTTERY_DRAW = 214102;
constexpr uint32_t NTF_LOTTERY_BROADCAST = 214103;
constexpr uint32_t NTF_RECHARGE = 230000;
constexpr uint32_t NTF_MONEY_UPDATE = 230001;
constexpr uint32_t NTF_GAME_RESULT = 230002;

// Offsets of the bodies the test server writes.
constexpr int PLAYER_LEFT_BODY_SIZE = 32;   // +0 user id, +4 chair, +28 table number
constexpr int PLAYER_LEFT_TABLE_OFFSET = 28;
constexpr int TABLE_CHAT_BODY_SIZE = 128;   // +0 sender, +8 type, +36 text
constexpr int TABLE_CHAT_TYPE_OFFSET = 8;
constexpr int TABLE_CHAT_TEXT_OFFSET = 36;
constexpr int32_t TABLE_CHAT_SERVER_LINE = 2;  // a server text with its own markup
constexpr int32_t TABLE_CHAT_USER_LINE = 8;
