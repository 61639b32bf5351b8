// A leave vote in the middle of a game, as processes: the player who closes the window asks the
// others' consent with a reason, the other player's client shows the request and agrees, and
// the asking player's chat tells the answer while the player stays at the table.
#include "game/TableButtons.h"
#include "res/ZelkRes.h"
#include "rules/protocol/GameNotices.h"
#include "rules/protocol/GameRequests.h"
#include "rules/protocol/ZelkRequests.h"
#include "tests/client/GameClientRun.h"
#include "tests/mfc/TestPump.h"

TEST_F(GameClientRun, APlayerAsksToLeaveAndTheOtherAgrees)
{
    HWND peerFrame = StartWithPeerAndBot();
    HWND own = GameWindow();
    for (HWND frame : {own, peerFrame}) {
        HWND start = WaitControl(frame, IDC_TABLE_START);
        ASSERT_NE(start, nullptr);
        Click(start);
    }
    ASSERT_TRUE(WaitPushedToChair(NTF_GAME_START, 0, 1));

    // Leaving a running game: the client asks first whether the others agree.
    HWND leave = WaitControl(own, IDC_OPERATE_LEAVE);
    ASSERT_NE(leave, nullptr);
    Click(leave);
    HWND request = WaitBox(own, IDC_EXIT_REQUEST_ASK);
    ASSERT_NE(request, nullptr) << "leaving a running game asked nobody";
    EXPECT_EQ(TextOf(GetDlgItem(request, IDC_EXIT_REQUEST_ASK)), "请求退出(2)");
    SendMessageA(GetDlgItem(request, IDC_EXIT_REQUEST_REASON), WM_SETTEXT, 0, reinterpret_cast<LPARAM>("家里有事"));
    Click(GetDlgItem(request, IDC_EXIT_REQUEST_ASK));
    ASSERT_TRUE(PumpUntil([&] { return RequestsFrom(REQ_EXIT_REQUEST, kOwnUser) == 1; }, kRunWaitMs));
    EXPECT_TRUE(WaitChat(own, "玩家5001请求退出")) << ChatText(own);

    // The other player's popup names the one who asks and the reason; agreeing answers.
    HWND popup = WaitBox(peerFrame, IDC_EXIT_ANSWER_AGREE);
    ASSERT_NE(popup, nullptr) << "the other player was not asked";
    EXPECT_EQ(TextOf(GetDlgItem(popup, IDC_EXIT_ANSWER_NAME)), "玩家5001");
    EXPECT_EQ(TextOf(GetDlgItem(popup, IDC_EXIT_ANSWER_REASON)), "家里有事");
    EXPECT_TRUE(WaitChat(peerFrame, "玩家5001请求退出")) << ChatText(peerFrame);
    Click(GetDlgItem(popup, IDC_EXIT_ANSWER_AGREE));
    ASSERT_TRUE(PumpUntil([&] { return RequestsFrom(REQ_EXIT_ANSWER, kPeerUser) == 1; }, kRunWaitMs));
    EXPECT_TRUE(WaitChat(peerFrame, "玩家5003答应玩家5001的退出请求")) << ChatText(peerFrame);
    EXPECT_TRUE(WaitChat(own, "玩家5003答应玩家5001的退出请求")) << ChatText(own);

    // Asking is not leaving: the player is still at the table, in the game.
    EXPECT_FALSE(FindBox(own, IDC_EXIT_REQUEST_ASK));
    LogEvent exit;
    EXPECT_FALSE(m_hall.Find("client-exit", exit));
    EXPECT_EQ(ServerRequests(REQ_LEAVE_TABLE), 0);
}
