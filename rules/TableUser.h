#pragma once
// A user at the table, as the engine reads and writes it. The table's owner creates it; the
// table owns it once it is added and destroys it when it is removed or reset.
#include <cstdint>

constexpr uint32_t TUF_LUCK_BONUS = 0x1;  // takes part in the luck bonus

class CTableUser {
public:
    virtual ~CTableUser() = default;
    // The owner's own test of an active player (counted under the status lock).
    virtual bool IsActive() const { return LookerOn == 0; }

    int UserId = 0;
    uint32_t Flags = 0;
    int LookerOn = 0;  // non-zero: watching, not playing
    int Score = 0;
    int Silver = 0;
    int Level = 0;
    int GamesAtTable = 0;
    int Value = 0;   // the owner's word read by GetUserValue and kept in the snapshots
    int Value2 = 0;  // a second owner's word of the snapshots
    int PlayMinutes = 0;  // running total of the games' play time
    int InGroup = 0;
    int GroupHost = 0;  // user id of the group's host
};
