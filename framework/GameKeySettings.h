#pragma once
// The secret keys are settings of the program: hex text in the game's settings file, section
// [KEYS]. They are never built into the code and never logged or shown.
#include <windows.h>

#include "platform/mfc/afx.h"

constexpr int GAME_KEY_SIZE = 16;  // AES-128

constexpr char KEY_SETTINGS_SECTION[] = "KEYS";
constexpr char KEY_MESSAGE[] = "MessageKey";       // shared with the game server
constexpr char KEY_HALL[] = "HallKey";             // shared with the hall
constexpr char KEY_DOMAIN_LIST[] = "DomainListKey";  // the hall's allowed-domain list

struct GameKey {
    BYTE bytes[GAME_KEY_SIZE] = {};
};

// Exactly 2 * size hex digits (blanks around them are ignored) into bytes; false otherwise.
bool ParseHexKey(const char* text, BYTE* bytes, int size);

// Reads one key from iniPath. On failure error says which setting is missing or malformed
// (never the value) and key is left zero.
bool LoadKeySetting(const char* iniPath, const char* name, GameKey& key, CString& error);
