// The player-details box (its texts and links) and the settings box (what OK and Cancel keep).
#include "game/GameSetDlg.h"
#include "game/UserInfoDlg.h"
#include "game/UserInfoFields.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "net/PvkTextField.h"
#include "res/ZelkRes.h"
#include "rules/protocol/HallLink.h"
#include "tests/game/TestZelkApp.h"
#include "tests/support/MessageSink.h"
#include "tests/support/Pump.h"

namespace {

// Only the four game counts vary; the rest is fixed, so the tests can spell out the expected
// texts. Members not set here stay zero.
UserRecord MakeUser(int wins, int losses, int draws, int drops)
{
    UserRecord user = {};
    user.userId = 7001;
    CopyTextToField(user.name, "bo");
    CopyTextToField(user.nickname, "b");
    CopyTextToField(user.levelTitle, "高手");
    user.silver = 1200;
    user.score = -3;
    user.durationMinutes = 95;
    user.netSpeed = 40;
    user.winCount = wins;
    user.loseCount = losses;
    user.drawCount = draws;
    user.disconnectCount = drops;
    user.isFriend = 1;
    CopyTextToField(user.watchedName, "amy");
    return user;
}

// A repeated control id would overwrite the earlier text, so the size of the map counts distinct
// controls.
std::map<int, std::string> Fields(const UserRecord& user)
{
    std::map<int, std::string> texts;
    for (const UserInfoField& field : FormatUserInfoFields(user)) texts[field.controlId] = field.text.GetString();
    return texts;
}

std::string ItemText(HWND dialog, int id)
{
    // Text past 255 characters is cut, and an id with no control yields an empty string.
    char text[256] = "";
    ::GetDlgItemTextA(dialog, id, text, sizeof text);
    return text;
}

}  // namespace

TEST(UserInfoFields, RatesOverAllGames)
{
    struct Row {
        int wins, losses, draws, drops;
        const char* dropRate;
        const char* winRate;
    };
    // Both rates divide by wins + losses + draws; drops add no games. The third row has 3 + 1 + 0
    // = 4 games, so one drop is 1/4 = 25.00% and three wins are 75.00%. With no games the rates
    // are fixed at 0.00% and 100%, even after two drops.
    const Row rows[] = {
        {0, 0, 0, 0, "0.00%", "100%"},
        {0, 0, 0, 2, "0.00%", "100%"},
        {3, 1, 0, 1, "25.00%", "75.00%"},
        {1, 1, 1, 0, "0.00%", "33.33%"},
    };
    for (const Row& row : rows) {
        const auto texts = Fields(MakeUser(row.wins, row.losses, row.draws, row.drops));
        EXPECT_EQ(texts.at(IDC_USER_INFO_DROP_RATE), row.dropRate) << row.wins << row.losses << row.draws;
        EXPECT_EQ(texts.at(IDC_USER_INFO_WIN_RATE), row.winRate) << row.wins << row.losses << row.draws;
    }
}

TEST(UserInfoFields, EveryFieldFromItsRecordWord)
{
    const auto texts = Fields(MakeUser(3, 1, 2, 0));
    // The fourteen ids checked below and the two rates. A missing id makes at() throw, so a lost
    // field cannot pass for an empty one.
    EXPECT_EQ(texts.size(), 16u);
    EXPECT_EQ(texts.at(IDC_USER_INFO_NAME), "bo");
    EXPECT_EQ(texts.at(IDC_USER_INFO_NICKNAME), "b");
    EXPECT_EQ(texts.at(IDC_USER_INFO_SILVER), "1200两");
    EXPECT_EQ(texts.at(IDC_USER_INFO_LEVEL), "高手");
    EXPECT_EQ(texts.at(IDC_USER_INFO_SCORE), "-3");
    EXPECT_EQ(texts.at(IDC_USER_INFO_EXPERIENCE), "95");
    EXPECT_EQ(texts.at(IDC_USER_INFO_NET_SPEED), "40");
    EXPECT_EQ(texts.at(IDC_USER_INFO_WINS), "3");
    EXPECT_EQ(texts.at(IDC_USER_INFO_LOSSES), "1");
    EXPECT_EQ(texts.at(IDC_USER_INFO_DRAWS), "2");
    EXPECT_EQ(texts.at(IDC_USER_INFO_FRIEND), "是");
    EXPECT_EQ(texts.at(IDC_USER_INFO_UNWELCOME), "");
    EXPECT_EQ(texts.at(IDC_USER_INFO_WATCHING), "amy");
    EXPECT_FALSE(texts.at(IDC_USER_INFO_WEALTH).empty());
}

