/*
 * Builds the binary records that describe a table and its users from the hall's options.
 * BuildStartData sorts the users into players and looker-ons, counts them, and packs room, table,
 * users and level names into one block without gaps. MakeHallUser fills a single user record and
 * serves both that block and records sent on their own.
 */
#include "tools/hall/HallStartData.h"

#include <cstring>
#include <utility>

namespace {

constexpr char kLevelNames[] = "新手|入门|熟练|高手|大师";

// The copy stops one byte short and writes no terminator for a long text, so the field must be
// zeroed beforehand, as the callers here do with = {}.
void CopyText(char* field, size_t size, const std::string& text)
{
    std::strncpy(field, text.c_str(), size - 1);
}

// Writes records one after the other into a buffer sized for all of them.
class CRecordWriter {
public:
    explicit CRecordWriter(size_t size) : m_bytes(size) {}
    template <typename T>
    void Put(const T& record)
    {
        // There is no bounds check: the size given to the constructor must cover the sum of all
        // records put.
        std::memcpy(m_bytes.data() + m_used, &record, sizeof record);
        m_used += sizeof record;
    }
    std::vector<uint8_t> Take() { return std::move(m_bytes); }

private:
    std::vector<uint8_t> m_bytes;
    size_t m_used = 0;
};

}  // namespace

UserRecord MakeHallUser(const HallOptions& options, int32_t userId, int32_t chairNo, const std::string& name,
                        bool lookerOn)
{
    UserRecord user = {};
    user.userId = userId;
    CopyText(user.name, sizeof user.name, name);
    // The configured portrait belongs to the own user alone; silver, score and table number are
    // the same for everybody.
    user.portraitId = userId == options.userId ? options.portraitId : 1;
    user.silver = options.silver;
    user.score = options.score;
    user.levelId = 1;
    user.tableNo = options.tableNo;
    user.chairNo = chairNo;
    user.isLookerOn = lookerOn ? 1 : 0;
    return user;
}

std::vector<uint8_t> BuildStartData(const HallOptions& options)
{
    RoomInfo room = {};
    room.areaId = 1;
    room.roomOptions = options.roomOptions;
    room.roomFlags = options.roomFlags;
    CopyText(room.areaName, sizeof room.areaName, "测试区");
    CopyText(room.roomName, sizeof room.roomName, "测试房间");
    CopyText(room.advertHost, sizeof room.advertHost, "127.0.0.1");
    CopyText(room.noticeHost, sizeof room.noticeHost, "127.0.0.1");
    room.noticePeriod = 600;
    room.hasLevelNames = 1;

    std::vector<UserRecord> players;
    std::vector<UserRecord> lookerOns;
    const UserRecord own = MakeHallUser(options, options.userId, options.chairNo, options.name, options.lookerOn);
    (options.lookerOn ? lookerOns : players).push_back(own);
    for (const HallPlayer& player : options.players) {
        players.push_back(MakeHallUser(options, player.userId, player.chairNo, player.name, false));
    }
    TableInfo table = {};
    table.tableNo = options.tableNo;
    // Taken once both lists are complete, since the counts tell how many of the following records
    // are players and how many are looker-ons.
    table.playerCount = static_cast<int32_t>(players.size());
    table.lookerOnCount = static_cast<int32_t>(lookerOns.size());

    // The offset stands for the room and table records in front of the users. With the own user
    // and two --player entries, three user records follow it.
    CRecordWriter writer(START_DATA_PLAYERS_OFFSET + (players.size() + lookerOns.size()) * sizeof(UserRecord) +
                         LEVEL_NAME_BLOCK_SIZE);
    writer.Put(room);
    writer.Put(table);
    for (const UserRecord& user : players) writer.Put(user);
    for (const UserRecord& user : lookerOns) writer.Put(user);
    // The whole zero-padded block is written, however short the names are, so the total size
    // depends on the number of users alone.
    char levels[LEVEL_NAME_BLOCK_SIZE] = {};
    CopyText(levels, sizeof levels, kLevelNames);
    writer.Put(levels);
    return writer.Take();
}
