/*
 * Keeps the people at one game table in two fixed arrays, the seats and the lookers-on, and
 * answers questions about them by chair or user id. ApplyStartData takes the opening snapshot of
 * room, table, people, level names and room list. The later Apply methods read raw message bytes,
 * check the length and overwrite parts of the same arrays, which the lookups read directly. The
 * start data has to come first, because wire records get their level titles from the names it
 * loads.
 */
#include "framework/GameApp.h"

#include "net/PvkTextField.h"
#include "net/PvkUtil.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int32_t kHallStatusAway = 12;  // a player the hall still lists but who is not seated

bool IsChair(int chair)
{
    return chair >= 0 && chair < MAX_SEATS;
}

// The number of records that a count from outside may name: bounded by the array and by
// the bytes that follow offset, each record size bytes long.
int BoundedCount(int32_t count, int limit, int length, int offset, int size)
{
    // A count of zero or less, or a message that ends at or before offset, gives 0. Otherwise the
    // smallest bound wins: count 5, limit 8, length 45, offset 12 and size 10 leave 33 bytes, so 3
    // whole records.
    if (count <= 0 || length <= offset) return 0;
    return std::min({count, limit, (length - offset) / size});
}

// Wire record index of a list whose records start at offset; the caller has checked the length.
WireUserRecord WireRecordAt(const char* bytes, int offset, int index)
{
    // Copied out rather than cast, since a record inside a message need not lie on an aligned
    // address.
    WireUserRecord wire;
    std::memcpy(&wire, bytes + offset + index * int{sizeof wire}, sizeof wire);
    return wire;
}

}  // namespace

UserRecord* CGameApp::GetSeatRecord(int chair)
{
    return IsChair(chair) ? &m_seats[chair] : nullptr;
}

UserRecord* CGameApp::GetLookerOnRecord(int index)
{
    return index >= 0 && index < MAX_LOOKER_ONS ? &m_lookerOns[index] : nullptr;
}

// The level title is looked up at conversion and is empty for a level id without a loaded name.
// Minutes are rounded down: 125 seconds become 2.
void CGameApp::WireToUserRecord(UserRecord& user, const WireUserRecord& wire) const
{
    CopyWireUserFields(user, wire);
    CopyTextToField(user.levelTitle, GetLevelName(wire.levelId).GetString());
    user.durationMinutes = wire.durationSeconds / 60;
}

// Searches the seats before the lookers-on. Id 0 is refused first, because it would match an empty
// place. The pointer leads into the member arrays: callers change the record through it, and a
// later message may put someone else there.
UserRecord* CGameApp::FindUser(int userId)
{
    if (userId == 0) return nullptr;
    for (UserRecord& seat : m_seats) {
        if (seat.userId == userId) return &seat;
    }
    for (UserRecord& lookerOn : m_lookerOns) {
        if (lookerOn.userId == userId) return &lookerOn;
    }
    return nullptr;
}

// Gives -1 for an unknown user, since 0 is a valid chair. For a looker-on it is the chair named in
// that person's record.
int CGameApp::GetUserChair(int userId)
{
    const UserRecord* user = FindUser(userId);
    return user ? user->chairNo : -1;
}

int CGameApp::GetUserPortraitId(int userId)
{
    const UserRecord* user = FindUser(userId);
    return user ? user->portraitId : 0;
}

CString CGameApp::GetUserName(int userId)
{
    return Name(FindUser(userId));
}

CString CGameApp::Name(const UserRecord* user)
{
    return user ? CString(user->name, sizeof user->name) : CString();
}

CString CGameApp::DisplayName(const UserRecord* user)
{
    if (!user) return CString();
    const CString name = Name(user);
    const CString nickname(user->nickname, sizeof user->nickname);
    if (nickname.IsEmpty()) return name;
    CString text;
    text.Format("%s[%s]", name.GetString(), nickname.GetString());
    return text;
}

CString CGameApp::GetUserDisplayName(int userId)
{
    return DisplayName(FindUser(userId));
}

int CGameApp::GetSeatUserId(int chair)
{
    const UserRecord* seat = GetSeatRecord(chair);
    return seat ? seat->userId : 0;
}

CString CGameApp::GetSeatName(int chair)
{
    return Name(GetSeatRecord(chair));
}

CString CGameApp::GetSeatDisplayName(int chair)
{
    return DisplayName(GetSeatRecord(chair));
}

BOOL CGameApp::IsMember(int userId)
{
    const UserRecord* user = FindUser(userId);
    return user && (user->userFlags & 1);
}

