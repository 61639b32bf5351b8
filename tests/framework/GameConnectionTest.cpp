#include "framework/GameConnection.h"

#include "Socks5Relay.h"
#include "TestGameApp.h"
#include "TestSettings.h"
#include "framework/GameUtil.h"
#include "net/PvkUtil.h"
#include "rules/protocol/GameNotifications.h"
#include "tests/SocketData.h"
#include "tools/server/ServerProcess.h"
#include "tools/server/TestGameServer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

namespace {

// A connection of a given application whose reply time-outs a test may shorten.
class CTestConnection : public CGameConnection {
public:
    explicit CTestConnection(CGameApp* app) : m_app(app) {}
    CGameApp* GetApp() override { return m_app; }
    using CGameConnection::AddLatencySample;
    int GetReplyTimeout(uint32_t requestId) override
    {
        return m_timeoutSeconds > 0 ? m_timeoutSeconds : CGameConnection::GetReplyTimeout(requestId);
    }
    CGameApp* m_app;
    int m_timeoutSeconds = 0;
};

class ConnectionTest : public ::testing::Test {
protected:
    // The order matters: Winsock and the socket window class come before the connection, the ini
    // keys before LoadKeys, and LoadKeys before InitCipher, which fails without a message key. The
    // server is started with the same message key, since both ends have to encipher alike.
    void SetUp() override
    {
        WSADATA winsock;
        ASSERT_EQ(WSAStartup(MAKEWORD(2, 2), &winsock), 0);
        PvkRegisterSocketWindowClass();  // the application's part at start-up
        ASSERT_TRUE(m_server.Start(kTestMessageKeyHex, "--test-hooks"));
        ASSERT_TRUE(WritePrivateProfileStringA(KEY_SETTINGS_SECTION, KEY_MESSAGE, kTestMessageKeyHex, m_app.GetGameIniPath()));
        ASSERT_TRUE(WritePrivateProfileStringA(KEY_SETTINGS_SECTION, KEY_HALL, kTestHallKeyHex, m_app.GetGameIniPath()));
        CString error;
        ASSERT_TRUE(m_app.LoadKeys(error)) << error.GetString();
        ASSERT_TRUE(m_connection.InitCipher());
        DrainNotices();  // what earlier connections posted to this thread
        m_connection.SetNotifyThreadId(GetCurrentThreadId());
        int proxyFailed = 0;
        ASSERT_TRUE(m_connection.ConnectServer("", "127.0.0.1", m_server.GetPort(), proxyFailed));
    }
    // Disconnects while Winsock is still up, because the members are destroyed only after
    // TearDown. Draining keeps leftover notices out of the next test, which runs on the same
    // thread.
    void TearDown() override
    {
        m_connection.Disconnect();
        DrainNotices();
        WSACleanup();
    }

    // An awaited request with a raw body, through the one request call.
    uint32_t Request(uint32_t id, const void* body, int length, std::string* data = nullptr, CString* text = nullptr)
    {
        CString ignored;
        uint32_t code = 0;
        uint8_t* reply = nullptr;
        // The length goes in as the size of the body and comes back as the size of the reply. The
        // final 1 asks for the reply to be awaited; 0 would only send.
        m_lastOk = m_connection.SendRequest(text ? *text : ignored, id, length, body, code, reply, 1);
        if (data) data->assign(reinterpret_cast<const char*>(reply), reply ? length : 0);
        // The reply buffer belongs to the caller; it is null when there was no data, and delete[]
        // accepts that.
        delete[] reply;
        return code;
    }

    // A line holds a request id, an action and its arguments: "201140 code 777 0102" answers
    // request 201140 with code 777 and the two bytes 01 02. The other actions used here are text,
    // omit, delay, close and short. The terminating zero is sent too, hence size() + 1. A failed
    // ASSERT leaves only this helper, not the calling test.
    void Script(const std::string& line)
    {
        ASSERT_EQ(Request(REQ_TEST_SCRIPT, line.c_str(), static_cast<int>(line.size() + 1)), RC_OK) << line;
    }

    // The body the server last received for a request id.
    std::string LastBody(uint32_t id)
    {
        std::string data;
        EXPECT_EQ(Request(REQ_TEST_LAST_BODY, &id, sizeof id, &data), RC_OK) << id;
        return data;
    }

    // The server is new for each test, so false means the id has not arrived during this test. Any
    // code but RC_OK gives false, a time-out as well.
    bool WasSent(uint32_t id) { return Request(REQ_TEST_LAST_BODY, &id, sizeof id) == RC_OK; }

    // A wrong size is reported but does not end the test, so the copy is limited to the smaller
    // size and the rest of the record stays zero.
    template <typename T>
    T LastRecord(uint32_t id)
    {
        const std::string data = LastBody(id);
        T record = {};
        EXPECT_EQ(data.size(), sizeof record) << id;
        std::memcpy(&record, data.data(), std::min(data.size(), sizeof record));
        return record;
    }

    // The next WM_SOCKET_DATA posted to this thread within the wait: its head id and data.
    bool NextNotice(uint32_t& id, std::string& data, DWORD waitMs = 5000)
    {
        return TakeSocketData(id, data, waitMs);
    }

    // A wait of 0 takes only what is already queued, so the loop ends at once when there is
    // nothing left.
    void DrainNotices()
    {
        uint32_t id;
        std::string data;
        while (NextNotice(id, data, 0)) {
        }
    }

    // Writes the words as they lie in memory, low byte first: 0x04030201 becomes the digits
    // 01020304. The words are joined without a gap, ready for the data part of a script line.
    static std::string Hex(std::initializer_list<int32_t> words)
    {
        CString hex;
        for (int32_t word : words) PvkBytesToHex(&word, sizeof word, hex);
        return hex.GetString();
    }

    CServerProcess m_server;
    CTestGameApp m_app;
    // Declared after m_app, whose address it keeps: it is built later and destroyed earlier.
    CTestConnection m_connection{&m_app};
    BOOL m_lastOk = FALSE;
};

}  // namespace

