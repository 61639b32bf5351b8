// The table view's drive of the score board in the main frame's advert pane.
#include "game/AdHistoryView.h"
#include "game/MainFrame.h"
#include "game/TableView.h"

namespace {

// Looked up afresh on each call. The result is null when no main frame exists or the frame has no
// board, so the callers test it.
CAdHistoryView* ScoreBoard()
{
    CMainFrame* frame = CMainFrame::GetCurrent();
    return frame ? frame->GetAdHistoryView() : nullptr;
}

}  // namespace

// changes is indexed by chair and must hold SCORE_CHAIRS entries.
void CTableView::AddRoundScores(const int32_t* changes)
{
    CAdHistoryView* board = ScoreBoard();
    if (!board) return;
    for (int chair = 0; chair < CAdHistoryView::SCORE_CHAIRS; ++chair) board->AddRoundScore(chair, changes[chair]);
}

void CTableView::RefreshScoreBoard(bool clear)
{
    CAdHistoryView* board = ScoreBoard();
    if (!board) return;
    // Clearing comes before the refresh, so the list is rebuilt from the emptied scores.
    if (clear) board->ClearScores();
    board->RefreshScoreList();
}

void CTableView::LoadScoreBoard(const int32_t* last, const int32_t* total)
{
    if (CAdHistoryView* board = ScoreBoard()) board->LoadScores(last, total);
}
