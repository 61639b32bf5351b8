// Seat plates: the players' names, ready, banker, score and reward fields, and the turn state.
#include "game/TableSeats.h"

#include <cstring>

#include "framework/GameApp.h"
#include "framework/RecordFields.h"
#include "game/GameState.h"
#include "net/PvkTextField.h"

// Goes by seat and asks SeatToChair for the chair, so the plates follow the viewer's own place. A
// seat without a chair, or a chair without a user, gets id 0 and an empty name, which wipes a
// player who has left. Ready, Banker, Score and Rewards stay as they were.
void CTableSeats::LoadNames()
{
    CGameApp* app = CGameApp::GetCurrent();
    for (int seat = 0; seat < SEAT_PLATES; ++seat) {
        SeatPlate& plate = m_plates[seat];
        plate.Chair = SeatToChair(seat);
        const UserRecord* user = app && plate.Chair >= 0 ? app->GetSeatRecord(plate.Chair) : nullptr;
        plate.UserId = user ? static_cast<uint32_t>(user->userId) : 0;
        CopyTextToField(plate.Name, sizeof plate.Name, user ? user->name : "");
    }
    m_showReady = true;
}

void CTableSeats::ClearScores()
{
    for (SeatPlate& plate : m_plates) {
        plate.Banker = false;
        plate.Score = 0;
        plate.Rewards = 0;
    }
    m_showReady = true;
}

void CTableSeats::SetReadyMarks(bool show)
{
    for (SeatPlate& plate : m_plates) plate.Ready = show;
}

void CTableSeats::ClearReady()
{
    SetReadyMarks(false);
}

void CTableSeats::MarkReady(int chair)
{
    m_showReady = true;
    const int seat = ChairToSeat(chair);
    if (seat < 0) return;
    m_plates[seat].Ready = true;
    if (m_host && m_host->GetAreaWindow()) InvalidateRect(m_host->GetAreaWindow(), nullptr, TRUE);
}

// sides is indexed by chair and compared by its low byte, so 255 counts as -1. With sides {1, 0,
// 1} and first player 0, chairs 0 and 2 get the mark and chair 1 loses it. A first player outside
// 0..2 makes banker -1, which the test against -1 keeps from matching, so no seat is marked.
void CTableSeats::MarkBanker(const int32_t* sides)
{
    if (!m_host) return;
    const int first = m_host->GetGameState().GetFirstPlayer();
    const int banker = first >= 0 && first < TABLE_CHAIRS ? static_cast<int8_t>(sides[first]) : -1;
    for (int chair = 0; chair < TABLE_CHAIRS; ++chair) {
        const int seat = ChairToSeat(chair);
        if (seat < 0) continue;
        const int side = static_cast<int8_t>(sides[chair]);
        m_plates[seat].Banker = side != -1 && side == banker;
    }
}

void CTableSeats::OnNewGame()
{
    ClearScores();
    SetReadyMarks(true);
    ClearTurn();
    // Has to come after ClearScores, which turns the marks on. The Ready flags stay true, so names
    // keep the ready colour while the marks are hidden.
    m_showReady = false;
}

void CTableSeats::LoadGameState()
{
    if (!m_host) return;
    const GameInfoRecord& record = m_host->GetGameState().GetRecord();
    if (record.Status == 0) {
        m_showReady = true;
    } else {
        SetReadyMarks(true);
        const int32_t sides[TABLE_CHAIRS] = {record.Chairs[0].Side, record.Chairs[1].Side, record.Chairs[2].Side};
        MarkBanker(sides);
        m_showReady = false;
    }
    // Rewards are taken over whatever the status is.
    for (int chair = 0; chair < TABLE_CHAIRS; ++chair) {
        const int seat = ChairToSeat(chair);
        if (seat >= 0) m_plates[seat].Rewards = record.Chairs[chair].Rewards;
    }
}

void CTableSeats::ClearTurn()
{
    m_countdown = 0;
    m_turnSeat = 0;
    m_clockShown = false;
    m_newRound = false;
    m_playPhase = false;
}

void CTableSeats::SetTurn(int seat)
{
    m_clockShown = true;
    m_turnSeat = seat;
    m_countdown = m_host ? m_host->GetGameState().GetTurnSeconds() : 0;
}
