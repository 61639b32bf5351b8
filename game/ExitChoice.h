#pragma once
// What closing the window during a running game offers a player: keep playing, leave at the
// penalty after a question, or the dialog that first asks the other players' consent.
#include "rules/protocol/ZelkRecords.h"

enum class ExitChoice { KeepPlaying, ConfirmPenalty, AskOthers };

// Requests to leave one may make in a game; after them only the boxes are offered.
constexpr int MAX_LEAVE_REQUESTS = 2;

// myRequests: the leave requests made in this game.
ExitChoice DecideExit(int myRequests, bool randomSeatRoom, bool leaveLockedRoom);

// The table state's count of leave requests of a chair (0 for a chair outside the table).
int LeaveRequestsOf(const GameInfoRecord& table, int chair);
void CountLeaveRequest(GameInfoRecord& table, int chair);