TEST_F(ConnectionTest, VersionCheckAgainstTheServer)
{
    CString text = "unchanged";
    int major = 0;
    int minor = 0;
    // Unscripted, this gets the server's own answer, which has to fit the client; major then stays
    // 0.
    EXPECT_TRUE(m_connection.CheckVersion(text, major, minor));
    EXPECT_EQ(major, 0);

    struct Case {
        int32_t serverMajor, serverMinor;
        const char* text;
        int major, minor;
    };
    // The four answers place the client at 5.1. Server version 6.0 has a higher major number and
    // 5.2 a higher minor one, and only the number that is ahead is handed back. With 4.9 and 5.0
    // the server is behind, so both out values stay 0.
    const Case cases[] = {
        {6, 0, "您的游戏程序太旧了,必须下载新的程序才能玩游戏。", 6, 0},
        {5, 2, "您的游戏程序需要更新。", 0, 2},
        {4, 9, "服务正在更新中，请稍候再试。", 0, 0},
        {5, 0, "服务正在更新中，请稍候再试。", 0, 0},
    };
    for (const Case& c : cases) {
        Script("201001 code 10 " + Hex({c.serverMajor, c.serverMinor, 0, 0, 0, 0, 0}));
        major = minor = 0;
        EXPECT_FALSE(m_connection.CheckVersion(text, major, minor));
        EXPECT_STREQ(text, c.text) << c.serverMajor << "." << c.serverMinor;
        EXPECT_EQ(major, c.major);
        EXPECT_EQ(minor, c.minor);
    }
    // No data, a server text or a time-out: the server is busy.
    Script("201001 code 10");
    EXPECT_FALSE(m_connection.CheckVersion(text, major, minor));
    EXPECT_STREQ(text, "服务器繁忙，请稍候再试。");
    Script("201001 text 维护");
    // The expected text is the same as in the check before, so it is cleared; otherwise a call
    // that wrote nothing would pass.
    text = "";
    EXPECT_FALSE(m_connection.CheckVersion(text, major, minor));
    EXPECT_STREQ(text, "服务器繁忙，请稍候再试。");
    // Set only now, for the omitted reply below, which would otherwise take the normal time-out.
    m_connection.m_timeoutSeconds = 1;
    Script("201001 omit");
    text = "";
    EXPECT_FALSE(m_connection.CheckVersion(text, major, minor));
    EXPECT_STREQ(text, "服务器繁忙，请稍候再试。");
}

TEST_F(ConnectionTest, RequestOutcomes)
{
    // A marker for whether the text was touched: a known code such as 1000 replaces it, while the
    // unknown 777 leaves it as it was. Both calls return TRUE, because a reply with an error code
    // is still a reply.
    CString text = "caller's";
    std::string data;
    Script("201140 code 1000");
    EXPECT_EQ(Request(REQ_GET_TABLE_STATE, nullptr, 0, &data, &text), RC_NOT_FOUND);
    EXPECT_TRUE(m_lastOk);
    EXPECT_STREQ(text, "对象不存在。");

    text = "caller's";
    Script("201140 code 777 0102");
    EXPECT_EQ(Request(REQ_GET_TABLE_STATE, nullptr, 0, &data, &text), 777u);
    EXPECT_TRUE(m_lastOk);
    EXPECT_STREQ(text, "caller's");
    EXPECT_EQ(data, std::string("\x01\x02", 2));

    // A server text: 0, exactly that text, no data.
    Script("201140 text 请稍后");
    CString serverText;
    uint32_t code = 0;
    // An invalid pointer that is not null, so the check for null proves that SendRequest sets the
    // value itself. It must not be read or deleted.
    uint8_t* reply = reinterpret_cast<uint8_t*>(1);
    int length = 0;
    EXPECT_FALSE(m_connection.SendRequest(serverText, REQ_GET_TABLE_STATE, length, nullptr, code, reply, 1));
    EXPECT_EQ(code, RC_SERVER_TEXT);
    EXPECT_STREQ(serverText, "请稍后");
    EXPECT_EQ(reply, nullptr);
    EXPECT_EQ(length, 0);

    // Send-only: code 0, no data, and never timed.
    const uint32_t before = m_connection.GetLatencyCount();
    length = 0;
    EXPECT_TRUE(m_connection.SendRequest(text, REQ_START_GAME, length, nullptr, code, reply, 0));
    // The code is 0 here as it is for a server text; only the return value tells the two apart,
    // TRUE here and FALSE there.
    EXPECT_EQ(code, 0u);
    EXPECT_EQ(reply, nullptr);
    EXPECT_EQ(m_connection.GetLatencyCount(), before);
}

// Separates two failures: RC_TIMEOUT while the connection object still holds its socket, and
// RC_DISCONNECTED once Disconnect has been called.
TEST_F(ConnectionTest, TimeoutAndLostConnection)
{
    m_connection.m_timeoutSeconds = 1;
    CString text;
    Script("201140 omit");
    const DWORD start = GetTickCount();
    EXPECT_EQ(Request(REQ_GET_TABLE_STATE, nullptr, 0, nullptr, &text), RC_TIMEOUT);
    EXPECT_FALSE(m_lastOk);
    EXPECT_STREQ(text, "请求处理超时。");
    // 100 ms below the one-second time-out, because GetTickCount advances in steps of several
    // milliseconds.
    EXPECT_GE(GetTickCount() - start, 900u);
    // The next request gets its own reply, not a late one.
    EXPECT_EQ(Request(REQ_QUERY_LEAVE, nullptr, 0), RC_OK);

    // The server closes: the socket's closed notice reaches the notify thread, and once the
    // connection is taken down a request is refused at once.
    Script("201140 close");
    // A close by the server during the wait is not reported by the request itself, which ends with
    // RC_TIMEOUT; the news comes separately as a notice.
    EXPECT_EQ(Request(REQ_GET_TABLE_STATE, nullptr, 0), RC_TIMEOUT);
    uint32_t id = 0;
    std::string data;
    // Other notices may be queued first, so the loop reads on until a closed or error notice comes
    // or a wait of five seconds brings nothing.
    bool closed = false;
    while (!closed && NextNotice(id, data)) closed = id == NTF_SOCKET_CLOSED || id == NTF_SOCKET_ERROR;
    EXPECT_TRUE(closed);
    m_connection.Disconnect();
    text = "";
    EXPECT_EQ(Request(REQ_GET_TABLE_STATE, nullptr, 0, nullptr, &text), RC_DISCONNECTED);
    EXPECT_FALSE(m_lastOk);
    EXPECT_STREQ(text, "与服务器连接断开。");
}

