#pragma once
// A 16-byte secret key and its hex text form, as settings and command lines give it. Shared by
// the client and the tools that speak to it; the key itself never goes into a log.
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

constexpr int GAME_KEY_SIZE = 16;  // AES-128

struct GameKey {
    BYTE bytes[GAME_KEY_SIZE] = {};
};

// Exactly 2 * size hex digits (blanks around them are ignored) into bytes; false otherwise.
bool ParseHexKey(const char* text, BYTE* bytes, int size);
// Any even number of hex digits into bytes (an empty text gives none); false otherwise.
bool ParseHexBytes(const std::string& text, std::vector<uint8_t>& bytes);
