#include "TestGameApp.h"

#include "net/PvkTextField.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

constexpr int kMe = CTestGameApp::kUserId;
constexpr int kMyChair = CTestGameApp::kChair;

struct StartData {
    RoomInfo room = {};
    TableInfo table = {};
    std::vector<UserRecord> players;
    std::vector<UserRecord> lookerOns;
    const char* levels = "";
    bool withRoomList = false;
    RoomListHead head = {};
    std::vector<RoomEntry> rooms;
    int playerCount = -1;  // -1: the number of players given

    std::vector<char> Bytes() const
    {
        TableInfo t = table;
        t.playerCount = playerCount >= 0 ? playerCount : static_cast<int>(players.size());
        t.lookerOnCount = static_cast<int>(lookerOns.size());
        std::vector<char> bytes;
        AppendBytes(bytes, room);
        AppendBytes(bytes, t);
        for (const UserRecord& user : players) AppendBytes(bytes, user);
        for (const UserRecord& user : lookerOns) AppendBytes(bytes, user);
        char block[LEVEL_NAME_BLOCK_SIZE] = {};
        std::strncpy(block, levels, sizeof block - 1);
        AppendBytes(bytes, block);
        if (withRoomList) {
            AppendBytes(bytes, head);
            for (const RoomEntry& entry : rooms) AppendBytes(bytes, entry);
        }
        return bytes;
    }
};

bool Apply(CGameApp& app, const StartData& data)
{
    const std::vector<char> bytes = data.Bytes();
    return app.ApplyStartData(bytes.data(), static_cast<int>(bytes.size()));
}

RoomEntry Room(int id)
{
    RoomEntry entry = {};
    entry.roomId = id;
    return entry;
}

}  // namespace

TEST(StartData, SeatsLookerOnsAndTheOwnPlace)
{
    CTestGameApp app;
    StartData data;
    data.room.roomParam = 55;
    CopyTextField(data.room.roomName, "一号房");
    data.table.tableNo = 4;
    data.players = {MakeUser(kMe, kMyChair, "me"), MakeUser(600, 0, "left"), MakeUser(601, 9, "far")};
    data.lookerOns = {MakeUser(700, 0, "watcher", 0, 1)};
    ASSERT_TRUE(Apply(app, data));

    EXPECT_EQ(app.GetSeatUserId(kMyChair), kMe);
    EXPECT_EQ(app.GetSeatUserId(0), 600);
    EXPECT_EQ(app.FindUser(601), nullptr);  // a chair outside 0..7 is skipped
    EXPECT_EQ(app.GetTableInfo().playerCount, 2);
    EXPECT_EQ(app.GetRoomParam(), 55);
    EXPECT_STREQ(app.GetRoomInfo().roomName, "一号房");
    EXPECT_EQ(app.GetLookerOnRecord(0)->userId, 700);
    EXPECT_TRUE(app.IsLookerUser(700));
    EXPECT_FALSE(app.IsLookerUser(600));
    EXPECT_EQ(app.GetUserChair(700), 0);
}

TEST(StartData, AwayPlayersInManagedRooms)
{
    struct Case {
        uint32_t flags;
        bool seated;
    };
    // Bit 6 without random seating (bit 1) drops away players at other chairs.
    const Case cases[] = {
        {ROOM_FLAG_MANAGED_LEAVE, false},
        {ROOM_FLAG_MANAGED_LEAVE | ROOM_FLAG_RANDOM_SEATING, true},
        {0, true},
    };
    for (const Case c : cases) {
        SCOPED_TRACE(c.flags);
        CTestGameApp app;
        StartData data;
        data.room.roomFlags = c.flags;
        data.players = {MakeUser(kMe, kMyChair, "me", 12), MakeUser(600, 2, "away", 12)};
        ASSERT_TRUE(Apply(app, data));
        EXPECT_EQ(app.GetSeatUserId(2), c.seated ? 600 : 0);
        EXPECT_EQ(app.GetSeatUserId(kMyChair), kMe);  // the own chair is never dropped
        EXPECT_EQ(app.GetTableInfo().playerCount, c.seated ? 2 : 1);
    }
}