TEST_F(ConnectionTest, EnteringTheTable)
{
    // EnterGame needs the player's own record, which this call puts in place; without it nothing
    // is sent.
    SeatFromHall(m_app);
    CString text;
    ASSERT_TRUE(m_connection.EnterGame(text));
    // Outside managed-leave rooms only the part before the user record travels.
    const std::string sent = LastBody(REQ_ENTER_GAME);
    ASSERT_EQ(sent.size(), static_cast<size_t>(ENTER_GAME_PART_SIZE));
    EnterGameRecord record = {};
    // Copies the shorter part into a zeroed full record, so the fields after the part read as
    // zero.
    std::memcpy(&record, sent.data(), sent.size());
    EXPECT_EQ(record.userId, CTestGameApp::kUserId);
    EXPECT_EQ(record.userFlags, 1u);
    EXPECT_EQ(record.gameId, CTestGameApp::kGameId);
    EXPECT_EQ(record.roomId, 3);
    EXPECT_EQ(record.tableNo, 4);
    EXPECT_EQ(record.chairNo, CTestGameApp::kChair);
    EXPECT_EQ(record.roomParam, 55);
    EXPECT_EQ(record.isLookerOn, 0);
    EXPECT_EQ(strnlen(record.machineId, sizeof record.machineId), std::strlen(record.machineId));
    EXPECT_GT(std::strlen(record.machineId), 0u);

    // A second player enters the same table: the server's user list reaches the seats.
    CTestGameApp other(0);
    CString error;
    ASSERT_TRUE(other.LoadKeys(error));
    CTestConnection second(&other);
    ASSERT_TRUE(second.InitCipher());
    int proxyFailed = 0;
    ASSERT_TRUE(second.ConnectServer("", "127.0.0.1", m_server.GetPort(), proxyFailed));
    // Gives the second player user id 6002 at the same table 4, on chair 0. This has to come
    // before seating and entering, which use these values.
    ASSERT_TRUE(other.ParseLaunchText("\"7|127.0.0.1|3|0|0|6002|4|0|0|0|T|0|0|0|0\""));
    SeatFromHall(other);
    ASSERT_TRUE(second.EnterGame(text));
    // The first player entered earlier, so the second one learns of that seat from the server's
    // list.
    EXPECT_EQ(other.GetSeatUserId(CTestGameApp::kChair), CTestGameApp::kUserId);
    EXPECT_EQ(other.GetSeatUserId(0), 6002);
    second.Disconnect();
}

TEST_F(ConnectionTest, EnteringManagedRoomsSendsTheWholeRecord)
{
    SeatFromHall(m_app, ROOM_FLAG_MANAGED_LEAVE);
    CString text;
    ASSERT_TRUE(m_connection.EnterGame(text));
    // LastRecord expects the full size, so this also proves that the user record was sent along;
    // its name and silver are those given by SeatFromHall.
    const auto record = LastRecord<EnterGameRecord>(REQ_ENTER_GAME);
    EXPECT_EQ(record.user.userId, CTestGameApp::kUserId);
    EXPECT_STREQ(record.user.name, "hall-me");
    EXPECT_EQ(record.user.silver, 1234);
}

TEST_F(ConnectionTest, EnterGameReplies)
{
    CString text;
    // Without the own record nothing is sent.
    EXPECT_FALSE(m_connection.EnterGame(text));
    EXPECT_STREQ(text, "对象不存在。");
    SeatFromHall(m_app);

    // Three words are 12 bytes of table state: index 0 becomes 9 and index 12, the first beyond
    // them, keeps its marker.
    Script("200110 code 200500 " + Hex({9, 8, 7}));
    EXPECT_TRUE(m_connection.EnterGame(text));
    EXPECT_EQ(m_app.m_idleStarts, 1);
    EXPECT_TRUE(m_app.IsPlayEnabled());
    EXPECT_EQ(m_app.m_state[0], 9);
    EXPECT_EQ(m_app.m_state[12], CTestGameApp::kUnwritten);

    // The same code without state data still counts as entered, but play is no longer enabled.
    Script("200110 code 200500");
    EXPECT_TRUE(m_connection.EnterGame(text));
    EXPECT_FALSE(m_app.IsPlayEnabled());

    Script("200110 code 210087");
    EXPECT_FALSE(m_connection.EnterGame(text));
    EXPECT_STREQ(text, "进入游戏失败，请等待本局结果提交。");
    Script("200110 code 210060");
    EXPECT_FALSE(m_connection.EnterGame(text));
    EXPECT_STREQ(text, "进入游戏失败，请重新开始。");
}

TEST_F(ConnectionTest, LeavingRequests)
{
    SeatFromHall(m_app);
    // Leaving for oneself has onBehalf 0. The call for user 600 below sets it to 1, while the own
    // fields still name the sender.
    ASSERT_TRUE(m_connection.LeaveTable(CTestGameApp::kUserId, CTestGameApp::kChair));
    auto leave = LastRecord<LeaveRequestBody>(REQ_LEAVE_TABLE);
    EXPECT_EQ(leave.targetUserId, CTestGameApp::kUserId);
    EXPECT_EQ(leave.onBehalf, 0);
    EXPECT_EQ(leave.ownUserId, CTestGameApp::kUserId);
    EXPECT_EQ(leave.ownChair, CTestGameApp::kChair);
    EXPECT_EQ(leave.ownTableNo, 4);
    ASSERT_TRUE(m_connection.LeaveTable(600, 0));
    leave = LastRecord<LeaveRequestBody>(REQ_LEAVE_TABLE);
    EXPECT_EQ(leave.targetUserId, 600);
    EXPECT_EQ(leave.targetChair, 0);
    EXPECT_EQ(leave.onBehalf, 1);

    struct Case {
        std::string script;
        BOOL refused;
        const char* text;
    };
    // LeaveGame returns TRUE only when the server refuses. The seconds come from the first data
    // word, so 45 appears in the text; the two bytes 0100 are too short for a word and give 0
    // seconds. A missing reply leaves a text but does not count as a refusal, so the player is not
    // held at the table.
    const Case cases[] = {
        {"201125 code 10", FALSE, ""},
        {"201125 code 210086", TRUE, "生命不息，战斗不止，请继续游戏。\r\n(如果有玩家长时间不活动，请您等待2分钟后再退出)"},
        {"201125 code 210085 " + Hex({45}), TRUE, "系统已经为您分配了随机桌位，\r\n\r\n必须再等 45 秒钟才能离开。"},
        {"201125 code 210085 0100", TRUE, "系统已经为您分配了随机桌位，\r\n\r\n必须再等 0 秒钟才能离开。"},
        {"201125 code 210087", TRUE, "离开游戏失败，请等待本局结果提交。"},
        {"201125 omit", FALSE, "请求处理超时。"},
    };
    m_connection.m_timeoutSeconds = 1;
    for (const Case& c : cases) {
        Script(c.script);
        // A fresh text for each case, so the empty text expected after code 10 means that the call
        // wrote nothing.
        CString text;
        EXPECT_EQ(m_connection.LeaveGame(text, CTestGameApp::kUserId, CTestGameApp::kChair), c.refused) << c.script;
        EXPECT_STREQ(text, c.text) << c.script;
    }

    // The query's data replaces the room options, whatever the code.
    Script("201130 code 210030 " + Hex({0x4004}));
    EXPECT_TRUE(m_connection.QueryLeave());
    EXPECT_EQ(m_app.GetRoomOptions(), 0x4004u);
    Script("201130 code 10 " + Hex({4}));
    EXPECT_FALSE(m_connection.QueryLeave());
    EXPECT_EQ(m_app.GetRoomOptions(), 4u);
    Script("201130 code 10 0100");  // too short to hold the word
    EXPECT_FALSE(m_connection.QueryLeave());
    EXPECT_EQ(m_app.GetRoomOptions(), 4u);
}

