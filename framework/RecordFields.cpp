/*
 * Copies the user record's fields between its own form and the wire form, and reads integers out
 * of raw record bytes. Both directions run through one template, so a field added to its list
 * travels both ways.
 */
#include "framework/RecordFields.h"

#include "net/PvkTextField.h"

#include <cstring>

namespace {

// The fields that both user forms hold, under the same names in each.
template <typename To, typename From>
void CopyUserFields(To& to, const From& from)
{
    to.userId = from.userId;
    to.userFlags = from.userFlags;
    to.status = from.status;
    to.tableNo = from.tableNo;
    to.chairNo = from.chairNo;
    to.carried68 = from.carried68;
    to.portraitId = from.portraitId;
    to.netSpeed = from.netSpeed;
    to.clothingId = from.clothingId;
    CopyTextField(to.name, from.name);
    CopyTextField(to.nickname, from.nickname);
    to.silver = from.silver;
    to.levelId = from.levelId;
    to.score = from.score;
    to.disconnectCount = from.disconnectCount;
    to.winCount = from.winCount;
    to.loseCount = from.loseCount;
    to.drawCount = from.drawCount;
    to.carried132 = from.carried132;
    to.durationSeconds = from.durationSeconds;
}

}  // namespace

void UserRecordToWire(WireUserRecord& wire, const UserRecord& user)
{
    CopyUserFields(wire, user);
}

void CopyWireUserFields(UserRecord& user, const WireUserRecord& wire)
{
    CopyUserFields(user, wire);
}

int32_t ReadRecordInt(const void* data, int offset)
{
    int32_t value;
    // The bytes are copied rather than read through a cast pointer because offset may leave the
    // value misaligned; memcpy keeps the machine's byte order, which on Windows is little-endian.
    std::memcpy(&value, static_cast<const char*>(data) + offset, sizeof value);
    return value;
}