BOOL CGameApp::IsFriend(int userId)
{
    const UserRecord* user = FindUser(userId);
    return user ? user->isFriend : 0;
}

BOOL CGameApp::IsUnwelcome(int userId)
{
    const UserRecord* user = FindUser(userId);
    return user ? user->isUnwelcome : 0;
}

BOOL CGameApp::IsAcquaintance(int userId)
{
    const UserRecord* user = FindUser(userId);
    return user ? user->isAcquaintance : 0;
}

// The seats win: someone found in a chair is no looker-on, even if m_lookerOns also holds a record
// with that id.
BOOL CGameApp::IsLookerUser(int userId)
{
    if (userId == 0) return FALSE;
    for (const UserRecord& seat : m_seats) {
        if (seat.userId == userId) return FALSE;
    }
    for (const UserRecord& lookerOn : m_lookerOns) {
        if (lookerOn.userId == userId) return TRUE;
    }
    return FALSE;
}

CString CGameApp::GetLevelName(int levelId) const
{
    const auto found = m_levelNames.find(levelId);
    return found == m_levelNames.end() ? CString() : found->second;
}

// False has two meanings. If the block is too short or a count is negative, nothing has changed;
// if the final check on the local user fails, the room, the table and the people are already
// stored.
bool CGameApp::ApplyStartData(const void* data, int length)
{
    if (!data || length < START_DATA_PLAYERS_OFFSET) return false;
    const auto* bytes = static_cast<const char*>(data);
    RoomInfo room;
    TableInfo table;
    std::memcpy(&room, bytes, sizeof room);
    std::memcpy(&table, bytes + sizeof room, sizeof table);

    // The records are read only when every one the counts name is there.
    const int64_t players = table.playerCount;
    const int64_t lookerOns = table.lookerOnCount;
    // Worked out in 64 bits, so that large counts cannot wrap round to a small offset that passes
    // the check.
    const int64_t levelOffset = START_DATA_PLAYERS_OFFSET + (players + lookerOns) * int64_t{sizeof(UserRecord)};
    if (players < 0 || lookerOns < 0 || levelOffset + LEVEL_NAME_BLOCK_SIZE > length) return false;

    m_room = room;
    m_table = table;
    const auto* records = reinterpret_cast<const UserRecord*>(bytes + START_DATA_PLAYERS_OFFSET);
    int seated = 0;
    for (int i = 0; i < players; ++i) {
        UserRecord user;
        std::memcpy(&user, &records[i], sizeof user);
        const int chair = user.chairNo;
        const bool managed = (m_room.roomFlags & ROOM_FLAG_MANAGED_LEAVE) && !(m_room.roomFlags & ROOM_FLAG_RANDOM_SEATING);
        // In a room with managed leave and no random seating, a player with the away status gets
        // no seat. The local user's chair is exempt, as the check at the end needs that record.
        if (managed && chair != m_launch.chairNo && user.status == kHallStatusAway) continue;
        if (!IsChair(chair)) continue;
        m_seats[chair] = user;
        ++seated;
    }
    for (int i = 0; i < lookerOns && i < MAX_LOOKER_ONS; ++i) {
        std::memcpy(&m_lookerOns[i], &records[players + i], sizeof(UserRecord));
    }

    if (m_room.hasLevelNames) {
        // One byte longer than the block and zeroed, so the text is terminated even when the block
        // is full.
        char block[LEVEL_NAME_BLOCK_SIZE + 1] = {};
        std::memcpy(block, bytes + levelOffset, LEVEL_NAME_BLOCK_SIZE);
        char* titles[MAX_LEVEL_NAMES];
        const int count = PvkSplitString(block, titles, MAX_LEVEL_NAMES, nullptr);
        // The position in the block is the level id, so the first title belongs to level 0. The
        // first empty title ends the list.
        for (int i = 0; i < count && titles[i][0] != '\0'; ++i) m_levelNames[i] = titles[i];
    }
    // Replaces the sent count by the number of seat records stored: 4 sent, of which 1 was skipped
    // as away, gives 3.
    m_table.playerCount = seated;

    const int64_t listOffset = levelOffset + LEVEL_NAME_BLOCK_SIZE;
    // The room list is optional: if it is cut short or its count disagrees with the room's, the
    // earlier list stays and the result is unaffected.
    if (m_room.roomListCount > 0 && listOffset + int64_t{sizeof(RoomListHead)} <= length) {
        RoomListHead head;
        std::memcpy(&head, bytes + listOffset, sizeof head);
        const int64_t entriesOffset = listOffset + sizeof head;
        if (head.count == m_room.roomListCount && entriesOffset + head.count * int64_t{sizeof(RoomEntry)} <= length) {
            ClearRoomList(head.mode);
            for (int i = 0; i < head.count; ++i) {
                RoomEntry entry;
                std::memcpy(&entry, bytes + entriesOffset + i * int64_t{sizeof(RoomEntry)}, sizeof entry);
                AddRoomEntry(entry);
            }
        }
    }

    const UserRecord* own = FindUser(m_launch.userId);
    return own && (own->isLookerOn != 0) == (m_launch.isLookerOn != 0) && own->chairNo == m_launch.chairNo;
}