TEST_F(ConnectionTest, ChatAndCallBodiesAndTheirRelay)
{
    SeatFromHall(m_app);
    ASSERT_TRUE(m_connection.CallPlayer(600));
    auto call = LastRecord<CallPlayerBody>(REQ_CALL_PLAYER);
    EXPECT_EQ(call.targetUserId, 600);
    EXPECT_EQ(call.targetChair, 0);
    // A user who is not at the table is still called; the chair then goes out as -1.
    ASSERT_TRUE(m_connection.CallPlayer(999));
    call = LastRecord<CallPlayerBody>(REQ_CALL_PLAYER);
    EXPECT_EQ(call.targetChair, -1);

    CString text;
    // Entering puts this connection at the table on the server, whose relay is awaited below.
    ASSERT_TRUE(m_connection.EnterGame(text));
    const std::string chat(70, 'c');
    ASSERT_TRUE(m_connection.SendChat(chat.c_str()));
    const auto body = LastRecord<ChatRequestBody>(REQ_CHAT);
    EXPECT_EQ(body.seat.userId, CTestGameApp::kUserId);
    EXPECT_EQ(body.seat.roomId, 3);
    EXPECT_EQ(body.seat.tableNo, 4);
    EXPECT_EQ(body.seat.chairNo, CTestGameApp::kChair);
    // Of the 70 characters 61 arrive: the text is cut to its field and still ends with a zero.
    EXPECT_EQ(std::string(body.text), chat.substr(0, 61));
    for (uint8_t byte : body.reserved110) EXPECT_EQ(byte, 0);

    // The server relays the chat to the table: it comes back to the notify thread.
    uint32_t id = 0;
    std::string data;
    ASSERT_TRUE(NextNotice(id, data));
    // The relayed line carries the request's own id and a body of the same size, whereas table
    // chat comes back under a notification id of its own.
    EXPECT_EQ(id, REQ_CHAT);
    EXPECT_EQ(data.size(), sizeof(ChatRequestBody));

    ASSERT_TRUE(m_connection.SendTableChat("桌聊"));
    ASSERT_TRUE(NextNotice(id, data));
    EXPECT_EQ(id, NTF_TABLE_CHAT);
    EXPECT_STREQ(data.c_str() + TABLE_CHAT_TEXT_OFFSET, "桌聊");


    ASSERT_TRUE(m_connection.SetTableOption(77));
    EXPECT_EQ(LastRecord<TableOptionBody>(REQ_SET_TABLE_OPTION).value, 77);
}

TEST_F(ConnectionTest, LatencyReportsAndResets)
{
    // Nothing timed yet: zeros.
    ASSERT_TRUE(m_connection.ReportLatency());
    auto report = LastRecord<LatencyReport>(REQ_REPORT_LATENCY);
    EXPECT_EQ(report.userId, CTestGameApp::kUserId);
    // With no request counted the average has no divisor, so the report has to give 0 instead of
    // dividing.
    EXPECT_EQ(report.averageMs, 0);
    EXPECT_EQ(report.longestMs, 0);

    Script("201140 delay 100");
    Script("201140 delay 300");
    // This report is sent for its side effect: it clears what the earlier requests added, so that
    // exactly the two delayed ones are counted.
    ASSERT_TRUE(m_connection.ReportLatency());
    EXPECT_EQ(m_connection.GetLatencyCount(), 0u);
    Request(REQ_GET_TABLE_STATE, nullptr, 0);
    Request(REQ_GET_TABLE_STATE, nullptr, 0);
    ASSERT_EQ(m_connection.GetLatencyCount(), 2u);
    // Read before the next report, which resets the counters.
    const uint32_t total = m_connection.GetLatencyTotal();
    const uint32_t longest = m_connection.GetLatencyLongest();
    ASSERT_TRUE(m_connection.ReportLatency());
    EXPECT_EQ(m_connection.GetLatencyCount(), 0u);
    EXPECT_EQ(m_connection.GetLatencyLongest(), 0u);
    report = LastRecord<LatencyReport>(REQ_REPORT_LATENCY);
    EXPECT_EQ(report.averageMs, static_cast<int32_t>(total / 2));
    EXPECT_EQ(report.longestMs, static_cast<int32_t>(longest));
    // The delays of 100 and 300 ms average 200, and the longest is 300; both bounds leave 10 ms
    // for timer steps. The upper bound below catches a value that was never reset or is in the
    // wrong unit.
    EXPECT_GE(report.averageMs, 190);
    EXPECT_GE(report.longestMs, 290);
    EXPECT_LT(report.longestMs, 2000);
}

