#pragma once
// The secret keys are settings of the program: hex text in the game's settings file, section
// [KEYS]. They are never built into the code and never logged or shown.
#include <windows.h>

#include "net/PvkHexKey.h"
#include "platform/mfc/afx.h"

constexpr char KEY_SETTINGS_SECTION[] = "KEYS";
constexpr char KEY_MESSAGE[] = "MessageKey";       // shared with the game server
constexpr char KEY_HALL[] = "HallKey";             // shared with the hall
constexpr char KEY_DOMAIN_LIST[] = "DomainListKey";  // the hall's allowed-domain list

// Reads one key from iniPath. On failure error says which setting is missing or malformed
// (never the value) and key is left zero.
bool LoadKeySetting(const char* iniPath, const char* name, GameKey& key, CString& error);
