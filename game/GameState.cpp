#include "game/GameState.h"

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
    if (!IsIdle()) m_playing = true;
}

void CGameState::OnGameEnd()
{
    m_playing = false;
}

bool CGameState::IsMustBeat() const
{
    return (m_record.Status & TS_MUST_BEAT) != 0;
}
