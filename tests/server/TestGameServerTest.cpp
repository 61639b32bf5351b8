/*
 * Checks the test game server from outside, by talking to its process through CTestClient. The
 * tests on ServerTest get a fresh server from SetUp, so seats, scripts and remembered bodies do
 * not carry over from one test to the next; the log test starts a server of its own with other
 * arguments. Pushed messages come out of a client in the order of their arrival, so a test has to
 * take the notices it does not check before it can look at a later one.
 */
#include "TestClient.h"

#include "rules/protocol/GameNotifications.h"
#include "rules/protocol/GameRequests.h"
#include "net/PvkTextField.h"
#include "tests/TestKey.h"
#include "tools/server/TestGameServer.h"
#include "tools/server/ServerProcess.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// One server process for each test.
class ServerTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp makes the framework skip the test body, so no test runs against a
    // server that did not start.
    void SetUp() override { ASSERT_TRUE(m_server.Start(kTestMessageKeyHex, "--test-hooks")); }

    // ASSERT_TRUE needs a function that returns void, and a failure leaves this helper, not the
    // test that called it.
    void Connect(CTestClient& client) { ASSERT_TRUE(client.Connect(m_server.GetPort())); }

    // The table is fixed at 4, the number LeavingIsToldToTheTable expects back in the notice, and
    // the name follows from the id: 100 gives "user100".
    static EnterGameRecord EnterRecord(int userId, int chair, int lookerOn = 0)
    {
        EnterGameRecord record = {};
        record.userId = userId;
        record.tableNo = 4;
        record.chairNo = chair;
        record.isLookerOn = lookerOn;
        record.user.userId = userId;
        CopyTextToField(record.user.name, ("user" + std::to_string(userId)).c_str());
        return record;
    }

    // EXPECT_TRUE stands here because a function with a result cannot use ASSERT_TRUE. Without a
    // response the caller gets a default WireMessage, and its check of the reply id comes next.
    static WireMessage Enter(CTestClient& client, int userId, int chair, int lookerOn = 0)
    {
        const EnterGameRecord record = EnterRecord(userId, chair, lookerOn);
        WireMessage reply;
        EXPECT_TRUE(client.Request(REQ_ENTER_GAME, &record, sizeof record, reply));
        return reply;
    }

    // Reads the 32-bit value at a byte offset, copying it so that the offset need not be aligned.
    // Data that ends too early gives 0: in 8 bytes, offset 4 is the last that can be read, since 4
    // + 4 <= 8.
    static int32_t Word(const WireMessage& message, size_t offset)
    {
        int32_t value = 0;
        if (offset + 4 <= message.data.size()) std::memcpy(&value, message.data.data() + offset, 4);
        return value;
    }

    CServerProcess m_server;
};

}  // namespace

TEST_F(ServerTest, VersionCheckIsAnsweredWithItsOwnSequence)
{
    CTestClient client;
    Connect(client);
    for (int i = 0; i < 3; ++i) {
        WireMessage reply;
        ASSERT_TRUE(client.Request(REQ_CHECK_VERSION, nullptr, 0, reply));
        EXPECT_EQ(reply.sequence, client.LastSequence());
        EXPECT_EQ(reply.id, RC_OK);
        ASSERT_EQ(reply.data.size(), sizeof(VersionReply));
        // A server started without --version answers with 5 and 1 in the first two words.
        EXPECT_EQ(Word(reply, 0), 5);
        EXPECT_EQ(Word(reply, 4), 1);
    }
}

TEST_F(ServerTest, AWrongGreetingClosesTheConnection)
{
    CTestClient client;
    const char wrong[] = "Hello! Someone else.";
    // Connect reports that the greeting was sent, not that it was accepted, so it succeeds here
    // too. The refusal shows at the following request, as a closed connection.
    ASSERT_TRUE(client.Connect(m_server.GetPort(), wrong, sizeof wrong));
    WireMessage reply;
    EXPECT_FALSE(client.Request(REQ_CHECK_VERSION, nullptr, 0, reply));
    EXPECT_EQ(client.LastResult(), WireReadResult::kClosed);
}