void CGameApp::ApplyUserList(const void* data, int length)
{
    if (!data || length < USER_LIST_RECORDS_OFFSET) return;
    const auto* bytes = static_cast<const char*>(data);
    const int32_t declared = ReadRecordInt(data, USER_LIST_COUNT_OFFSET);
    const int used = BoundedCount(declared, MAX_SEATS, length, USER_LIST_RECORDS_OFFSET, sizeof(WireUserRecord));
    for (int i = 0; i < used; ++i) {
        const WireUserRecord wire = WireRecordAt(bytes, USER_LIST_RECORDS_OFFSET, i);
        // The position in the list is the chair here. The local user's own record is not taken
        // over.
        if (wire.userId != m_launch.userId) WireToUserRecord(m_seats[i], wire);
    }
    LoadSeatPortraits();
    // Whatever follows all the records the count names is the game's table state.
    const int64_t stateOffset = USER_LIST_RECORDS_OFFSET + std::max<int64_t>(declared, 0) * int64_t{sizeof(WireUserRecord)};
    // Also returns when the records were cut off, since the offset is reckoned from the declared
    // count, not from the records used.
    if (stateOffset >= length) return;
    SetPlayEnabled(!m_launch.isLookerOn);
    if (void* state = GetGameInfoRecord()) {
        const size_t size = std::min<int64_t>(length - stateOffset, GAME_INFO_RECORD_SIZE);
        std::memcpy(state, bytes + stateOffset, size);
    }
}

// Empties all seats so that nobody from the old table remains; the caller fills them afterwards.
// The lookers-on are not touched.
void CGameApp::MoveToTable(int32_t tableNo, int playerCount)
{
    m_launch.tableNo = m_table.tableNo = tableNo;
    m_table.playerCount = playerCount;
    std::memset(m_seats, 0, sizeof m_seats);
}

void CGameApp::ApplyRandomSeating(const void* data, int length)
{
    if (!data || length < SEAT_LIST_RECORDS_OFFSET) return;
    const auto* bytes = static_cast<const char*>(data);
    const int32_t declared = ReadRecordInt(data, SEAT_LIST_COUNT_OFFSET);
    const int count = std::clamp(declared, 0, MAX_SEATS);
    if (SEAT_LIST_RECORDS_OFFSET + count * int{sizeof(WireUserRecord)} > length) return;
    for (int i = 0; i < count; ++i) {
        const int32_t userId = ReadRecordInt(data, SEAT_LIST_IDS_OFFSET + 4 * i);
        // The position of the local id is the new chair: third in the list means chair 2. If the
        // id is absent, the old chair stays.
        if (userId != 0 && userId == m_launch.userId) m_launch.chairNo = i;
    }
    MoveToTable(ReadRecordInt(data, SEAT_LIST_TABLE_OFFSET), count);
    for (int i = 0; i < count; ++i) WireToUserRecord(m_seats[i], WireRecordAt(bytes, SEAT_LIST_RECORDS_OFFSET, i));
}

void CGameApp::ApplyTableChange(const void* data, int length)
{
    if (!data || length < TABLE_MOVE_RECORDS_OFFSET) return;
    const auto* bytes = static_cast<const char*>(data);
    const int32_t chair = ReadRecordInt(data, TABLE_MOVE_CHAIR_OFFSET);
    const int32_t declared = ReadRecordInt(data, TABLE_MOVE_COUNT_OFFSET);
    const int count = std::clamp(declared, 0, MAX_SEATS);
    if (!IsChair(chair) || TABLE_MOVE_RECORDS_OFFSET + count * int{sizeof(WireUserRecord)} > length) return;
    m_launch.chairNo = chair;
    MoveToTable(ReadRecordInt(data, TABLE_MOVE_TABLE_OFFSET), count);
    for (int i = 0; i < count; ++i) {
        const WireUserRecord wire = WireRecordAt(bytes, TABLE_MOVE_RECORDS_OFFSET, i);
        // Each record names its own chair here, unlike random seating, where the position decides.
        // A record with a chair out of range is left out.
        if (IsChair(wire.chairNo)) WireToUserRecord(m_seats[wire.chairNo], wire);
    }
}

