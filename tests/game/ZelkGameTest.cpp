// The game's connection against the test server process: one player at a table with two bots
// plays whole games through the real socket path.
#include "game/ZelkConnection.h"
#include "tests/TestKey.h"
#include "tests/SocketData.h"
#include "tests/TestPlayer.h"
#include "tests/game/TestZelkApp.h"
#include "tools/server/TestGameServer.h"
#include "tools/server/ServerProcess.h"

#include "rules/protocol/GameNotices.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

namespace {

// Ties the connection under test to the test's own app object through the GetApp override. The
// pointer is not owned, so the app has to outlive the connection.
class CLiveConnection : public CZelkConnection {
public:
    explicit CLiveConnection(CGameApp* app) : m_app(app) {}
    CGameApp* GetApp() override { return m_app; }
    CGameApp* m_app;
};

class ZelkGameTest : public ::testing::Test {
protected:
    // The app is built for this chair and PlayOneGame compares turns with it, which leaves chairs
    // 1 and 2 to the bots.
    static constexpr int kChair = 0;

    void SetUp() override
    {
        WSADATA winsock;
        ASSERT_EQ(WSAStartup(MAKEWORD(2, 2), &winsock), 0);
        PvkRegisterSocketWindowClass();
        // Both keys must be in the ini before LoadKeys reads them, and InitCipher comes only after
        // the keys are loaded. A failed ASSERT here keeps the test body from running, while
        // TearDown still runs.
        ASSERT_TRUE(WritePrivateProfileStringA(KEY_SETTINGS_SECTION, KEY_MESSAGE, kTestMessageKeyHex, m_app.GetGameIniPath()));
        ASSERT_TRUE(WritePrivateProfileStringA(KEY_SETTINGS_SECTION, KEY_HALL, kTestHallKeyHex, m_app.GetGameIniPath()));
        CString error;
        ASSERT_TRUE(m_app.LoadKeys(error)) << error.GetString();
        ASSERT_TRUE(m_connection.InitCipher());
        // All tests of the run share one thread and its message queue, so notices left by an
        // earlier test are thrown away before this connection starts posting here.
        Drain();
        m_connection.SetNotifyThreadId(GetCurrentThreadId());
    }
    void TearDown() override
    {
        // Disconnecting first means the drain also takes notices posted up to the end of the
        // connection. Winsock is released last because the sockets need it.
        m_connection.Disconnect();
        Drain();
        WSACleanup();
    }

    void Connect(const std::string& arguments)
    {
        // The server gets the same message key that SetUp wrote for the client. It has to be
        // started first, because GetPort is read from it on connecting.
        ASSERT_TRUE(m_server.Start(kTestMessageKeyHex, "--test-hooks " + arguments));
        int proxyFailed = 0;
        ASSERT_TRUE(m_connection.ConnectServer("", "127.0.0.1", m_server.GetPort(), proxyFailed));
    }

    // Enters the own chair and takes the user list of the reply.
    void Enter()
    {
        EnterGameRecord record = {};
        record.userId = CTestZelkApp::kUserId;
        record.roomId = CTestZelkApp::kRoomId;
        record.tableNo = CTestZelkApp::kTableNo;
        record.chairNo = kChair;
        CString text;
        // length works in both directions: it goes in as the number of bytes to send and comes
        // back as the size of the reply, which ApplyUserList then uses.
        int length = ENTER_GAME_PART_SIZE;
        uint32_t code = 0;
        uint8_t* reply = nullptr;
        ASSERT_TRUE(m_connection.SendRequest(text, REQ_ENTER_GAME, length, &record, code, reply, 1));
        ASSERT_EQ(code, RC_ENTERED_USER_LIST);
        m_app.ApplyUserList(reply, length);
        // The reply buffer belongs to the caller once SendRequest has returned, so each caller in
        // these tests deletes it.
        delete[] reply;
    }

    // The next notice posted to this thread, without waiting.
    bool NextNotice(uint32_t& id, std::string& data)
    {
        return TakeSocketData(id, data, 0);
    }
    void Drain()
    {
        uint32_t id;
        std::string data;
        while (NextNotice(id, data)) {
        }
    }