TEST_F(ServerTest, EnteringSeatsAtTheNamedChairWhenFree)
{
    CTestClient first;
    CTestClient second;
    CTestClient third;
    Connect(first);
    Connect(second);
    Connect(third);

    WireMessage reply = Enter(first, 100, 2);
    EXPECT_EQ(reply.id, RC_ENTERED_USER_LIST);
    EXPECT_EQ(Word(reply, USER_LIST_COUNT_OFFSET), 3);  // record i is chair i: up to chair 2

    reply = Enter(second, 200, 0);
    ASSERT_EQ(reply.id, RC_ENTERED_USER_LIST);
    // Chair 2 is the highest one taken, so the list still has three records although two users sit
    // at the table; the free chair 1 between them has user id 0.
    ASSERT_EQ(reply.data.size(), USER_LIST_RECORDS_OFFSET + 3 * sizeof(WireUserRecord));
    WireUserRecord records[3];
    std::memcpy(records, reply.data.data() + USER_LIST_RECORDS_OFFSET, sizeof records);
    EXPECT_EQ(records[0].userId, 200);
    EXPECT_EQ(records[1].userId, 0);
    EXPECT_EQ(records[2].userId, 100);
    EXPECT_STREQ(records[2].name, "user100");
    EXPECT_EQ(records[2].chairNo, 2);

    WireMessage push;
    // The user who was seated first is told of the second one; the first word of the notice is the
    // new user's id.
    ASSERT_TRUE(first.NextPush(push));
    EXPECT_EQ(push.id, NTF_PLAYER_ENTERED);
    EXPECT_EQ(Word(push, 0), 200);

    // A taken chair is refused; watching it is not.
    EXPECT_EQ(Enter(third, 300, 2).id, RC_ENTER_FAILED);
    // The refusal leaves the connection usable: the same client asks again, now as a looker-on.
    EXPECT_EQ(Enter(third, 300, 2, 1).id, RC_ENTERED_USER_LIST);
    const EnterGameRecord part = EnterRecord(400, 1);
    CTestClient fourth;
    Connect(fourth);
    // Just the first ENTER_GAME_PART_SIZE bytes are sent. The name "user400" that EnterRecord
    // filled in does not come back; the list shows one made from the user id instead. One byte
    // less, as in the last request below, is refused.
    ASSERT_TRUE(fourth.Request(REQ_ENTER_GAME, &part, ENTER_GAME_PART_SIZE, reply));
    ASSERT_EQ(reply.id, RC_ENTERED_USER_LIST);
    // Chair 2 is still taken, so this reply again has the three records that the copy needs.
    std::memcpy(records, reply.data.data() + USER_LIST_RECORDS_OFFSET, sizeof records);
    EXPECT_EQ(records[1].userId, 400);
    EXPECT_STREQ(records[1].name, "玩家400");
    ASSERT_TRUE(fourth.Request(REQ_ENTER_GAME, &part, ENTER_GAME_PART_SIZE - 1, reply));
    EXPECT_EQ(reply.id, RC_REQUEST_FAILED);
}

TEST_F(ServerTest, ChatIsRelayedToTheTableAndNeverAnswered)
{
    CTestClient a;
    CTestClient b;
    Connect(a);
    Connect(b);
    Enter(a, 100, 0);
    Enter(b, 200, 1);
    WireMessage push;
    // Taken out first, or the loop below would find this notice in place of a's first chat line.
    // Since b entered last, it has no such notice waiting.
    ASSERT_TRUE(a.NextPush(push));  // b entered

    ChatRequestBody chat = {};
    chat.seat.userId = 100;
    CopyTextToField(chat.text, "你好");
    ASSERT_TRUE(a.Post(REQ_CHAT, &chat, sizeof chat));
    ASSERT_TRUE(a.Post(REQ_TABLE_CHAT, &chat, sizeof chat));
    // The sender gets its own lines back as well. A REQ_CHAT body is relayed unchanged under the
    // same id, while REQ_TABLE_CHAT arrives as NTF_TABLE_CHAT with the sender's id, a type and the
    // text at offsets of their own.
    for (CTestClient* client : {&a, &b}) {
        ASSERT_TRUE(client->NextPush(push));
        EXPECT_EQ(push.id, REQ_CHAT);
        ASSERT_EQ(push.data.size(), sizeof chat);
        EXPECT_EQ(std::memcmp(push.data.data(), &chat, sizeof chat), 0);
        ASSERT_TRUE(client->NextPush(push));
        EXPECT_EQ(push.id, NTF_TABLE_CHAT);
        EXPECT_EQ(Word(push, 0), 100);
        EXPECT_EQ(Word(push, TABLE_CHAT_TYPE_OFFSET), TABLE_CHAT_USER_LINE);
        EXPECT_STREQ(reinterpret_cast<const char*>(push.data.data()) + TABLE_CHAT_TEXT_OFFSET, "你好");
    }
    // A reply to a send-only request would have broken the client's stream here.
    EXPECT_FALSE(a.NextPush(push, 300));
    // A timeout means the stream is still intact; an unexpected response would have given another
    // result.
    EXPECT_EQ(a.LastResult(), WireReadResult::kTimeout);

    CallPlayerBody call = {};
    call.seat.userId = 100;
    call.targetUserId = 200;
    ASSERT_TRUE(a.Post(REQ_CALL_PLAYER, &call, sizeof call));
    ASSERT_TRUE(b.NextPush(push));
    EXPECT_EQ(push.id, REQ_CALL_PLAYER);
    EXPECT_EQ(Word(push, 16), 200);
}

