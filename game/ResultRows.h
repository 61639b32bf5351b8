#pragma once
// The texts the result dialog shows for a game's result record: the base-score line and one
// row per chair (name with the banker marked, 讨赏 rewards with their worth, score change).
#include "platform/mfc/CString.h"
#include "rules/protocol/ZelkRecords.h"

struct ResultRowTexts {
    CString name;
    CString reward;  // empty for a chair without rewards
    CString score;
};

CString FormatBaseScoreLine(const GameResultRecord& result);
// chair 0..2; seatName the name of the chair's player.
ResultRowTexts FormatResultRow(const GameResultRecord& result, int chair, const char* seatName);
