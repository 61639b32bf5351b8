// A looker-on who asks to see the watched player's hand, as processes: the request reaches the
// player's client as its popup, the player agrees there, and the server shows the looker-on the
// hand, which both chat panes tell.
#include "framework/LookAskPopup.h"
#include "game/TableButtons.h"
#include "rules/protocol/GameNotices.h"
#include "rules/protocol/GameRequests.h"
#include "rules/protocol/ZelkRequests.h"
#include "tests/client/GameClientRun.h"
#include "tests/mfc/TestPump.h"

namespace {

constexpr int kLookerUser = kOwnUser + 8;

}  // namespace

TEST_F(GameClientRun, ALookerOnAsksToSeeTheHandAndIsLetIn)
{
    StartServer("--bot-delay 20");
    StartHall();
    HWND player = GameWindow();
    HWND start = WaitControl(player, IDC_TABLE_START);
    ASSERT_NE(start, nullptr);
    Click(start);
    ASSERT_TRUE(WaitPushedToChair(NTF_GAME_START, 0, 1));

    // The looker-on comes to watch chair 0 in the running game: the hand shows as backs until
    // it asks.
    const TableClient& looker = AddClient(kLookerUser, "--chair 0 --looker-on");
    HWND watcher = GameWindowOf(looker.hall);
    // The player's hall tells its client of the new looker-on, as the platform's hall does.
    ASSERT_TRUE(m_hall.Command("looker " + std::to_string(kLookerUser) + " 玩家5009 0"));
    ASSERT_TRUE(WaitChat(player, "玩家5009进入旁观")) << ChatText(player);
    HWND ask = WaitControl(watcher, IDC_TABLE_LOOK);
    ASSERT_NE(ask, nullptr) << "the looker-on has no look button";
    EXPECT_EQ(PushedToLooker(NTF_LOOKON_CARDS, kLookerUser), 0);
    Click(ask);
    ASSERT_TRUE(PumpUntil([&] { return RequestsFrom(REQ_LOOK_ASK, kLookerUser) == 1; }, kRunWaitMs));
    EXPECT_TRUE(PumpUntil([&] { return !IsWindowEnabled(ask); }, kRunWaitMs)) << "the look button stays pressable";

    // The player's popup names the asker; agreeing lets the looker-on see the hand.
    HWND popup = WaitBox(player, IDC_LOOK_ASK_AGREE);
    ASSERT_NE(popup, nullptr) << "the player was not asked";
    EXPECT_EQ(TextOf(GetDlgItem(popup, IDC_LOOK_ASK_NAME)), "玩家5009");
    Click(GetDlgItem(popup, IDC_LOOK_ASK_AGREE));
    EXPECT_TRUE(PumpUntil([&] { return RequestsFrom(REQ_LOOK_PERMISSION, kOwnUser) == 1; }, kRunWaitMs));
    EXPECT_TRUE(PumpUntil([&] { return PushedToLooker(NTF_LOOKON_CARDS, kLookerUser) >= 1; }, kRunWaitMs))
        << "the server showed the looker-on no cards";
    EXPECT_TRUE(WaitChat(player, "玩家5001允许玩家5009看牌")) << ChatText(player);
    EXPECT_TRUE(WaitChat(watcher, "玩家5001允许玩家5009看牌")) << ChatText(watcher);
}