TEST_F(ServerTest, LeavingIsToldToTheTable)
{
    CTestClient a;
    CTestClient b;
    Connect(a);
    Connect(b);
    Enter(a, 100, 0);
    Enter(b, 200, 1);
    WireMessage push;
    ASSERT_TRUE(a.NextPush(push));

    WireMessage reply;
    // The first two steps of leaving are awaited and answered with RC_OK; the third is posted, and
    // what the test looks for after it is the notice to the other player.
    ASSERT_TRUE(b.Request(REQ_QUERY_LEAVE, nullptr, 0, reply));
    EXPECT_EQ(reply.id, RC_OK);
    ASSERT_TRUE(b.Request(REQ_LEAVE_GAME, nullptr, 0, reply));
    EXPECT_EQ(reply.id, RC_OK);
    LeaveRequestBody leave = {};
    leave.targetUserId = 200;
    leave.targetChair = 1;
    ASSERT_TRUE(b.Post(REQ_LEAVE_TABLE, &leave, sizeof leave));
    ASSERT_TRUE(a.NextPush(push));
    EXPECT_EQ(push.id, NTF_PLAYER_LEFT);
    EXPECT_EQ(Word(push, 0), 200);
    EXPECT_EQ(Word(push, 4), 1);
    EXPECT_EQ(Word(push, PLAYER_LEFT_TABLE_OFFSET), 4);

    // The chair is free again; a lost connection leaves the table too.
    {
        // The client's destructor at the end of this block drops the connection without any leave
        // request. The notice of its entry has to be taken inside, so that the next push is the
        // one of its leaving.
        CTestClient c;
        Connect(c);
        EXPECT_EQ(Enter(c, 300, 1).id, RC_ENTERED_USER_LIST);
        ASSERT_TRUE(a.NextPush(push));
        EXPECT_EQ(push.id, NTF_PLAYER_ENTERED);
    }
    ASSERT_TRUE(a.NextPush(push));
    EXPECT_EQ(push.id, NTF_PLAYER_LEFT);
    EXPECT_EQ(Word(push, 0), 300);
}

TEST_F(ServerTest, ScriptShapesTheNextReplyOnce)
{
    CTestClient client;
    Connect(client);
    WireMessage reply;

    // A script line is a request id, an action and the action's argument; 201001 is the id of
    // REQ_CHECK_VERSION.
    ASSERT_TRUE(client.Script("201001 text 服务器维护中"));
    ASSERT_TRUE(client.Request(REQ_CHECK_VERSION, nullptr, 0, reply));
    EXPECT_EQ(reply.id, RC_SERVER_TEXT);
    EXPECT_STREQ(reinterpret_cast<const char*>(reply.data.data()), "服务器维护中");
    ASSERT_TRUE(client.Request(REQ_CHECK_VERSION, nullptr, 0, reply));
    EXPECT_EQ(reply.id, RC_OK);  // used up

    // Two scripts for one id wait in line and are used in the order given. The hex digits are the
    // reply's bytes, lowest byte first: 06000000 reads as 6 and 07000000 as 7. The second script
    // keeps the code RC_OK but cuts the data to 4 bytes.
    ASSERT_TRUE(client.Script("201001 code 1000 0600000007000000"));
    ASSERT_TRUE(client.Script("201001 short 4"));
    ASSERT_TRUE(client.Request(REQ_CHECK_VERSION, nullptr, 0, reply));
    EXPECT_EQ(reply.id, RC_NOT_FOUND);
    EXPECT_EQ(Word(reply, 0), 6);
    EXPECT_EQ(Word(reply, 4), 7);
    ASSERT_TRUE(client.Request(REQ_CHECK_VERSION, nullptr, 0, reply));
    EXPECT_EQ(reply.id, RC_OK);
    EXPECT_EQ(reply.data.size(), 4u);

    ASSERT_TRUE(client.Script("201130 delay 400"));
    const DWORD start = GetTickCount();
    ASSERT_TRUE(client.Request(REQ_QUERY_LEAVE, nullptr, 0, reply));
    // The bound is 50 ms below the scripted 400, because GetTickCount advances in coarse steps.
    EXPECT_GE(GetTickCount() - start, 350u);

    // An omitted reply never comes; the next request still gets its own.
    ASSERT_TRUE(client.Script("201001 omit"));
    // The short limit of 300 ms keeps the test from waiting the default 5 s for a reply that does
    // not come.
    EXPECT_FALSE(client.Request(REQ_CHECK_VERSION, nullptr, 0, reply, 300));
    EXPECT_EQ(client.LastResult(), WireReadResult::kTimeout);
    ASSERT_TRUE(client.Request(REQ_CHECK_VERSION, nullptr, 0, reply));
    EXPECT_EQ(reply.sequence, client.LastSequence());

    // A script with an unknown action, or one that lacks its argument, is answered with something
    // other than RC_OK, which makes Script return false.
    EXPECT_FALSE(client.Script("201001 dance"));
    EXPECT_FALSE(client.Script("201001 delay"));
}

