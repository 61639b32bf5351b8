#pragma once
// Conversions between the user record and its wire form, and reading the records' integers.
#include "rules/protocol/GameRecords.h"

#include <cstdint>

// Writes every field of the wire form from the user record.
void UserRecordToWire(WireUserRecord& wire, const UserRecord& user);
// Writes every field of the wire form into the user record; the fields the wire form lacks
// keep their contents.
void CopyWireUserFields(UserRecord& user, const WireUserRecord& wire);

// Reads a little-endian 32-bit value at offset of data; the caller has checked the length.
int32_t ReadRecordInt(const void* data, int offset);
