// The application's services: addresses and folders from the settings, and the prompts and
// chat lines of the silver and subsidy replies.
#include <gtest/gtest.h>

#include "RecordingFrame.h"
#include "framework/GameUtil.h"

namespace {

// The start data is a room record, a table record and the block of level names, in that order. A
// configured address is trimmed first: if only blanks were given, the address is built from the
// room's host, otherwise the trimmed text is returned as it stands.
TEST(Services, AdvertAddressOfBlanksFallsBackToTheRoom)
{
    CRecordingApp app;
    std::vector<char> bytes;
    RoomInfo room = {};
    std::strcpy(room.advertHost, "http://ad.example");
    TableInfo table = {};
    AppendBytes(bytes, room);
    AppendBytes(bytes, table);
    bytes.resize(bytes.size() + LEVEL_NAME_BLOCK_SIZE);
    app.ApplyStartData(bytes.data(), static_cast<int>(bytes.size()));  // the room is kept even without the own seat

    WritePrivateProfileStringA("ADVERT", "WWW3", "   ", app.GetGameIniPath());
    EXPECT_EQ(std::string(app.GetAdvertUrl()), "http://ad.example/advert/window/7/xy.htm");
    WritePrivateProfileStringA("ADVERT", "WWW3", " http://own.example/a ", app.GetGameIniPath());
    EXPECT_EQ(std::string(app.GetAdvertUrl()), "http://own.example/a");
    // A null key deletes the whole section, so the address does not stay behind in the settings
    // file.
    WritePrivateProfileStringA("ADVERT", nullptr, nullptr, app.GetGameIniPath());
}

TEST(Services, SoundFoldersAreSortedByTheirFirstDigit)
{
    CRecordingApp app;
    const CString root = GetProgramDir() + "Sound\\";
    CStringList none0, none1;
    // The first listing runs without a Sound folder and must give two empty lists.
    // RemoveDirectoryA removes only an empty folder.
    RemoveDirectoryA(root);
    app.ListSoundFolders(none0, none1);
    EXPECT_TRUE(none0.IsEmpty() && none1.IsEmpty());

    CreateDirectoryA(root, nullptr);
    for (const char* name : {"0男声", "1女声", "2其他"}) CreateDirectoryA(root + name, nullptr);
    // A plain file whose name starts with 0. Only folders may be listed, so list0 still has one
    // entry; the folder starting with 2 belongs to neither list.
    const HANDLE file = CreateFileA(root + "0file.wav", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    CloseHandle(file);
    CStringList list0, list1;
    app.ListSoundFolders(list0, list1);
    ASSERT_EQ(list0.GetCount(), 1);
    ASSERT_EQ(list1.GetCount(), 1);
    EXPECT_EQ(std::string(list0.GetHead()), "0男声");
    EXPECT_EQ(std::string(list1.GetHead()), "1女声");
    // The contents go first, because RemoveDirectoryA fails on a folder that is not empty.
    DeleteFileA(root + "0file.wav");
    for (const char* name : {"0男声", "1女声", "2其他"}) RemoveDirectoryA(root + name);
    RemoveDirectoryA(root);
}

TEST(Services, SilverPromptsDependOnTheSafeBox)
{
    std::vector<uint8_t> reply(16);
    const int32_t own = 300, bound = 1000;
    // The own silver is read at byte 8 and the limit at byte 12. One reply serves both prompts.
    std::memcpy(reply.data() + 8, &own, 4);
    std::memcpy(reply.data() + 12, &bound, 4);

    CRecordingApp plain;  // no silver room: no safe box
    // The qualified call runs the version in CGameApp itself, even where the test class overrides
    // it.
    plain.CGameApp::PromptSilverTooLow(reply.data(), 16);
    plain.CGameApp::PromptSilverTooHigh(reply.data(), 16);
    ASSERT_EQ(plain.boxes.size(), 2u);
    EXPECT_EQ(plain.boxes[0].text, "客官您的银子不够啦，取点银子再来吧！");
    EXPECT_FALSE(plain.boxes[0].modal);
    EXPECT_EQ(plain.boxes[1].text, "客官，您的银子也太多了，快去存起来吧！");

    CRecordingApp banked;
    SeatFromHall(banked, ROOM_FLAG_SAFE_BOX, ROOM_OPTION_SILVER);
    banked.CGameApp::PromptSilverTooLow(reply.data(), 16);
    banked.CGameApp::PromptSilverTooLow(reply.data(), 15);  // cut reply: nothing
    ASSERT_EQ(banked.boxes.size(), 1u);
    // The missing amount is worked out from the reply: 1000 - 300 = 700.
    EXPECT_EQ(banked.boxes[0].text, "本房间最少需携带银子1000两\r\n您只携带了300两\r\n仍少了700两,是否从保险箱划银？");
    EXPECT_TRUE(banked.boxes[0].modal);
    EXPECT_EQ(banked.boxes[0].type, 33);
    EXPECT_EQ(banked.boxes[0].countdown, 10);
}

TEST(Services, SubsidyResultsGoToTheChatPaneOrABox)
{
    CRecordingApp app;
    // Of the two configuration calls only one writes a chat line. A failed subsidy result writes
    // its message there too, while a successful one shows the amount in a box.
    app.CGameApp::ShowSubsidyConfigError(TRUE, "");
    app.CGameApp::ShowSubsidyConfigError(FALSE, "");
    app.CGameApp::ShowSubsidyResult(FALSE, "今天已领过", 0);
    // The chat lines reach the frame's chat pane (the test app records them instead).
    EXPECT_EQ(app.m_chatLines, (std::vector<std::string>{" <z=vn系统通知> <c=255>获取低保活动配置失败!\r\n",
                                                         " <z=vn系统通知> <c=255>今天已领过\r\n"}));
    app.CGameApp::ShowSubsidyResult(TRUE, "", 500);
    ASSERT_EQ(app.boxes.size(), 1u);
    EXPECT_EQ(app.boxes[0].text, "已赠送银子500两到游戏中!");

    CRecordingApp direct;
    direct.CGameApp::AddChatLine("一行");
    EXPECT_EQ(direct.frame.calls, (CallList{"chat.AppendChatLine:一行"}));
}

}  // namespace