TEST_F(ServerTest, ScriptCanBreakTheStreamOrClose)
{
    CTestClient broken;
    Connect(broken);
    WireMessage reply;
    ASSERT_TRUE(broken.Script("201001 badframe"));
    EXPECT_FALSE(broken.Request(REQ_CHECK_VERSION, nullptr, 0, reply));
    EXPECT_EQ(broken.LastResult(), WireReadResult::kBroken);

    // A new client is needed, since the stream of the first one is broken.
    CTestClient closed;
    Connect(closed);
    ASSERT_TRUE(closed.Script("201001 close"));
    EXPECT_FALSE(closed.Request(REQ_CHECK_VERSION, nullptr, 0, reply));
    EXPECT_EQ(closed.LastResult(), WireReadResult::kClosed);
}

TEST_F(ServerTest, LastBodyShowsWhatARequestCarried)
{
    CTestClient client;
    Connect(client);
    LatencyReport report = {5001, 200, 300, {}};
    ASSERT_TRUE(client.Post(REQ_REPORT_LATENCY, &report, sizeof report));
    // The body of REQ_TEST_LAST_BODY is the id of the request asked about. The report was posted
    // earlier on the same connection, so the server reads it before this question.
    const uint32_t id = REQ_REPORT_LATENCY;
    WireMessage reply;
    ASSERT_TRUE(client.Request(REQ_TEST_LAST_BODY, &id, sizeof id, reply));
    EXPECT_EQ(reply.id, RC_OK);
    ASSERT_EQ(reply.data.size(), sizeof report);
    EXPECT_EQ(std::memcmp(reply.data.data(), &report, sizeof report), 0);
    // No chat was sent to this test's own server, so it has no body to show for that id.
    const uint32_t never = REQ_CHAT;
    ASSERT_TRUE(client.Request(REQ_TEST_LAST_BODY, &never, sizeof never, reply));
    EXPECT_EQ(reply.id, RC_NOT_FOUND);
    // An id the server does not know still gets a response, so an awaited request does not run
    // into its timeout.
    ASSERT_TRUE(client.Request(201999, nullptr, 0, reply));
    EXPECT_EQ(reply.id, RC_UNSUPPORTED);
}

TEST(ServerLog, OneLinePerMessageAndNoKey)
{
    char temp[MAX_PATH] = "";
    GetTempPathA(sizeof temp, temp);
    const std::string path = std::string(temp) + "zelk-server-test.log";
    // Lines left by an earlier run could satisfy the searches below.
    DeleteFileA(path.c_str());
    {
        // The block ends the client first and then the server object, both before the log is read.
        CServerProcess server;
        ASSERT_TRUE(server.Start(kTestMessageKeyHex, "--log \"" + path + "\""));
        CTestClient client;
        ASSERT_TRUE(client.Connect(server.GetPort()));
        WireMessage reply;
        ASSERT_TRUE(client.Request(REQ_CHECK_VERSION, nullptr, 0, reply));
    }
    std::string log;
    // Sharing for writing lets the open succeed even while another handle still has the log open
    // to write.
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    char buffer[4096];
    DWORD read = 0;
    while (ReadFile(file, buffer, sizeof buffer, &read, nullptr) && read > 0) log.append(buffer, read);
    CloseHandle(file);
    DeleteFileA(path.c_str());
    EXPECT_NE(log.find("greeting accepted"), std::string::npos);
    EXPECT_NE(log.find("request 201001"), std::string::npos);
    // The first request of a connection has sequence 1, and RC_OK is logged as 10.
    EXPECT_NE(log.find("reply 10 to seq 1"), std::string::npos);
    // The server was started with this key, and its log must not repeat it.
    EXPECT_EQ(log.find(kTestMessageKeyHex), std::string::npos);
}