    template <typename T>
    static T As(const std::string& data)
    {
        // A size mismatch is reported but the copy goes on with the smaller of the two sizes: a
        // short notice leaves the remaining fields zero, and a long one cannot overrun value.
        // EXPECT is needed because ASSERT cannot be used in a function that returns a value. T
        // must be trivially copyable.
        T value = {};
        EXPECT_EQ(data.size(), sizeof value);
        std::memcpy(&value, data.data(), std::min(data.size(), sizeof value));
        return value;
    }

    // Plays until the game ends: the own turns by the test player, through the wrappers.
    void PlayOneGame()
    {
        CGameState& state = m_app.m_state;
        bool ended = false;
        // Says whether asking the server for the table state is worthwhile. A notice, an own move
        // or a 2 ms pause sets it, and each query clears it, so the loop neither floods the server
        // nor depends on a notice for every change.
        bool poll = true;
        const DWORD start = GetTickCount();
        // The unsigned difference stays right when the tick counter wraps: from 0xFFFFFF00 to
        // 0x100 it gives 0x200, which is 512 ms. After 60 seconds the loop gives up and the last
        // ASSERT fails.
        while (!ended && GetTickCount() - start < 60000) {
            uint32_t id;
            std::string data;
            // All queued notices are taken before a move is chosen, so a start or an end is
            // already in the state by then.
            while (NextNotice(id, data)) {
                poll = true;
                if (id == NTF_GAME_START) {
                    state.LoadStart(As<GameStartRecord>(data));
                    ++m_starts;
                } else if (id == NTF_GAME_END) {
                    m_result = As<GameResultRecord>(data);
                    state.OnGameEnd();
                    ended = true;
                } else if (id == NTF_CARDS_THROWN) {
                    const auto notice = As<ThrowNotice>(data);
                    EXPECT_NE(notice.Chair, kChair) << "the own throw is not echoed";
                    ++m_othersThrows;
                } else if (id == NTF_PASSED) {
                    EXPECT_NE(As<PassNotice>(data).Chair, kChair) << "the own pass is not echoed";
                } else if (id == REQ_START_GAME) {
                    // Another seat's start request arrives as a notice under the request's own id.
                    EXPECT_NE(As<SeatAddressBody>(data).seat.chairNo, kChair);
                }
            }
            if (ended || !state.IsPlaying() || !poll) {
                Sleep(2);
                poll = true;
                continue;
            }
            poll = false;
            // GetGameInfo refreshes the app's state, and info refers to the record in it, so the
            // query must come first.
            ASSERT_TRUE(m_connection.GetGameInfo());
            const GameInfoRecord& info = state.GetRecord();
            // Leaves poll false when it is not the own turn, so the next pass pauses unless a
            // notice has come in.
            if (info.Status == 0 || info.CurrentChair != kChair) continue;
            CardId cards[HAND_SLOTS];
            switch (ChooseTestMove(info, cards, HAND_SLOTS)) {
            case TestMove::kThrow: {
                CardId correction[HAND_SLOTS];
                ThrowReply reply = {};
                ASSERT_TRUE(m_connection.SendThrow(cards, correction, reply, CT_SINGLE));
                EXPECT_TRUE(reply.NextChair >= 0 && reply.NextChair < 3);
                ++m_ownThrows;
                break;
            }
            case TestMove::kPass: {
                int next = -1, newRound = 0;
                ASSERT_TRUE(m_connection.SendPass(next, newRound));
                EXPECT_TRUE(next >= 0 && next < 3);
                ++m_ownPasses;
                break;
            }
            case TestMove::kGiveUp:
                ASSERT_TRUE(m_connection.SendGiveUpJokers());
                break;
            }
            // No notice reports the own move, so the state is asked for again at once.
            poll = true;
        }
        ASSERT_TRUE(ended) << "the game did not end";
    }