// The position of an entry is its chair. The user ids must match, so a name meant for someone who
// has left does not go to the successor.
void CGameApp::ApplySeatNames(const void* data, int length)
{
    if (!data || length < MAX_SEATS * int{sizeof(SeatNameEntry)}) return;
    for (int chair = 0; chair < MAX_SEATS; ++chair) {
        SeatNameEntry entry;
        std::memcpy(&entry, static_cast<const char*>(data) + chair * sizeof entry, sizeof entry);
        if (m_seats[chair].userId > 0 && m_seats[chair].userId == entry.userId) {
            CopyTextField(m_seats[chair].name, entry.name);
        }
    }
}

// Serves two messages that differ in where the chair stands. Chair, user and game must all match.
// The value replaces silver or score, whereas AddSeatScore adds a difference; other targets are
// ignored.
void CGameApp::ApplyMoneyNotice(const void* data, int length, int chairOffset)
{
    if (!data || length < chairOffset + 4) return;
    UserRecord* seat = GetSeatRecord(ReadRecordInt(data, chairOffset));
    const int32_t userId = ReadRecordInt(data, MONEY_USER_OFFSET);
    if (!seat || userId == 0 || seat->userId != userId) return;
    if (ReadRecordInt(data, MONEY_KIND_OFFSET) != MONEY_KIND_GAME) return;
    if (ReadRecordInt(data, MONEY_GAME_OFFSET) != m_launch.gameId) return;
    const int32_t value = ReadRecordInt(data, MONEY_VALUE_OFFSET);
    switch (ReadRecordInt(data, MONEY_TARGET_OFFSET)) {
    case MONEY_TARGET_SILVER: seat->silver = value; break;
    case MONEY_TARGET_SCORE: seat->score = value; break;
    default: break;
    }
}

void CGameApp::ApplyRecharge(const void* data, int length)
{
    ApplyMoneyNotice(data, length, RECHARGE_CHAIR_OFFSET);
}

void CGameApp::ApplyMoneyUpdate(const void* data, int length)
{
    ApplyMoneyNotice(data, length, MONEY_UPDATE_CHAIR_OFFSET);
}

void CGameApp::AddSeatScore(const void* data, int length)
{
    SeatScoreChange change;
    if (!data || length < int{sizeof change}) return;
    std::memcpy(&change, data, sizeof change);
    UserRecord* seat = GetSeatRecord(change.chairNo);
    if (seat && change.userId != 0 && seat->userId == change.userId) seat->score += change.delta;
}

// True means that the record changed; repeating the current clothing id gives false. FindUser also
// covers lookers-on, but the chair has to match the one in the record.
bool CGameApp::ApplyClothingChange(const void* data, int length)
{
    UserValueChange change;
    if (!data || length < int{sizeof change}) return false;
    std::memcpy(&change, data, sizeof change);
    if (!IsChair(change.chairNo) || change.value < 0) return false;
    UserRecord* user = FindUser(change.userId);
    if (!user || user->chairNo != change.chairNo || user->clothingId == change.value) return false;
    user->clothingId = change.value;
    return true;
}

bool CGameApp::ApplyMembershipChange(const void* data, int length)
{
    UserValueChange change;
    if (!data || length < int{sizeof change}) return false;
    std::memcpy(&change, data, sizeof change);
    if (!IsChair(change.chairNo)) return false;
    UserRecord* user = FindUser(change.userId);
    if (!user || user->chairNo != change.chairNo) return false;
    // Changes bit 0 alone, the one IsMember reads: flags 6 become 7 for a nonzero value, and 7
    // become 6 for 0.
    const uint32_t flags = change.value ? (user->userFlags | 1u) : (user->userFlags & ~1u);
    if (flags == user->userFlags) return false;
    user->userFlags = flags;
    return true;
}

void CGameApp::ClearRoomList(int mode)
{
    m_roomList.clear();
    m_roomListMode = mode;
}

void CGameApp::AddRoomEntry(const RoomEntry& entry)
{
    m_roomList.push_back(entry);
}
