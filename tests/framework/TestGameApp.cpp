#include "TestGameApp.h"

#include "net/PvkTextField.h"

CTestGameApp::CTestGameApp(int chair, int lookerOn) : CGameApp("Zelk", 21398, 5, 1)
{
    std::memset(m_state, kUnwritten, sizeof m_state);
    CString line;
    line.Format("\"%d|127.0.0.1|3|0|0|%d|4|%d|%d|0|包王|0|0|0|0\"", kGameId, kUserId, chair, lookerOn);
    ParseLaunchText(line);
}

UserRecord MakeUser(int userId, int chair, const char* name, int status, int lookerOn)
{
    UserRecord user = {};
    user.userId = userId;
    user.chairNo = chair;
    user.status = status;
    user.isLookerOn = lookerOn;
    user.tableNo = 4;
    CopyTextToField(user.name, name);
    return user;
}

WireUserRecord MakeWire(int userId, int chair, const char* name)
{
    WireUserRecord wire = {};
    wire.userId = userId;
    wire.chairNo = chair;
    wire.tableNo = 4;
    CopyTextToField(wire.name, name);
    return wire;
}

void AppendInt(std::vector<char>& bytes, int32_t value)
{
    AppendBytes(bytes, value);
}

void SeatFromHall(CGameApp& app, uint32_t roomFlags, uint32_t roomOptions)
{
    RoomInfo room = {};
    room.roomFlags = roomFlags;
    room.roomOptions = roomOptions;
    room.roomParam = 55;
    SeatInRoom(app, room);
}

void SeatInRoom(CGameApp& app, const RoomInfo& room)
{
    std::vector<char> bytes;
    TableInfo table = {};
    table.playerCount = 2;
    AppendBytes(bytes, room);
    AppendBytes(bytes, table);
    UserRecord me = MakeUser(app.GetUserId(), app.GetChairNo(), "hall-me");
    me.userFlags = 1;
    me.silver = 1234;
    AppendBytes(bytes, me);
    AppendBytes(bytes, MakeUser(600, app.GetChairNo() == 0 ? 2 : 0, "left"));
    bytes.resize(bytes.size() + LEVEL_NAME_BLOCK_SIZE);
    app.ApplyStartData(bytes.data(), static_cast<int>(bytes.size()));
}