    // Members are destroyed in reverse order: the connection goes before the app it points to, and
    // the server process goes last. The counters add up over the games of one test and start at
    // zero in the next, since each test gets a new fixture.
    CServerProcess m_server;
    CTestZelkApp m_app{kChair};
    CLiveConnection m_connection{&m_app};
    int m_starts = 0;
    int m_ownThrows = 0;
    int m_ownPasses = 0;
    int m_othersThrows = 0;
    GameResultRecord m_result = {};
};

}  // namespace

TEST_F(ZelkGameTest, OnePlayerPlaysWholeGamesAgainstTwoBots)
{
    Connect("--bots 2 --seed 11 --bot-delay 5");
    Enter();
    // The bots sit in the other chairs and are in the user list.
    EXPECT_EQ(m_app.GetSeatUserId(1), BOT_USER_BASE + CTestZelkApp::kTableNo * 10 + 1);
    // A bot's user id is the base plus ten times the table number plus its chair, so at a table 3
    // the bots would be base + 31 and base + 32.
    EXPECT_EQ(m_app.GetSeatUserId(2), BOT_USER_BASE + CTestZelkApp::kTableNo * 10 + 2);
    const DWORD start = GetTickCount();
    // The second game runs on the same connection and app, so it also shows that the first one
    // left both fit for a new start.
    for (int game = 1; game <= 2; ++game) {
        SCOPED_TRACE(game);
        SeatAddressBody body = {{CTestZelkApp::kUserId, CTestZelkApp::kRoomId, CTestZelkApp::kTableNo, kChair}, {}};
        CString text;
        ASSERT_TRUE(m_connection.SendStart(text, body));
        PlayOneGame();
        // An ASSERT in PlayOneGame leaves only that method, so the failure has to be checked here
        // to stop the test.
        if (HasFatalFailure()) return;
        EXPECT_EQ(m_starts, game);
        EXPECT_TRUE(m_result.EndFlags & GE_OVER);
        // Silver only moves between the three players, for example +20, -10 and -10.
        EXPECT_EQ(m_result.SilverChanges[0] + m_result.SilverChanges[1] + m_result.SilverChanges[2], 0);
        EXPECT_FALSE(m_app.m_state.IsPlaying());
    }
    std::printf("2 games against two bots in %lu ms: %d own throws, %d own passes, %d throws of the bots\n",
                GetTickCount() - start, m_ownThrows, m_ownPasses, m_othersThrows);
    EXPECT_GT(m_ownThrows, 0);
    EXPECT_GT(m_othersThrows, 0);
}

TEST_F(ZelkGameTest, SendOnlyRequestsArriveAtTheServerAsBuilt)
{
    Connect("");
    Enter();
    // Each case names a wrapper, the request id it should use and the exact size of the body that
    // should reach the server.
    struct Case {
        const char* name;
        std::function<BOOL()> send;
        uint32_t id;
        size_t size;
    } cases[] = {
        {"look permission", [&] { return m_connection.SendLookPermission(8100, TRUE); }, REQ_LOOK_PERMISSION, 40},
        {"exit request", [&] { return m_connection.SendExitRequest("有事先走"); }, REQ_EXIT_REQUEST, 80},
        {"exit answer", [&] { return m_connection.SendExitAnswer(7001, FALSE); }, REQ_EXIT_ANSWER, 40},
        {"give up", [&] { return m_connection.SendGiveUpJokers(); }, REQ_GIVE_UP_JOKERS, 20},
        {"throw for", [&] { return m_connection.SendThrowFor(2); }, REQ_THROW_CARDS, 104},
        {"pass for", [&] { return m_connection.SendPassFor(1); }, REQ_PASS, 96},
        {"phone link", [&] { return m_connection.AskPhoneLink(); }, REQ_PHONE_LINK, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.send());
        CString text;
        uint32_t id = c.id;
        int length = sizeof id;
        uint32_t code = 0;
        uint8_t* reply = nullptr;
        // These requests have no reply to check, so the server is asked for the last body it
        // received under the id. The question follows on the same connection, behind the request
        // itself.
        ASSERT_TRUE(m_connection.SendRequest(text, REQ_TEST_LAST_BODY, length, &id, code, reply, 1));
        ASSERT_EQ(code, RC_OK);
        EXPECT_EQ(size_t(length), c.size);
        TableSeat seat = {};
        // The start of each body is read as the seat. The zeroed seat and the capped copy keep a
        // body shorter than a seat from being read past its end.
        std::memcpy(&seat, reply, std::min<size_t>(length, sizeof seat));
        delete[] reply;
        EXPECT_EQ(seat.RoomId, CTestZelkApp::kRoomId);
        EXPECT_EQ(seat.TableNumber, CTestZelkApp::kTableNo);
    }
}

