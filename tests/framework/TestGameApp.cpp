#include "TestGameApp.h"

#include "framework/GameText.h"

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
