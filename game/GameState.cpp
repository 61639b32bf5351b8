#include "game/GameState.h"

#include "framework/GameApp.h"
#include "game/GameAppParts.h"
#include "game/TableRepaint.h"
#include "game/TableView.h"
#include "rules/protocol/TableStatusBits.h"

#include <cstring>

CGameState::CGameState()
{
    std::memset(&m_record, 0, sizeof m_record);
}

void CGameState::LoadStart(const GameStartRecord& start)
{
    GameInfoRecord& r = m_record;
    r.GameNumber = start.GameNumber;
    r.SilverUnit = start.SilverUnit;
    r.BaseScore = start.BaseScore;
    r.CurrentChair = start.CurrentChair;
    r.Status = start.Status;
    r.Dealer = start.Dealer;
    r.FirstPlayer = start.FirstPlayer;
    r.TurnSeconds = start.TurnSeconds;
    r.ReportedLimit = start.ReportedLimit;
    r.ReportedRuleValue = start.ReportedRuleValue;
    r.AnyChairFlag4000 = start.AnyChairFlag4000;
    for (int c = 0; c < RECORD_CHAIRS; ++c) r.Chairs[c].Side = start.Sides[c];
    std::memcpy(r.OwnHand, start.OwnHand, sizeof r.OwnHand);
    std::memcpy(r.BottomCards, start.BottomCards, sizeof r.BottomCards);
    // The leave requests are counted per game: a player who asked in the last game may ask
    // again in this one.
    std::memset(r.ChairWords, 0, sizeof r.ChairWords);
    m_playing = true;
}

void CGameState::OnGameEntered()
{
    // The flag is only raised here; an idle record leaves it as it was.
    if (!IsIdle()) m_playing = true;
}

void CGameState::OnGameEnd()
{
    m_playing = false;
    RepaintBanner();  // the banker and the base score leave the table with the game
}

bool CGameState::IsMustBeat() const
{
    return (m_record.Status & TS_MUST_BEAT) != 0;
}

int CGameState::FindBankerChair() const
{
    for (int chair = 0; chair < RECORD_CHAIRS; ++chair) {
        // A chair counts itself too, so a count of 1 means alone. With four chairs whose low bytes
        // are 1, 1, 0, 1 the counts run 3, 3, 1, and chair 2 is returned.
        int same = 0;
        for (const GameInfoChair& other : m_record.Chairs) {
            same += (other.Side & 0xFF) == (m_record.Chairs[chair].Side & 0xFF) ? 1 : 0;
        }
        if (same == 1) return chair;
    }
    return -1;
}

void CGameState::DrawBanner(CDC& dc) const
{
    if (!m_playing) return;
    // Set before the banker is looked up: the context leaves in the same state with or without one.
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(RGB(0xff, 0xff, 0x00));
    const int banker = FindBankerChair();
    CGameApp* app = CGameApp::GetCurrent();
    // Without a banker the base score is left out too.
    if (banker < 0 || !app) return;
    CString text = "包王者: ";
    text += app->GetSeatName(banker);
    dc.TextOut(6, 24, text);
    text.Format("基础分: %d分 ", GetBaseScore());
    dc.TextOut(6, 4, text);
}

void CGameState::RepaintBanner() const
{
    if (CTableView* view = GetTableView()) RepaintTableArea(*view, GetBannerRect(), [this](CDC& dc) { DrawBanner(dc); });
}

IGameAppParts* GetGameAppParts()
{
    // A null application casts to null, so callers need a single check for both cases.
    return dynamic_cast<IGameAppParts*>(CGameApp::GetCurrent());
}
