/*
 * Builds an application already seated at its table by feeding it a launch line and then a raw
 * user list with one record per chair.
 */
#include "tests/game/TestZelkApp.h"

#include "net/PvkTextField.h"

#include <cstring>
#include <vector>

CTestZelkApp::CTestZelkApp(int chair, int userId, bool lookerOn)
    : CGameApp("Zelk", 21398, 5, 1), m_chair(chair), m_userId(userId)
{
    Relaunch(lookerOn);
    std::vector<char> list(USER_LIST_RECORDS_OFFSET + 3 * sizeof(WireUserRecord), 0);
    const int32_t count = 3;
    std::memcpy(list.data() + USER_LIST_COUNT_OFFSET, &count, 4);
    for (int c = 0; c < 3; ++c) {
        WireUserRecord wire = {};
        // For chair 1 the records carry 7000, the own id and 7002, so an id tells which chair it
        // belongs to.
        wire.userId = c == chair ? userId : kOtherUserBase + c;
        wire.chairNo = c;
        wire.tableNo = kTableNo;
        CopyTextToField(wire.name, c == chair ? "me" : "other");
        std::memcpy(list.data() + USER_LIST_RECORDS_OFFSET + c * sizeof wire, &wire, sizeof wire);
    }
    ApplyUserList(list.data(), static_cast<int>(list.size()));
}

void CTestZelkApp::Relaunch(bool lookerOn)
{
    CString line;
    line.Format("\"7|127.0.0.1|%d|0|0|%d|%d|%d|%d|0|包王|0|0|0|0\"", kRoomId, m_userId, kTableNo, m_chair,
                lookerOn ? 1 : 0);
    ParseLaunchText(line);
}