TEST(StartData, OwnUserMustBeAtTheOwnPlace)
{
    struct Case {
        int chair;
        int lookerOn;
        bool inLookerOns;
        int launchLookerOn;
        bool result;
    };
    const Case cases[] = {
        {kMyChair, 0, false, 0, true},
        {2, 0, false, 0, false},          // sits elsewhere
        {kMyChair, 1, false, 0, false},   // the record says watching, the launch string playing
        {kMyChair, 1, true, 1, true},     // a looker-on found among the looker-on records
        {2, 1, true, 1, false},           // watching another chair
        {kMyChair, 0, false, 1, false},   // the launch string says watching, the record playing
    };
    for (const Case c : cases) {
        CTestGameApp app(kMyChair, c.launchLookerOn);
        StartData data;
        const UserRecord me = MakeUser(kMe, c.chair, "me", 0, c.lookerOn);
        (c.inLookerOns ? data.lookerOns : data.players).push_back(me);
        EXPECT_EQ(Apply(app, data), c.result) << c.chair << " " << c.lookerOn << " " << c.inLookerOns;
    }
    CTestGameApp missing;
    EXPECT_FALSE(Apply(missing, StartData{}));
}

TEST(StartData, LevelNamesStopAtTheFirstEmptyTitle)
{
    CTestGameApp app;
    StartData data;
    data.room.hasLevelNames = 1;
    data.levels = "新手|入门||高手";
    data.players = {MakeUser(kMe, kMyChair, "me")};
    ASSERT_TRUE(Apply(app, data));
    EXPECT_STREQ(app.GetLevelName(0), "新手");
    EXPECT_STREQ(app.GetLevelName(1), "入门");
    EXPECT_STREQ(app.GetLevelName(2), "");
    EXPECT_STREQ(app.GetLevelName(3), "");

    CTestGameApp ignored;
    data.room.hasLevelNames = 0;
    ASSERT_TRUE(Apply(ignored, data));
    EXPECT_STREQ(ignored.GetLevelName(0), "");
}

TEST(StartData, RoomListOnlyWhenTheCountsAgree)
{
    CTestGameApp app;
    StartData data;
    data.players = {MakeUser(kMe, kMyChair, "me")};
    data.room.roomListCount = 2;
    data.withRoomList = true;
    data.head.count = 2;
    data.head.mode = ROOM_LIST_BY_SILVER;
    data.rooms = {Room(11), Room(12)};
    ASSERT_TRUE(Apply(app, data));
    ASSERT_EQ(app.GetRoomList().size(), 2u);
    EXPECT_EQ(app.GetRoomList()[1].roomId, 12);
    EXPECT_EQ(app.GetRoomListMode(), ROOM_LIST_BY_SILVER);

    // A head that disagrees, or entries cut short, leave the previous list in place.
    StartData mismatch = data;
    mismatch.head.count = 3;
    mismatch.rooms = {Room(21), Room(22), Room(23)};
    EXPECT_TRUE(Apply(app, mismatch));
    StartData cut = data;
    cut.rooms = {Room(31)};
    EXPECT_TRUE(Apply(app, cut));
    ASSERT_EQ(app.GetRoomList().size(), 2u);
    EXPECT_EQ(app.GetRoomList()[0].roomId, 11);
}

TEST(StartData, CountsBeyondTheBytesAreRejected)
{
    CTestGameApp app;
    StartData data;
    data.players = {MakeUser(kMe, kMyChair, "me")};
    data.playerCount = 5;  // names more records than there are
    EXPECT_FALSE(Apply(app, data));
    EXPECT_EQ(app.FindUser(kMe), nullptr);
    EXPECT_EQ(app.GetTableInfo().playerCount, 0);

    data.playerCount = -1;
    std::vector<char> bytes = data.Bytes();
    EXPECT_FALSE(app.ApplyStartData(bytes.data(), static_cast<int>(bytes.size()) - 1));
    EXPECT_FALSE(app.ApplyStartData(bytes.data(), 100));
    EXPECT_FALSE(app.ApplyStartData(nullptr, 0));
    EXPECT_TRUE(app.ApplyStartData(bytes.data(), static_cast<int>(bytes.size())));
}

TEST(StartData, AtMostSixtyFourLookerOns)
{
    CTestGameApp app;
    StartData data;
    data.players = {MakeUser(kMe, kMyChair, "me")};
    for (int i = 0; i < MAX_LOOKER_ONS + 2; ++i) data.lookerOns.push_back(MakeUser(1000 + i, 0, "w", 0, 1));
    ASSERT_TRUE(Apply(app, data));
    EXPECT_EQ(app.GetLookerOnRecord(MAX_LOOKER_ONS - 1)->userId, 1000 + MAX_LOOKER_ONS - 1);
    EXPECT_EQ(app.FindUser(1000 + MAX_LOOKER_ONS), nullptr);
    EXPECT_EQ(app.GetLookerOnRecord(MAX_LOOKER_ONS), nullptr);
}
