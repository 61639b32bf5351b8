// Chat at one table as processes: the minimal client (started by the test hall, with the
// framework's chat pane) and a second client of the wire protocol at the same table of the test
// game server; each one's line reaches the other through the server.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "net/PvkTextField.h"
#include "rules/protocol/GameNotifications.h"
#include "rules/protocol/GameRequests.h"
#include "tests/mfc/TestPump.h"
#include "tests/server/TestClient.h"
#include "tests/startup/ClientRun.h"

namespace {

constexpr int kPeerUser = kOwnUser + 1;

struct InputSearch {
    HWND combo = nullptr;
};

BOOL CALLBACK FindInput(HWND child, LPARAM context)
{
    char name[32] = "";
    GetClassNameA(child, name, sizeof name);
    if (_stricmp(name, "ComboBox") != 0 || GetDlgCtrlID(child) != 1) return TRUE;
    reinterpret_cast<InputSearch*>(context)->combo = child;
    return FALSE;
}

}  // namespace

TEST_F(ClientRun, TableChatIsRelayedBetweenTwoClientsAtOneTable)
{
    StartServer("--bots 0");
    StartHall();
    WaitClient("entered");
    // The welcome names the table (index 0 is table 1).
    ASSERT_TRUE(PumpUntil([&] { return ShowsChat("第1桌\\r\\n"); }, kRunWaitMs));

    // The second client takes chair 1 under a name of its own.
    CTestClient peer;
    ASSERT_TRUE(peer.Connect(m_server.GetPort()));
    EnterGameRecord record = {};
    record.userId = kPeerUser;
    record.chairNo = 1;
    record.user.userId = kPeerUser;
    record.user.chairNo = 1;
    CopyTextToField(record.user.name, "对家");
    WireMessage reply;
    ASSERT_TRUE(peer.Request(REQ_ENTER_GAME, &record, sizeof record, reply));
    ASSERT_TRUE(PumpUntil([&] { return ShowsChat("对家进入第1桌"); }, kRunWaitMs));

    // The peer's line: shown by the client with the peer's name and its line break.
    ChatRequestBody line = {};
    line.seat.userId = kPeerUser;
    line.seat.chairNo = 1;
    CopyTextToField(line.text, "你好");
    ASSERT_TRUE(peer.Post(REQ_TABLE_CHAT, &line, sizeof line));
    EXPECT_TRUE(PumpUntil([&] { return ShowsChat(" 对家说：你好\\r\\n"); }, kRunWaitMs));

    // The client's line, typed into its input box and sent with Enter: it reaches the peer and
    // comes back to the client as its own line.
    InputSearch search;
    EnumChildWindows(ClientFrame(), FindInput, reinterpret_cast<LPARAM>(&search));
    ASSERT_NE(search.combo, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return IsWindowVisible(search.combo) != FALSE; }, kRunWaitMs));
    SendMessageA(search.combo, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("同意"));
    PostMessageA(GetParent(search.combo), WM_COMMAND, 1, 0);
    bool relayed = false;
    WireMessage push;
    while (!relayed && peer.NextPush(push, kRunWaitMs)) {
        if (push.id != NTF_TABLE_CHAT || push.data.size() < TABLE_CHAT_BODY_SIZE) continue;
        int32_t sender = 0;
        std::memcpy(&sender, push.data.data(), sizeof sender);
        relayed = sender == kOwnUser &&
                  std::string(reinterpret_cast<const char*>(push.data.data() + TABLE_CHAT_TEXT_OFFSET)) == "同意";
    }
    EXPECT_TRUE(relayed) << "the peer got no line of the client";
    EXPECT_TRUE(PumpUntil([&] { return ShowsChat(" 我说：同意\\r\\n"); }, kRunWaitMs));
}