// Requests that took longer than a minute are reported as one minute, the average as well as
// the longest; the average is taken before it is capped.
TEST_F(ConnectionTest, LatencyReportsAreCappedAtAMinute)
{
    struct Case {
        std::vector<uint32_t> samples;
        int32_t average;
        int32_t longest;
    };
    const Case cases[] = {
        {{70000, 90000}, 60000, 60000},
        {{100000, 10000}, 55000, 60000},
        {{60000}, 60000, 60000},
        {{59999, 1}, 30000, 59999},
    };
    for (const Case& c : cases) {
        m_connection.ReportLatency();  // empties what the test's own requests added
        for (const uint32_t sample : c.samples) m_connection.AddLatencySample(sample);
        ASSERT_TRUE(m_connection.ReportLatency());
        const auto report = LastRecord<LatencyReport>(REQ_REPORT_LATENCY);
        EXPECT_EQ(report.averageMs, c.average) << c.samples.front();
        EXPECT_EQ(report.longestMs, c.longest) << c.samples.front();
    }
}

TEST_F(ConnectionTest, TableStartRequests)
{
    // RandomTable sends nothing unless both flags are set, so the fixture's default seating would
    // not do here.
    SeatFromHall(m_app, ROOM_FLAG_RANDOM_SEATING | ROOM_FLAG_TABLE_CHANGE);
    CString text;
    Script("201161 code 10");
    EXPECT_TRUE(m_connection.StartGameChecked(text));
    EXPECT_EQ(m_app.m_idleStops, 1);
    Script("201161 code 210090 " + Hex({0, 0, 50, 100}));
    EXPECT_FALSE(m_connection.StartGameChecked(text));
    Script("201302 code 210091 " + Hex({0, 0, 900, 500}));
    EXPECT_FALSE(m_connection.RandomTable(text));
    // Each refusal reaches the user through a prompt of the application: -16 for code 210090 and
    // 16 for 210091, in the order of the calls.
    EXPECT_EQ(m_app.m_prompts, (std::vector<int>{-16, 16}));
    EXPECT_EQ(LastRecord<SeatAddressBody>(REQ_RANDOM_TABLE).seat.userId, CTestGameApp::kUserId);

    Script("201300 code 210092");
    EXPECT_FALSE(m_connection.ChangeTable(text));
    // Code 210092 is shown as a line in the chat, markup included, and not as a prompt.
    ASSERT_EQ(m_app.m_chatLines.size(), 1u);
    EXPECT_EQ(m_app.m_chatLines[0], " <z=vn系统通知> <c=255>您的换桌操作过于频繁，请稍等片刻!\r\n");
    Script("201300 code 10");
    EXPECT_TRUE(m_connection.ChangeTable(text));
}

// Without an application there is no seat: the start requests send nothing.
TEST_F(ConnectionTest, TableStartWithoutAnApplicationSendsNothing)
{
    SeatFromHall(m_app, ROOM_FLAG_RANDOM_SEATING | ROOM_FLAG_TABLE_CHANGE);
    Script("201161 code 10");
    m_connection.m_app = nullptr;
    CString text;
    EXPECT_FALSE(m_connection.StartGameChecked(text));
    EXPECT_FALSE(m_connection.RandomTable(text));
    m_connection.m_app = &m_app;
    EXPECT_FALSE(WasSent(REQ_START_GAME_CHECKED));
    EXPECT_FALSE(WasSent(REQ_RANDOM_TABLE));
    EXPECT_EQ(m_app.m_idleStops, 0);
}

TEST_F(ConnectionTest, RandomTableNeedsBothRoomFlags)
{
    SeatFromHall(m_app, ROOM_FLAG_RANDOM_SEATING);
    CString text;
    EXPECT_FALSE(m_connection.RandomTable(text));
    // The refusal is made on the client's side; the server has never seen the request.
    EXPECT_FALSE(WasSent(REQ_RANDOM_TABLE));
}

