// The main frame's answer to closing the window while a game runs.
#include "game/ExitChoice.h"
#include "game/ExitRequestDlg.h"
#include "game/GameSounds.h"
#include "game/MainFrame.h"
#include "game/ZelkApp.h"
#include "framework/GameUtil.h"

namespace {

constexpr int kBoxSeconds = 5;
constexpr int kQuestionBox = 0x21;  // OK and Cancel with a question mark

}  // namespace

// Returns 0 to stay and non-zero to leave. The choice is made from this chair's leave requests in
// the table record, the kind of room and the leave lock.
int CMainFrame::ConfirmExit()
{
    CZelkApp* app = CZelkApp::GetCurrent();
    if (!app) return CGameFrameWnd::ConfirmExit();
    GameInfoRecord& table = app->GetGameState().GetRecord();
    int countdown = kBoxSeconds;
    switch (DecideExit(LeaveRequestsOf(table, app->GetChairNo()), app->IsRandomSeatRoom(), app->IsLeaveLocked())) {
    case ExitChoice::KeepPlaying:
        app->ShowModalBox("生命不息，战斗不止，请继续游戏。\r\n(如果有玩家长时间不活动，请您等待2分钟后再退出)", "确定",
                          "取消", countdown, 0, 0, 0, FALSE, FALSE);
        return 0;
    case ExitChoice::ConfirmPenalty:
        // Every answer other than IDCANCEL counts as consent to leave.
        return app->ShowModalBox("游戏还没有结束，现在退出要扣你分，还要扣你银子。确定退出吗？", "确定", "取消",
                                 countdown, kQuestionBox, 0, 0, FALSE, FALSE) != IDCANCEL;
    case ExitChoice::AskOthers:
        break;
    }
    PlaySoundResource(SND_WARNING);
    // The box works on the live record, not a copy, so a request counted there is seen by
    // DecideExit at the next attempt to close. Asking ends as Cancel and so returns 0 here.
    CExitRequestDlg dialog(this, table, app->GetZelkConnection());
    return dialog.DoModal() == IDOK;
}
