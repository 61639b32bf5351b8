// The frame's decisions without a window: socket data of old connections, disconnection
// notices, hall records and the close sequence.
#include <gtest/gtest.h>

#include "RecordingFrame.h"
#include "TestSettings.h"
#include "framework/GameConnection.h"
#include "framework/GameHallLink.h"
#include "framework/GameNotifyHandler.h"
#include "net/PvkSocketWindow.h"

namespace {

// Answers from its fields and logs the leave requests in call order, so a test can compare the
// whole sequence without a socket.
class RecordingConnection : public CGameConnection {
public:
    std::vector<std::string> requests;
    BOOL gameInProgress = FALSE;
    BOOL refuseLeave = FALSE;
    // The frame compares this number with the objectId of incoming socket data: 17 is the current
    // connection, and the tests use 16 for an older one.
    uint32_t objectId = 17;
    uint32_t GetObjectId() const override { return objectId; }
    BOOL QueryLeave() override
    {
        requests.push_back("QueryLeave");
        return gameInProgress;
    }
    // TRUE means the server refused and the player stays. The text is the only other result; the
    // close test expects a box with this text and a countdown of 5.
    BOOL LeaveGame(CString& text, int, int) override
    {
        requests.push_back("LeaveGame");
        if (refuseLeave) text = "请等待5秒";
        return refuseLeave;
    }
    BOOL LeaveTable(int userId, int chair) override
    {
        requests.push_back("LeaveTable " + std::to_string(userId) + " " + std::to_string(chair));
        return TRUE;
    }
};

class CountingHandler : public CGameNotifyHandler {
public:
    std::vector<uint32_t> ids;
    bool Dispatch(uint32_t id, const uint8_t*, int) override
    {
        ids.push_back(id);
        return true;
    }
};

class CFrameApp : public CRecordingApp {
public:
    RecordingConnection connection;
    CountingHandler handler;
    explicit CFrameApp(int lookerOn = 0) : CRecordingApp(kChair, lookerOn)
    {
        WritePrivateProfileStringA(KEY_SETTINGS_SECTION, KEY_MESSAGE, kTestMessageKeyHex, GetGameIniPath());
        WritePrivateProfileStringA(KEY_SETTINGS_SECTION, KEY_HALL, kTestHallKeyHex, GetGameIniPath());
        CString error;
        LoadKeys(error);
    }
    CGameConnection* GetConnection() override { return &connection; }
    CGameNotifyHandler* GetNotifyHandler() override { return &handler; }
    // The start data the hall would send, enciphered: padded to whole blocks, or with its own
    // length (the cipher text cut there).
    std::vector<uint8_t> StartRecord(int silver, bool ownLength = false)
    {
        std::vector<char> bytes;
        RoomInfo room = {};
        TableInfo table = {};
        table.playerCount = 1;
        AppendBytes(bytes, room);
        AppendBytes(bytes, table);
        UserRecord me = MakeUser(GetUserId(), GetChairNo(), "me");
        me.silver = silver;
        AppendBytes(bytes, me);
        bytes.resize(bytes.size() + LEVEL_NAME_BLOCK_SIZE);
        if (!ownLength) bytes.resize(HallWholeBlocks(static_cast<uint32_t>(bytes.size())));
        GameKey key;
        ParseHexKey(kTestHallKeyHex, key.bytes, GAME_KEY_SIZE);
        std::vector<uint8_t> out(HallCipherOutputSize(static_cast<uint32_t>(bytes.size())));
        EncryptHallData(key, static_cast<uint32_t>(bytes.size()), bytes.data(), out.data());
        out.resize(bytes.size());
        return out;
    }
};

// Feeds one message straight into the frame, as if the communication thread had forwarded it. The
// heap objects are handed over: nothing here frees them or uses them afterwards.
void Deliver(CGameFrameWnd& frame, uint32_t objectId, uint32_t id)
{
    auto* context = new MessageContext{};
    context->objectId = objectId;
    auto* record = new RequestRecord{};
    record->head.id = id;
    record->length = 4;
    record->data = new uint8_t[4]{};
    frame.HandleSocketData(context, record);
}

// With 17 as the current connection, both messages of 16 vanish, even the closed notice. Of the
// two from 17, the ordinary one reaches the handler and the error notice counts as a disconnect
// without reaching it.
TEST(Frame, SocketDataOfAnOlderConnectionIsDroppedAndClosedNoticesDisconnect)
{
    CFrameApp app;
    Deliver(app.frame, 16, 211200);           // an earlier socket
    Deliver(app.frame, 16, NTF_SOCKET_CLOSED);
    EXPECT_TRUE(app.handler.ids.empty());
    EXPECT_EQ(app.frame.disconnects, 0);
    Deliver(app.frame, 17, 211200);
    Deliver(app.frame, 17, NTF_SOCKET_ERROR);
    EXPECT_EQ(app.handler.ids, (std::vector<uint32_t>{211200}));
    EXPECT_EQ(app.frame.disconnects, 1);
}

TEST(Frame, DisconnectionBoxNamesThePlaceOfAPlayerInAGame)
{
    CFrameApp app;
    app.frame.table.clock = true;
    // The qualified name bypasses virtual dispatch, so the base class code that shows the box runs
    // whatever the recording frame overrides.
    app.frame.CGameFrameWnd::OnDisconnected();
    ASSERT_EQ(app.boxes.size(), 1u);
    // rfind with position 0 can match only at the start, so this checks the beginning of the text
    // and leaves the rest open.
    EXPECT_EQ(app.boxes[0].text.rfind("断线了！请尽快重入房间续玩。", 0), 0u);
    EXPECT_EQ(app.boxes[0].extraHeight, 16);
    EXPECT_EQ(app.boxes[0].countdown, 30);
    EXPECT_EQ(app.closes, 1);
    app.frame.table.clock = false;
    app.frame.CGameFrameWnd::OnDisconnected();
    EXPECT_EQ(app.boxes[1].text, "与服务器连接断开。");
    EXPECT_EQ(app.boxes[1].extraHeight, 0);
}

// Start data of either length are applied, each one that comes; records the frame does not
// handle, and start data cut before the records they count, change nothing.
TEST(Frame, EveryStartDataOfEitherLengthIsAppliedAndBadRecordsAreRefused)
{
    CFrameApp app;
    const std::vector<uint8_t> padded = app.StartRecord(1111);
    const std::vector<uint8_t> own = app.StartRecord(2222, true);
    ASSERT_EQ(own.size() % HALL_CIPHER_BLOCK, 4u);  // the record's own length is not whole blocks
    EXPECT_TRUE(app.frame.HandleHallRecord(COPYDATA_START_DATA, own.data(), static_cast<DWORD>(own.size()) - 1));
    EXPECT_FALSE(app.frame.HandleHallRecord(COPYDATA_REPORT, padded.data(), 192));
    EXPECT_FALSE(app.frame.HandleHallRecord(COPYDATA_SIGN_REPLY, padded.data(), 272));  // the dialog's, not the frame's
    EXPECT_EQ(app.FindUser(app.GetUserId()), nullptr);

    EXPECT_TRUE(app.frame.HandleHallRecord(COPYDATA_START_DATA, padded.data(), static_cast<DWORD>(padded.size())));
    ASSERT_NE(app.FindUser(app.GetUserId()), nullptr);
    EXPECT_EQ(app.FindUser(app.GetUserId())->silver, 1111);
    EXPECT_TRUE(app.frame.HandleHallRecord(COPYDATA_START_DATA, own.data(), static_cast<DWORD>(own.size())));
    EXPECT_EQ(app.FindUser(app.GetUserId())->silver, 2222);
}

TEST(Frame, HallLeaveNoticeIsCheckedBeforeItEndsTheTable)
{
    CFrameApp app;
    SeatFromHall(app);
    // One column at a time departs from the first row, which is the notice that has to be obeyed,
    // so each refusal has a single cause.
    struct Case {
        uint32_t hallWnd;
        int table;
        int chair;
        BOOL autoClose;
        bool acted;
    };
    const Case cases[] = {
        {0, 4, 0, TRUE, true},
        {0, 5, 0, TRUE, false},   // another table
        {77, 4, 0, TRUE, false},  // another hall window
        {0, 4, 0, FALSE, false},  // the game was aborted
        {0, 4, 8, TRUE, false},   // no such chair
        {0, 4, -1, TRUE, false},
    };
    for (const Case& c : cases) {
        // All cases share one application, so what the previous case recorded is cleared first.
        app.connection.requests.clear();
        app.frame.calls.clear();
        app.frame.SetAutoClose(c.autoClose);
        HallLeaveNotice notice = {c.hallWnd, 600, c.table, c.chair};
        app.frame.OnHallPlayerLeft(&notice, sizeof notice);
        // An accepted notice shows in two places, a request on the connection and a call on the
        // frame; a refused one must leave both empty.
        EXPECT_EQ(!app.connection.requests.empty(), c.acted) << c.table << " " << c.chair;
        EXPECT_EQ(!app.frame.calls.empty(), c.acted) << c.table << " " << c.chair;
    }
    // Holds the same values as the first case, which was accepted, so only the missing byte can be
    // the reason for the refusal.
    HallLeaveNotice cut = {0, 600, 4, 0};
    app.frame.SetAutoClose(TRUE);
    app.connection.requests.clear();
    app.frame.OnHallPlayerLeft(&cut, sizeof cut - 1);
    EXPECT_TRUE(app.connection.requests.empty());
}

TEST(Frame, CloseSequenceAsksConfirmsAndLeaves)
{
    // In an ordinary room the sequence is QueryLeave, a confirmation if a game is running, then
    // LeaveTable. In a managed-leave room LeaveGame takes the place of LeaveTable, and its refusal
    // keeps the window open. The looker-on row has IDCANCEL as its answer and closes all the same,
    // which proves that no confirmation was needed.
    struct Case {
        int lookerOn;
        BOOL inGame;
        int answer;          // of the confirmation box
        uint32_t roomFlags;
        BOOL refuse;
        bool closes;
        std::vector<std::string> requests;
    };
    const Case cases[] = {
        {0, FALSE, IDOK, 0, FALSE, true, {"QueryLeave", "LeaveTable 5001 1"}},
        {0, TRUE, IDCANCEL, 0, FALSE, false, {"QueryLeave"}},
        {0, TRUE, IDOK, 0, FALSE, true, {"QueryLeave", "LeaveTable 5001 1"}},
        {1, TRUE, IDCANCEL, 0, FALSE, true, {"LeaveTable 5001 1"}},  // a looker-on is not asked
        {0, FALSE, IDOK, ROOM_FLAG_MANAGED_LEAVE, TRUE, false, {"QueryLeave", "LeaveGame"}},
        {0, FALSE, IDOK, ROOM_FLAG_MANAGED_LEAVE, FALSE, true, {"QueryLeave", "LeaveGame"}},
    };
    for (const Case& c : cases) {
        // A new application for each case starts with empty request and box lists, so the box
        // count below belongs to this case alone.
        CFrameApp app(c.lookerOn);
        SeatFromHall(app, c.roomFlags);
        app.connection.gameInProgress = c.inGame;
        app.connection.refuseLeave = c.refuse;
        app.modalAnswer = c.answer;
        EXPECT_EQ(app.frame.RunCloseSequence(), c.closes);
        EXPECT_EQ(app.connection.requests, c.requests);
        if (c.refuse) {
            ASSERT_EQ(app.boxes.size(), 1u);
            EXPECT_EQ(app.boxes[0].text, "请等待5秒");
            EXPECT_EQ(app.boxes[0].countdown, 5);
        }
    }
    // A leave-locked room never lets a running game go.
    CFrameApp locked;
    // Here the room option decides: the sequence ends with one box of type 0, and the window stays
    // open.
    SeatFromHall(locked, 0, ROOM_OPTION_NO_LEAVE_IN_GAME);
    locked.connection.gameInProgress = TRUE;
    EXPECT_FALSE(locked.frame.RunCloseSequence());
    ASSERT_EQ(locked.boxes.size(), 1u);
    EXPECT_EQ(locked.boxes[0].type, 0);
}

}  // namespace
