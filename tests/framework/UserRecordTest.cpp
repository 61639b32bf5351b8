#include "TestGameApp.h"

#include "net/PvkTextField.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

std::vector<char> LevelStartData(const char* levels)
{
    RoomInfo room = {};
    room.hasLevelNames = 1;
    TableInfo table = {};
    table.playerCount = 1;
    std::vector<char> bytes;
    AppendBytes(bytes, room);
    AppendBytes(bytes, table);
    AppendBytes(bytes, MakeUser(CTestGameApp::kUserId, CTestGameApp::kChair, "me"));
    char block[LEVEL_NAME_BLOCK_SIZE] = {};
    std::strncpy(block, levels, sizeof block - 1);
    AppendBytes(bytes, block);
    return bytes;
}

}  // namespace

TEST(UserRecord, WireConversionKeepsEveryField)
{
    UserRecord user = MakeUser(42, 2, "小明");
    user.userFlags = 1;
    user.status = 3;
    CopyTextField(user.nickname, "阿明");
    user.carried68 = 68;
    user.portraitId = 9;
    user.clothingId = 11;
    user.silver = -500;
    user.levelId = 1;
    user.score = 123;
    user.disconnectCount = 4;
    user.netSpeed = 77;
    user.winCount = 10;
    user.loseCount = 20;
    user.drawCount = 30;
    user.carried132 = 132;
    user.durationSeconds = 119;

    WireUserRecord wire = {};
    UserRecordToWire(wire, user);
    EXPECT_EQ(wire.tableNo, 4);
    EXPECT_EQ(wire.chairNo, 2);
    EXPECT_EQ(wire.netSpeed, 77);
    EXPECT_EQ(wire.carried132, 132);

    CTestGameApp app;
    const std::vector<char> start = LevelStartData("新手|高手|");
    ASSERT_TRUE(app.ApplyStartData(start.data(), static_cast<int>(start.size())));
    UserRecord back;
    std::memset(&back, 0x5A, sizeof back);  // the fields the wire lacks keep their contents
    app.WireToUserRecord(back, wire);
    EXPECT_EQ(back.userId, 42);
    EXPECT_EQ(back.userFlags, 1u);
    EXPECT_EQ(back.status, 3);
    EXPECT_STREQ(back.name, "小明");
    EXPECT_STREQ(back.nickname, "阿明");
    EXPECT_EQ(back.carried68, 68);
    EXPECT_EQ(back.portraitId, 9);
    EXPECT_EQ(back.clothingId, 11);
    EXPECT_EQ(back.silver, -500);
    EXPECT_STREQ(back.levelTitle, "高手");
    EXPECT_EQ(back.score, 123);
    EXPECT_EQ(back.durationMinutes, 1);
    EXPECT_EQ(back.disconnectCount, 4);
    EXPECT_EQ(back.netSpeed, 77);
    EXPECT_EQ(back.winCount, 10);
    EXPECT_EQ(back.loseCount, 20);
    EXPECT_EQ(back.drawCount, 30);
    EXPECT_EQ(back.carried132, 132);
    EXPECT_EQ(back.tableNo, 4);
    EXPECT_EQ(back.chairNo, 2);
    EXPECT_EQ(back.reserved12[0], 0x5A);
    EXPECT_EQ(back.isLookerOn, 0x5A5A5A5A);
    EXPECT_EQ(static_cast<unsigned char>(back.watchedName[127]), 0x5A);
}

TEST(UserRecord, DurationAndLevelTitleFromTheWire)
{
    CTestGameApp app;
    struct Case {
        int seconds;
        int minutes;
    };
    for (const Case c : {Case{119, 1}, Case{-61, -1}, Case{59, 0}, Case{3600, 60}}) {
        WireUserRecord wire = MakeWire(1, 0, "a");
        wire.durationSeconds = c.seconds;
        wire.levelId = 3;  // unknown level: empty title
        UserRecord user = {};
        CopyTextField(user.levelTitle, "old");
        app.WireToUserRecord(user, wire);
        EXPECT_EQ(user.durationMinutes, c.minutes) << c.seconds;
        EXPECT_STREQ(user.levelTitle, "");
    }
}

TEST(UserRecord, UnterminatedWireTextsAreCutAndTerminated)
{
    CTestGameApp app;
    WireUserRecord wire = MakeWire(1, 0, "");
    std::memset(wire.name, 'n', sizeof wire.name);
    std::memset(wire.nickname, 'k', sizeof wire.nickname);
    UserRecord user = {};
    app.WireToUserRecord(user, wire);
    EXPECT_EQ(std::string(user.name), std::string(31, 'n'));
    EXPECT_EQ(std::string(user.nickname), std::string(15, 'k'));
}

TEST(UserRecord, LevelTitlesAreCutToTheRecordField)
{
    CTestGameApp app;
    // Eleven characters of 2 bytes: only seven fit in 15 bytes.
    const std::vector<char> start = LevelStartData("一二三四五六七八九十百|b");
    ASSERT_TRUE(app.ApplyStartData(start.data(), static_cast<int>(start.size())));
    WireUserRecord wire = MakeWire(1, 0, "a");
    UserRecord user = {};
    app.WireToUserRecord(user, wire);
    EXPECT_STREQ(user.levelTitle, "一二三四五六七");
    EXPECT_STREQ(app.GetLevelName(0), "一二三四五六七八九十百");
}