TEST(UserInfoDlg, ShowsTheRecordAndRefreshAsksTheHall)
{
    CTestZelkApp app(0);
    CMessageSink hall(WM_HALL_USER_DETAILS);
    ASSERT_TRUE(hall.CreateEx(0, nullptr, "hall", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    // The launch text carries the hall window's handle as a decimal number, so that window must
    // exist before the text is formatted. Window handles have 32 significant bits, so the cast
    // loses nothing in a 64-bit build.
    CString launch;
    launch.Format("\"7|127.0.0.1|3|%u|0|5001|4|0|0|0|包王|0|0|0|0\"",
                  static_cast<unsigned>(reinterpret_cast<UINT_PTR>(hall.m_hWnd)));
    ASSERT_TRUE(app.ParseLaunchText(launch));

    // Not deleted here, because the box frees itself along with its window; dlg must not be used
    // after DestroyWindow.
    auto* dlg = new CUserInfoDlg(nullptr);
    ASSERT_TRUE(dlg->Create(IDD_USER_INFO, nullptr));
    const UserRecord user = MakeUser(3, 1, 0, 1);
    dlg->SetUser(user);
    EXPECT_EQ(ItemText(dlg->m_hWnd, IDC_USER_INFO_NAME), "bo");
    EXPECT_EQ(ItemText(dlg->m_hWnd, IDC_USER_INFO_WIN_RATE), "75.00%");
    EXPECT_FALSE(dlg->ShowsOwnPortrait());

    // Imitates a click on the refresh control, with the notification code in the high word and the
    // control's handle as sender.
    dlg->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_USER_INFO_REFRESH, STN_CLICKED),
                     reinterpret_cast<LPARAM>(::GetDlgItem(dlg->m_hWnd, IDC_USER_INFO_REFRESH)));
    // Also guards front() below, which needs a non-empty list.
    ASSERT_TRUE(PumpUntil([&] { return !hall.received.empty(); }));
    EXPECT_EQ(hall.received.front().second, user.userId);

    // Closing hides the box for the next request; destroying it frees it.
    dlg->SendMessage(WM_COMMAND, IDCANCEL);
    EXPECT_TRUE(::IsWindow(dlg->m_hWnd));
    dlg->DestroyWindow();
    hall.DestroyWindow();
}

TEST(GameSetDlg, OkKeepsTheSwitchesAndSilencesAtOnceCancelChangesNothing)
{
    struct Row {
        UINT button;
        bool checkSilence;
        std::vector<int> switched;
        int silence;
        int rejectLook;
    };
    // Expected calls of the silence callback, then the values kept. OK with silence ticked calls
    // it once with 1; OK with it clear makes no call but still keeps the other switch; Cancel
    // drops both ticks.
    const Row rows[] = {
        {IDOK, true, {1}, 1, 1},
        {IDOK, false, {}, 0, 1},
        {IDCANCEL, true, {}, 0, 0},
    };
    for (const Row& row : rows) {
        CGameSetDlg dlg(nullptr);
        dlg.Values().BankerColor = 0x3B40;
        std::vector<int> switched;
        dlg.SetSilenceSwitch([&](int silence) { switched.push_back(silence); });
        ASSERT_TRUE(dlg.Create(IDD_GAME_SET, nullptr));
        // The button type is a number in the low style bits, not a flag, so the mask isolates it
        // for a whole comparison.
        EXPECT_EQ(::GetWindowLongA(::GetDlgItem(dlg.m_hWnd, IDC_GAME_SET_BANKER_COLOR), GWL_STYLE) & BS_TYPEMASK,
                  BS_OWNERDRAW);
        // CheckDlgButton sends no click notification, so the ticks alone do not prompt the box to
        // act.
        if (row.checkSilence) dlg.CheckDlgButton(IDC_GAME_SET_SILENCE, BST_CHECKED);
        dlg.CheckDlgButton(IDC_GAME_SET_REJECT_LOOK, BST_CHECKED);
        dlg.SendMessage(WM_COMMAND, row.button);
        EXPECT_EQ(switched, row.switched) << row.button;
        EXPECT_EQ(dlg.Values().Silence, row.silence) << row.button;
        EXPECT_EQ(dlg.Values().RejectKanPaiAsk, row.rejectLook) << row.button;
        EXPECT_EQ(dlg.Values().BankerColor, 0x3B40);
        dlg.DestroyWindow();
    }
}
