// The main frame's answer to closing the window while a game runs.
#include "framework/GameApp.h"
#include "framework/GameUtil.h"
#include "game/ExitChoice.h"
#include "game/ExitRequestDlg.h"
#include "game/GameAppParts.h"
#include "game/GameSounds.h"
#include "game/GameState.h"
#include "game/MainFrame.h"
#include "game/ZelkConnection.h"

namespace {

constexpr int kBoxSeconds = 5;
constexpr int kQuestionBox = 0x21;  // OK and Cancel with a question mark

}  // namespace

int CMainFrame::ConfirmExit()
{
    CGameApp* app = CGameApp::GetCurrent();
    IGameAppParts* parts = GetGameAppParts();
    auto* connection = app ? dynamic_cast<CZelkConnection*>(app->GetConnection()) : nullptr;
    // Without the game's parts or its own connection there is no table to judge, so the
    // framework's answer stands.
    if (!parts || !connection) return CGameFrameWnd::ConfirmExit();
    GameInfoRecord& table = parts->GetGameState().GetRecord();
    int countdown = kBoxSeconds;
    switch (DecideExit(LeaveRequestsOf(table, app->GetChairNo()), app->IsRandomSeatRoom(), app->IsLeaveLocked())) {
    case ExitChoice::KeepPlaying:
        // The box only informs: whichever button ends it, 0 is returned and the player stays in
        // the game.
        app->ShowModalBox("生命不息，战斗不止，请继续游戏。\r\n(如果有玩家长时间不活动，请您等待2分钟后再退出)", "确定",
                          "取消", countdown, 0, 0, 0, FALSE, FALSE);
        return 0;
    case ExitChoice::ConfirmPenalty:
        // Only IDCANCEL keeps the player at the table; every other result of the box accepts the
        // penalty and returns 1.
        return app->ShowModalBox("游戏还没有结束，现在退出要扣你分，还要扣你银子。确定退出吗？", "确定", "取消",
                                 countdown, kQuestionBox, 0, 0, FALSE, FALSE) != IDCANCEL;
    case ExitChoice::AskOthers:
        break;
    }
    PlaySoundResource(SND_WARNING);
    CExitRequestDlg dialog(this, table, *connection);
    // Leaving needs IDOK from the request box; a cancelled box, or one that could not be created,
    // counts as staying.
    return dialog.DoModal() == IDOK;
}
