// A player's client that dies in the middle of a game and the client started again for the
// same seat, as processes: the other player's table tells of the drop and the return, and the
// new client takes up the running game and plays it to its end.
#include "game/TableButtons.h"
#include "rules/protocol/GameNotices.h"
#include "rules/protocol/GameRequests.h"
#include "rules/protocol/ZelkRequests.h"
#include "tests/client/GameClientRun.h"
#include "tests/mfc/TestPump.h"

TEST_F(GameClientRun, AClientStartedAgainTakesUpTheRunningGame)
{
    HWND peerFrame = StartWithPeerAndBot("--game-plays 12");
    HWND own = GameWindow();
    ASSERT_NO_FATAL_FAILURE(StartGameByAutoPlay({{own, 0}, {peerFrame, kPeerChair}}));
    const auto plays = [&] { return RequestsFrom(REQ_THROW_CARDS, kOwnUser) + RequestsFrom(REQ_PASS, kOwnUser); };
    ASSERT_TRUE(PumpUntil([&] { return plays() >= 1; }, kRunWaitMs));

    // The client dies without a word to anyone.
    HANDLE process = OpenProcess(PROCESS_TERMINATE, FALSE, ClientPid());
    ASSERT_NE(process, nullptr);
    ASSERT_TRUE(TerminateProcess(process, 9));
    CloseHandle(process);
    EXPECT_EQ(WaitForClientExit().Number("code"), 9);
    EXPECT_TRUE(WaitChat(peerFrame, "玩家5001断线了!")) << ChatText(peerFrame);
    ASSERT_EQ(PushedToChair(NTF_GAME_END, kPeerChair), 0) << "the game ended while the player was away";

    // Started again in its own folder for the same seat: the running game is back, with the
    // player's buttons of a game and no start button.
    CHallProcess again;
    StartHallFor(again, m_dir + "\\hall-again", m_clientExe, kOwnUser, m_server.GetPort(), "--chair 0");
    HWND back = GameWindowOf(again);
    HWND autoPlay = WaitControl(back, IDC_TABLE_AUTO_ON);
    ASSERT_NE(autoPlay, nullptr) << "the game was not taken up";
    EXPECT_FALSE(IsShown(back, IDC_TABLE_START));
    EXPECT_TRUE(WaitChat(peerFrame, "玩家5001重新回到了游戏!")) << ChatText(peerFrame);

    // It plays the rest of that game with the hand the server holds for it: none of its throws
    // is refused, which would make it fetch the table again.
    const int played = plays();
    Click(autoPlay);
    ASSERT_TRUE(WaitPushedToChair(NTF_GAME_END, 0, 1, kGameWaitMs));
    EXPECT_TRUE(WaitPushedToChair(NTF_GAME_END, kPeerChair, 1));
    EXPECT_GT(plays(), played) << "the returned client did not play";
    EXPECT_EQ(RequestsFrom(REQ_GET_TABLE_STATE, kOwnUser), 0);
    EXPECT_NE(WaitControl(back, IDC_TABLE_START), nullptr) << "the returned client is not offered the next game";
}
