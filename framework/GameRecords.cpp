/*
 * Copies a user record field by field into its wire form, and reads single integers out of raw
 * record bytes.
 */
#include "framework/GameRecords.h"

#include "framework/GameText.h"

#include <cstring>

// Only the fields named here are written; a field added to both records needs its own line.
void UserRecordToWire(WireUserRecord& wire, const UserRecord& user)
{
    wire.userId = user.userId;
    wire.userFlags = user.userFlags;
    wire.status = user.status;
    wire.tableNo = user.tableNo;
    wire.chairNo = user.chairNo;
    wire.carried68 = user.carried68;
    wire.portraitId = user.portraitId;
    wire.netSpeed = user.netSpeed;
    wire.clothingId = user.clothingId;
    CopyTextField(wire.name, user.name);
    CopyTextField(wire.nickname, user.nickname);
    wire.silver = user.silver;
    wire.levelId = user.levelId;
    wire.score = user.score;
    wire.disconnectCount = user.disconnectCount;
    wire.winCount = user.winCount;
    wire.loseCount = user.loseCount;
    wire.drawCount = user.drawCount;
    wire.carried132 = user.carried132;
    wire.durationSeconds = user.durationSeconds;
}

int32_t ReadRecordInt(const void* data, int offset)
{
    int32_t value;
    // memcpy works at unaligned offsets too; the caller must ensure that offset + 4 stays within
    // the data.
    std::memcpy(&value, static_cast<const char*>(data) + offset, sizeof value);
    return value;
}