namespace {

std::string HexOf(const void* data, size_t size)
{
    std::string hex;
    char digits[3];
    for (size_t i = 0; i < size; ++i) {
        // Writes two digits per byte in memory order, so the bytes 0x1e and 0x00 become "1e00".
        // The buffer holds the two digits and the terminator.
        std::snprintf(digits, sizeof digits, "%02x", static_cast<const uint8_t*>(data)[i]);
        hex += digits;
    }
    return hex;
}

}  // namespace

TEST_F(ZelkGameTest, RepliesThroughTheSocketAreReadAsFarAsTheyHold)
{
    Connect("");
    Enter();
    // Hands the server a line that sets its answer to a later request. The length counts the
    // terminating zero, and the reply is freed before the code is checked so that a failure does
    // not leak it.
    auto script = [&](const std::string& line) {
        CString text;
        int length = static_cast<int>(line.size() + 1);
        uint32_t code = 0;
        uint8_t* reply = nullptr;
        ASSERT_TRUE(m_connection.SendRequest(text, REQ_TEST_SCRIPT, length, line.c_str(), code, reply, 1));
        delete[] reply;
        ASSERT_EQ(code, RC_OK) << line;
    };
    CardId cards[HAND_SLOTS];
    std::fill(cards, cards + HAND_SLOTS, NO_CARD);
    cards[5] = 17;
    CardId correction[HAND_SLOTS];
    // Filled with NO_CARD so that the cards taken from the reply stand out from untouched slots.
    std::fill(correction, correction + HAND_SLOTS, NO_CARD);
    ThrowReply reply = {};

    ThrowCorrection corrected = {};
    corrected.CardCount = 2;
    corrected.Cards[0] = 30;
    corrected.Cards[1] = 31;
    // The first number is the request being answered: 221080 for SendThrow, 223000 for SendPass
    // and 201140 for GetGameInfo. Only the head and 8 bytes of cards are sent, so SendThrow has to
    // take the two cards from a partial record, even though it returns false.
    script("221080 code 221100 " + HexOf(&corrected, CORRECTION_HEAD_SIZE + 8));
    EXPECT_FALSE(m_connection.SendThrow(cards, correction, reply, CT_SINGLE));
    EXPECT_EQ(correction[0], 30);
    EXPECT_EQ(correction[1], 31);
    EXPECT_EQ(correction[2], NO_CARD);

    const ThrowReply accepted = {2, 1, 4, {}};
    script("221080 code 10 " + HexOf(&accepted, sizeof accepted));
    ASSERT_TRUE(m_connection.SendThrow(cards, correction, reply, CT_SINGLE));
    EXPECT_EQ(reply.NextChair, 2);
    EXPECT_EQ(reply.Rewards, 4);
    // The same code with only the first 8 bytes of the record must fail, so the code alone does
    // not make a throw accepted.
    script("221080 code 10 " + HexOf(&accepted, 8));
    EXPECT_FALSE(m_connection.SendThrow(cards, correction, reply, CT_SINGLE));
    script("221080 text 不行");
    EXPECT_FALSE(m_connection.SendThrow(cards, correction, reply, CT_SINGLE));

    int next = -1, newRound = 0;
    script("223000 short 4");
    EXPECT_FALSE(m_connection.SendPass(next, newRound));
    // A short reply must leave the caller's value as it was.
    EXPECT_EQ(next, -1);
    script("201140 short 623");
    EXPECT_FALSE(m_connection.GetGameInfo());
    // The script served a single reply, so this second call gets the server's real answer.
    EXPECT_TRUE(m_connection.GetGameInfo()) << "the server's whole table state";
}
