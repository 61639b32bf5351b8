#pragma once
// The hall cipher: AES-128 in ECB mode under the hall key ([KEYS] HallKey of the settings). Both
// directions write whole blocks: HallCipherOutputSize bytes when enciphering, the length rounded
// up to whole blocks when deciphering (rules/protocol/HallLink.h).
#include <cstdint>

#include "framework/GameKeySettings.h"

// Enciphers length bytes of plain into out, which holds HallCipherOutputSize(length) bytes.
bool EncryptHallData(const GameKey& key, uint32_t length, const void* plain, void* out);
// Deciphers length bytes into out, which holds HallWholeBlocks(length) bytes; false for no bytes.
// A record of any length is taken: a sender that passes only the record's own length of its
// whole-block cipher text cuts the last block, which is completed with zeros, so the record's
// bytes in that block do not come back.
bool DecryptHallData(const GameKey& key, uint32_t length, void* out, const void* enciphered);
