#pragma once
// The records the test hall hands to the client: the start data and single user records.
#include <cstdint>
#include <vector>

#include "rules/protocol/HallRecords.h"
#include "tools/hall/HallOptions.h"

// The hall's record of a user at the table (the own user or one of --player).
UserRecord MakeHallUser(const HallOptions& options, int32_t userId, int32_t chairNo, const std::string& name,
                        bool lookerOn);
// Room, table, the players (the own user first unless watching), the looker-ons and the
// level names.
std::vector<uint8_t> BuildStartData(const HallOptions& options);
