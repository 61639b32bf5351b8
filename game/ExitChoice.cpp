/*
 * Decides what closing the window offers and keeps the per-chair request count in the game record,
 * ignoring chairs outside it.
 */
#include "game/ExitChoice.h"

// A random-seat room always gives KeepPlaying. Elsewhere requests 0 and 1 lead to AskOthers, even
// in a leave-locked room; from 2 on the lock decides.
ExitChoice DecideExit(int myRequests, bool randomSeatRoom, bool leaveLockedRoom)
{
    if (myRequests < MAX_LEAVE_REQUESTS && !randomSeatRoom) return ExitChoice::AskOthers;
    return leaveLockedRoom || randomSeatRoom ? ExitChoice::KeepPlaying : ExitChoice::ConfirmPenalty;
}

int LeaveRequestsOf(const GameInfoRecord& table, int chair)
{
    return chair >= 0 && chair < RECORD_CHAIRS ? table.ChairWords[chair] : 0;
}

void CountLeaveRequest(GameInfoRecord& table, int chair)
{
    if (chair >= 0 && chair < RECORD_CHAIRS) ++table.ChairWords[chair];
}
