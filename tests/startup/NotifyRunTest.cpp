// Notifications the test game server pushes over the client's connection, as processes: each
// reaches its handler, whose effect shows in the client's chat pane or as a box, and what a
// connection the client has closed still delivers is dropped.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "net/PvkTextField.h"
#include "rules/protocol/GameNotifications.h"
#include "rules/protocol/GameRequests.h"
#include "tests/mfc/TestPump.h"
#include "tests/server/TestClient.h"
#include "tests/startup/ClientRun.h"
#include "tests/startup/PushRun.h"
#include "tools/server/TestGameServer.h"

namespace {

constexpr int kPeerUser = kOwnUser + 1;
constexpr int kNewcomer = kOwnUser + 2;

template <class Record>
std::vector<uint8_t> Bytes(const Record& record)
{
    const auto* bytes = reinterpret_cast<const uint8_t*>(&record);
    return std::vector<uint8_t>(bytes, bytes + sizeof record);
}

}  // namespace

TEST_F(ClientRun, PushedNotificationsReachTheirHandlers)
{
    StartServer("--bots 0");
    StartHall();
    WaitClient("entered");
    // The peer at chair 1 makes the server push to the client's table.
    CTestClient peer;
    ASSERT_TRUE(peer.Connect(m_server.GetPort()));
    ASSERT_EQ(peer.Enter(kPeerUser, 0, 1, false, "对家"), RC_ENTERED_USER_LIST);
    ASSERT_TRUE(PumpUntil([&] { return ShowsChat("对家进入第1桌"); }, kRunWaitMs));

    ChatRequestBody relay = {};
    relay.seat.userId = kPeerUser;
    CopyTextToField(relay.text, "转发的话");
    WireUserRecord newcomer = {};
    newcomer.userId = kNewcomer;
    newcomer.chairNo = 2;
    CopyTextToField(newcomer.name, "新来的");
    const struct {
        uint32_t id;
        std::vector<uint8_t> body;
        const char* chat;  // a chat line holding this, or
        const char* box;   // a box showing this
    } cases[] = {
        {NTF_SYSTEM_MESSAGE, NoticeBody(0, 16, "维护通知"), "【系统】<>维护通知", nullptr},
        {NTF_TABLE_CHAT, NoticeBody(TABLE_CHAT_BODY_SIZE, TABLE_CHAT_TEXT_OFFSET, "桌面公告", {{TABLE_CHAT_TYPE_OFFSET, TABLE_CHAT_SERVER_LINE}}),
         "桌面公告", nullptr},
        {REQ_CHAT, Bytes(relay), "转发的话", nullptr},
        {NTF_PLAYER_ENTERED, Bytes(newcomer), "新来的进入第1桌", nullptr},
        {NTF_PLAYER_LEFT, NoticeBody(PLAYER_LEFT_BODY_SIZE, 8, "", {{0, kNewcomer}, {4, 2}, {PLAYER_LEFT_TABLE_OFFSET, 0}}),
         "新来的离开第1桌", nullptr},
        {NTF_END_MESSAGE, NoticeBody(0, 8, "比赛时间已到"), nullptr, "比赛时间已到"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        std::vector<uint8_t> run;
        AppendPush(run, c.id, c.body);
        WireMessage reply;
        ASSERT_TRUE(peer.Request(REQ_TEST_PUSH, run.data(), static_cast<uint32_t>(run.size()), reply));
        ASSERT_EQ(reply.id, RC_OK);
        if (c.chat) {
            EXPECT_TRUE(PumpUntil([&] { return ShowsChat(c.chat); }, kRunWaitMs)) << c.chat;
        } else {
            EXPECT_NE(WaitForText(c.box), nullptr) << c.box;
        }
    }

    // The result closes the connection; the line pushed right behind it comes from a
    // connection that is gone, and so does its closing: neither shows.
    std::vector<uint8_t> run;
    AppendPush(run, NTF_SHOW_RESULT, NoticeBody(0, 32, "本局成绩已出|https://games.example/r"));
    AppendPush(run, NTF_TABLE_CHAT,
               NoticeBody(TABLE_CHAT_BODY_SIZE, TABLE_CHAT_TEXT_OFFSET, "迟到的话", {{TABLE_CHAT_TYPE_OFFSET, TABLE_CHAT_SERVER_LINE}}));
    WireMessage reply;
    ASSERT_TRUE(peer.Request(REQ_TEST_PUSH, run.data(), static_cast<uint32_t>(run.size()), reply));
    ASSERT_EQ(reply.id, RC_OK);
    ASSERT_NE(WaitForText("本局成绩已出"), nullptr);
    PumpUntil([] { return false; }, 1000);  // a dropped line or notice would show by now
    EXPECT_FALSE(ShowsChat("迟到的话"));
    EXPECT_TRUE(WindowsShowing("与服务器连接断开。").empty());
}