TEST_F(ConnectionTest, SafeBoxTransfers)
{
    SeatFromHall(m_app, ROOM_FLAG_SAFE_BOX, ROOM_OPTION_SILVER);
    CString text;
    uint32_t code = 0;
    int amount = 1000;
    // The data words are 500 and 200: 500 - 200 leaves 300 that may be moved. The text names that
    // sum and amount is changed to it.
    Script("200042 code 60092 " + Hex({500, 200}));
    EXPECT_FALSE(m_connection.SafeBoxDeposit(text, amount, code));
    EXPECT_EQ(code, RC_GIFT_KEEP_MINIMUM);
    EXPECT_STREQ(text, "很抱歉，由于您在初次进入游戏房间时获赠了银两,系统只允许你转出300两。(至少保留200两)");
    EXPECT_EQ(amount, 300);
    const auto deposit = LastRecord<SafeBoxTransferBody>(REQ_SAFEBOX_DEPOSIT);
    // The request still carried the 1000 first asked for; only the caller's variable was lowered
    // afterwards.
    EXPECT_EQ(deposit.amount, 1000);
    EXPECT_EQ(deposit.seatSilver, 1234);
    EXPECT_EQ(deposit.direction, SAFEBOX_DEPOSIT);
    EXPECT_EQ(deposit.protectionAnswer, 0);

    struct Case {
        std::string script;
        const char* text;
    };
    // The limit texts subtract what is used from the limit: 1000 - 300 leaves 700 for the day. The
    // monthly code holds two 64-bit numbers, low word first, so {100, 0, 0, 1} means 100 used of
    // 4294967296 and 4294967196 left. When both are equal the text for a used-up limit appears.
    // The last row's code has no text of its own and gets the general one.
    const Case withdrawals[] = {
        {"200041 code 10", "银子已经成功划入您指定的游戏。"},
        {"200041 code 1011", "保护密码计算结果错误。"},
        {"200041 code 60042", "系统禁止在【包王】里存放银子。"},
        {"200041 code 60086 " + Hex({300, 1000}), "系统限定每日划入【包王】不能超过1000两，\r\n今天您最多还可以划入700两。"},
        {"200041 code 60086 " + Hex({1000, 1000}), "系统限定每日划入【包王】不能超过1000两，\r\n今天您已经超限，到明天才能划银。"},
        {"200041 code 60095 " + Hex({100, 0, 0, 1}), "系统限定每月划入游戏总额不能超过4294967296两，\r\n本月您最多还可以划入4294967196两。"},
        {"200041 code 60095 " + Hex({5, 0, 5, 0}), "系统限定每月划入游戏不能超过5两，\r\n本月您已经超限，到下个月才能划银。"},
        {"200041 code 60018", "操作失败！"},
    };
    for (const Case& c : withdrawals) {
        Script(c.script);
        // The result is not looked at, since the text is set on success as well as on failure.
        m_connection.SafeBoxWithdraw(text, 10, 42);
        EXPECT_STREQ(text, c.text) << c.script;
    }
    const auto withdrawal = LastRecord<SafeBoxTransferBody>(REQ_SAFEBOX_WITHDRAW);
    EXPECT_EQ(withdrawal.protectionAnswer, 42);
    EXPECT_EQ(withdrawal.direction, SAFEBOX_WITHDRAW);

    uint8_t block[32] = {};
    Script("200040 code 10 " + Hex({1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_TRUE(m_connection.OpenSafeBox(text, block));
    // Eight words fill the 32 bytes, and byte 28 is the low byte of the last word, so the block
    // was copied to its end.
    EXPECT_EQ(block[28], 8);
    Script("200040 code 10 " + Hex({1}));  // too short for the block
    EXPECT_FALSE(m_connection.OpenSafeBox(text, block));
    Script("200043 code 60087");
    EXPECT_FALSE(m_connection.QuerySafeBox(text, block, code));
    EXPECT_EQ(code, RC_SERVER_BUSY);
    EXPECT_STREQ(text, "服务器繁忙！");
}

TEST_F(ConnectionTest, SafeBoxNeedsASilverRoomThatAllowsIt)
{
    SeatFromHall(m_app, ROOM_FLAG_SAFE_BOX);
    CString text;
    uint32_t code = 0;
    int amount = 5;
    // The safe box flag alone is not enough: ROOM_OPTION_SILVER is missing from the seating, so
    // both calls stop before sending.
    EXPECT_FALSE(m_connection.SafeBoxDeposit(text, amount, code));
    EXPECT_FALSE(m_connection.SafeBoxWithdraw(text, 5, 0));
    EXPECT_FALSE(WasSent(REQ_SAFEBOX_DEPOSIT));
    EXPECT_FALSE(WasSent(REQ_SAFEBOX_WITHDRAW));
}

TEST_F(ConnectionTest, SubsidyRewardAndLottery)
{
    SeatFromHall(m_app);
    CString text;
    int value = -1;
    Script("214000 code 10 " + Hex({88}));
    EXPECT_TRUE(m_connection.ClaimSubsidy(text, 3, 1, value));
    EXPECT_EQ(value, 88);
    const std::string claim = LastBody(REQ_CLAIM_SUBSIDY);
    ASSERT_EQ(claim.size(), static_cast<size_t>(SUBSIDY_CLAIM_SIZE));
    EXPECT_STREQ(claim.c_str() + 16, "hall-me");
    EXPECT_EQ(claim.substr(60), std::string(SUBSIDY_CLAIM_SIZE - 60, '\0'));  // no machine id in the plain form
    Script("214001 code 10");
    EXPECT_TRUE(m_connection.ClaimSubsidyEx(text, 3, 0, value));
    EXPECT_EQ(value, 0);
    EXPECT_EQ(LastBody(REQ_CLAIM_SUBSIDY_EX).size(), static_cast<size_t>(SUBSIDY_CLAIM_EX_SIZE));
    value = 5;
    EXPECT_FALSE(m_connection.ClaimSubsidy(text, 3, 2, value));  // the flag is 0 or 1
    EXPECT_EQ(value, 0);  // the out value is set even when nothing is sent
    EXPECT_EQ(LastBody(REQ_CLAIM_SUBSIDY)[56], 1);  // still the first claim's flag: nothing was sent

    uint8_t config[SUBSIDY_CONFIG_REPLY_SIZE] = {};
    Script("214010 code 10 " + std::string(2 * SUBSIDY_CONFIG_REPLY_SIZE, 'a'));
    EXPECT_TRUE(m_connection.GetSubsidyConfig(text, 5, config));
    EXPECT_EQ(config[123], 0xAA);

    Script("201303 code 211425 " + Hex({50000}));
    EXPECT_FALSE(m_connection.ClaimSilverReward(text, 10));
    EXPECT_STREQ(text, "高于房间最高银子限制【50000两】。");
    Script("201303 code 60101");
    EXPECT_FALSE(m_connection.ClaimSilverReward(text, 10));
    EXPECT_STREQ(text, "帐户已被禁用，请与管理员联系。");
    EXPECT_FALSE(m_connection.ClaimSilverReward(text, -1));

    EXPECT_TRUE(m_connection.DrawLottery());
    const auto lottery = LastRecord<LotteryRequestBody>(REQ_LOTTERY_DRAW);
    EXPECT_STREQ(lottery.userName, "hall-me");
    EXPECT_TRUE(m_connection.ReportLottery());
    const auto report = LastRecord<LotteryRequestBody>(REQ_LOTTERY_REPORT);
    EXPECT_EQ(report.seat.userId, CTestGameApp::kUserId);
    EXPECT_STREQ(report.userName, "hall-me");
    // Both answer 1 whether or not the request could be sent.
    m_connection.Disconnect();
    EXPECT_TRUE(m_connection.DrawLottery());
    EXPECT_TRUE(m_connection.ReportLottery());
}

TEST(ConnectionSettings, NoCipherWithoutTheKeyOfTheSettings)
{
    CTestGameApp app;
    CTestConnection connection(&app);
    // No key has been written for this application, and a connection without any application fails
    // in the same way instead of using the null pointer.
    EXPECT_FALSE(connection.InitCipher());
    CTestConnection orphan(nullptr);
    EXPECT_FALSE(orphan.InitCipher());
    // A connection of its own reaches the process's application object.
    CGameConnection plain;
    EXPECT_EQ(plain.GetApp(), &app);
}

TEST(ConnectionSettings, ProxyValues)
{
    const std::string ini = ScratchIniPath("proxy");
    CGameConnection connection;
    // The scratch file has no values yet, so these are the defaults. Type is not written further
    // down either and therefore stays 3.
    connection.LoadProxySettings(ini.c_str());
    EXPECT_EQ(connection.GetProxyConfig().need, 0);
    EXPECT_EQ(connection.GetProxyConfig().port, 1080);
    EXPECT_EQ(connection.GetProxyConfig().type, 3);

    WritePrivateProfileStringA("PROXY", "Need", "1", ini.c_str());
    WritePrivateProfileStringA("PROXY", "Host", "127.0.0.1", ini.c_str());
    WritePrivateProfileStringA("PROXY", "Port", "1", ini.c_str());
    connection.LoadProxySettings(ini.c_str());
    EXPECT_EQ(connection.GetProxyConfig().need, 1);
    EXPECT_EQ(connection.GetProxyConfig().type, 3);
    EXPECT_STREQ(connection.GetProxyHost(), "127.0.0.1");

    // This test runs without the fixture and has to bring up Winsock and the window class itself.
    WSADATA winsock;
    WSAStartup(MAKEWORD(2, 2), &winsock);
    PvkRegisterSocketWindowClass();
    // Nothing listens on port 1: a direct connection fails and leaves the flag alone ...
    CGameConnection direct;
    // The 7 is a marker: a direct connection must not write the flag at all, not even to 0.
    int proxyFailed = 7;
    EXPECT_FALSE(direct.ConnectServer("", "127.0.0.1", 1, proxyFailed));
    EXPECT_EQ(proxyFailed, 7);
    // ... and a connection through a proxy there fails and says so.
    proxyFailed = 0;
    // The proxy is the unreachable end here, so the attempt ends before the server address plays a
    // part, and the flag tells the caller which side failed.
    EXPECT_FALSE(connection.ConnectServer("", "127.0.0.1", 21398, proxyFailed));
    EXPECT_EQ(proxyFailed, 1);
    connection.Disconnect();
    WSACleanup();
    DeleteFileA(ini.c_str());
}

TEST_F(ConnectionTest, TableStateAndStart)
{
    SeatFromHall(m_app);
    Script("201140 code 10 " + Hex({0x04030201}));
    EXPECT_TRUE(m_connection.GetTableState());
    EXPECT_EQ(m_app.m_state[0], 1);
    EXPECT_EQ(m_app.m_state[3], 4);
    // One word was sent, so exactly four bytes are written and index 4 keeps its marker.
    EXPECT_EQ(m_app.m_state[4], CTestGameApp::kUnwritten);
    Script("201140 code 10");
    EXPECT_FALSE(m_connection.GetTableState());
    // Data that comes with an error code is not applied: index 0 still holds the 1 of the first
    // reply, not 9.
    Script("201140 code 1000 " + Hex({9}));
    EXPECT_FALSE(m_connection.GetTableState());
    EXPECT_EQ(m_app.m_state[0], 1);

    CString text;
    EXPECT_TRUE(m_connection.StartGame(text));
    const auto start = LastRecord<SeatAddressBody>(REQ_START_GAME);
    EXPECT_EQ(start.seat.userId, CTestGameApp::kUserId);
    EXPECT_EQ(start.seat.chairNo, CTestGameApp::kChair);
    for (uint8_t byte : start.reserved16) EXPECT_EQ(byte, 0);
}

TEST_F(ConnectionTest, ThroughASocksProxy)
{
    // The fixture has already connected directly, so that connection is dropped before the same
    // object connects again through the relay.
    m_connection.Disconnect();
    CSocks5Relay proxy;
    ASSERT_GT(proxy.GetPort(), 0);
    const std::string ini = ScratchIniPath("socks");
    WritePrivateProfileStringA("PROXY", "Need", "1", ini.c_str());
    WritePrivateProfileStringA("PROXY", "Host", "127.0.0.1", ini.c_str());
    WritePrivateProfileStringA("PROXY", "Port", std::to_string(proxy.GetPort()).c_str(), ini.c_str());
    m_connection.LoadProxySettings(ini.c_str());
    int proxyFailed = 0;
    ASSERT_TRUE(m_connection.ConnectServer("", "127.0.0.1", m_server.GetPort(), proxyFailed));
    EXPECT_EQ(proxyFailed, 0);
    // The relay was asked for the server's port, which proves that the connection did not go round
    // it.
    EXPECT_EQ(proxy.GetTargetPort(), m_server.GetPort());
    // The greeting and the frames go through the tunnel.
    CString text;
    int major = 0;
    int minor = 0;
    EXPECT_TRUE(m_connection.CheckVersion(text, major, minor));
    m_connection.Disconnect();
    // TearDown calls Disconnect once more, so a repeated call on a connection without a socket has
    // to be harmless.
    EXPECT_EQ(m_connection.GetSocket(), INVALID_SOCKET);
    DeleteFileA(ini.c_str());
}

TEST_F(ConnectionTest, AFailedSendLeavesADefinedCode)
{
    m_connection.m_timeoutSeconds = 1;
    Script("201140 close");
    EXPECT_EQ(Request(REQ_GET_TABLE_STATE, nullptr, 0), RC_TIMEOUT);
    // The peer is gone: sooner or later a send fails, and its code is never the caller's old one.
    CString text;
    uint32_t code = 0;
    BOOL sent = TRUE;
    // TCP may accept data for a while after the peer has closed, until its reset arrives. The loop
    // therefore tries up to 50 times with 20 ms between, about a second in all, and stops at the
    // first failure.
    for (int i = 0; i < 50 && sent; ++i) {
        // Set anew in each round, so the code checked after the loop can only come from the failed
        // call itself.
        code = 12345;
        uint8_t* reply = nullptr;
        int length = 0;
        sent = m_connection.SendRequest(text, REQ_START_GAME, length, nullptr, code, reply, 0);
        if (sent) Sleep(20);
    }
    ASSERT_FALSE(sent);
    EXPECT_NE(code, 12345u);
    // Which of the two comes depends on whether the send fails first or the connection has already
    // been marked as lost; each has its own text.
    EXPECT_TRUE(code == RC_REQUEST_FAILED || code == RC_DISCONNECTED) << code;
    EXPECT_TRUE(text == "请求发送失败。" || text == "与服务器连接断开。") << text.GetString();
}

TEST_F(ConnectionTest, MalformedUserListsStayWithinTheirBytes)
{
    SeatFromHall(m_app);
    CString text;
    // The list claims nine records and carries one: only that one is read.
    WireUserRecord wire = {};
    // The chair stays 0 from the initialiser, which is why user 800 is expected on seat 0.
    wire.userId = 800;
    std::string hex = Hex({0, 0, 9});
    // Three words have filled 12 bytes, the third being the count of 9; zeros pad the header up to
    // the offset where the records begin.
    hex += std::string(2 * (USER_LIST_RECORDS_OFFSET - 12), '0');
    CString record;
    PvkBytesToHex(&wire, sizeof wire, record);
    hex += record.GetString();
    Script("200110 code 200510 " + hex);
    ASSERT_TRUE(m_connection.EnterGame(text));
    EXPECT_EQ(m_app.GetSeatUserId(0), 800);
    EXPECT_EQ(m_app.GetSeatUserId(CTestGameApp::kChair), CTestGameApp::kUserId);
    EXPECT_EQ(m_app.m_state[0], CTestGameApp::kUnwritten);

    // The server's own list cut inside its first record: no record is read.
    Script("200110 short 100");
    // Entering still succeeds, and the seats keep what the list before had set.
    ASSERT_TRUE(m_connection.EnterGame(text));
    EXPECT_EQ(m_app.GetSeatUserId(0), 800);
    EXPECT_EQ(m_app.GetSeatUserId(CTestGameApp::kChair), CTestGameApp::kUserId);
}

TEST_F(ConnectionTest, EveryWrapperSendsItsBodySizeAndMachineId)
{
    // Random tables and the safe box send nothing without these flags and the silver option, and
    // LastBody would then find no body for them.
    SeatFromHall(m_app, ROOM_FLAG_RANDOM_SEATING | ROOM_FLAG_TABLE_CHANGE | ROOM_FLAG_SAFE_BOX, ROOM_OPTION_SILVER);
    char machineId[MACHINE_ID_SIZE];
    GetMachineId(machineId);
    CString text;
    int value = 0;
    int amount = 5;
    uint32_t code = 0;
    uint8_t block[SUBSIDY_CONFIG_REPLY_SIZE];
    // One row per wrapper, with the body size the server has to receive and the place of the
    // machine id in it. The calls are made in table order and their results are ignored, as only
    // the bytes sent matter here.
    struct Case {
        uint32_t id;
        size_t size;
        int machineIdOffset;  // -1: none
        std::function<void()> call;
    };
    CGameConnection& c = m_connection;
    const Case cases[] = {
        {REQ_CHECK_VERSION, 0, -1, [&] { int a = 0, b = 0; c.CheckVersion(text, a, b); }},
        {REQ_ENTER_GAME, ENTER_GAME_PART_SIZE, 24, [&] { c.EnterGame(text); }},
        {REQ_QUERY_LEAVE, 32, -1, [&] { c.QueryLeave(); }},
        {REQ_LEAVE_TABLE, 96, 32, [&] { c.LeaveTable(CTestGameApp::kUserId, CTestGameApp::kChair); }},
        {REQ_LEAVE_GAME, 96, 32, [&] { c.LeaveGame(text, CTestGameApp::kUserId, CTestGameApp::kChair); }},
        {REQ_GET_TABLE_STATE, 32, -1, [&] { c.GetTableState(); }},
        {REQ_START_GAME, 32, -1, [&] { c.StartGame(text); }},
        {REQ_START_GAME_CHECKED, 32, -1, [&] { c.StartGameChecked(text); }},
        {REQ_SET_TABLE_OPTION, 36, -1, [&] { c.SetTableOption(1); }},
        {REQ_CALL_PLAYER, 40, -1, [&] { c.CallPlayer(600); }},
        {REQ_CHAT, 128, 16, [&] { c.SendChat("a"); }},
        {REQ_TABLE_CHAT, 128, 16, [&] { c.SendTableChat("a"); }},
        {REQ_REPORT_LATENCY, 16, -1, [&] { c.ReportLatency(); }},
        {REQ_CHANGE_TABLE, 32, -1, [&] { c.ChangeTable(text); }},
        {REQ_RANDOM_TABLE, 32, -1, [&] { c.RandomTable(text); }},
        {REQ_CLAIM_SILVER_REWARD, 192, 28, [&] { c.ClaimSilverReward(text, 1); }},
        {REQ_CLAIM_SUBSIDY, 104, -1, [&] { c.ClaimSubsidy(text, 1, 0, value); }},
        {REQ_CLAIM_SUBSIDY_EX, 136, 72, [&] { c.ClaimSubsidyEx(text, 1, 0, value); }},
        {REQ_GET_SUBSIDY_CONFIG, 320, -1, [&] { c.GetSubsidyConfig(text, 1, block); }},
        {REQ_LOTTERY_DRAW, 428, 60, [&] { c.DrawLottery(); }},
        {REQ_LOTTERY_REPORT, 428, 60, [&] { c.ReportLottery(); }},
        {REQ_SAFEBOX_OPEN, 76, 12, [&] { c.OpenSafeBox(text, block); }},
        {REQ_SAFEBOX_QUERY, 76, 12, [&] { c.QuerySafeBox(text, block, code); }},
        {REQ_SAFEBOX_WITHDRAW, 112, 48, [&] { c.SafeBoxWithdraw(text, 1, 0); }},
        {REQ_SAFEBOX_DEPOSIT, 112, 48, [&] { c.SafeBoxDeposit(text, amount, code); }},
    };
    for (const Case& test : cases) {
        test.call();
        const std::string body = LastBody(test.id);
        EXPECT_EQ(body.size(), test.size) << test.id;
        // The size is checked first, so that a body that came out too short is reported above and
        // not read past its end.
        if (test.machineIdOffset >= 0 && body.size() >= test.machineIdOffset + sizeof machineId) {
            EXPECT_STREQ(body.c_str() + test.machineIdOffset, machineId) << test.id;
        }
        // Bodies that begin with the own seat address.
        if (test.size == 32 || test.size == 36 || test.size == 40 || test.size == 128 || test.size == 104) {
            SeatAddress seat = {};
            std::memcpy(&seat, body.data(), sizeof seat);
            EXPECT_EQ(seat.userId, CTestGameApp::kUserId) << test.id;
            EXPECT_EQ(seat.roomId, 3) << test.id;
            EXPECT_EQ(seat.tableNo, 4) << test.id;
            EXPECT_EQ(seat.chairNo, CTestGameApp::kChair) << test.id;
        }
    }
}
