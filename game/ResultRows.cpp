#include "game/ResultRows.h"

#include <cstddef>

// The words of the record the dialog reads, by their index in 32-bit words.
static_assert(offsetof(GameResultRecord, Banker) == 4 * 4);
static_assert(offsetof(GameResultRecord, BaseScore) == 38 * 4);
static_assert(offsetof(GameResultRecord, ScoreChanges) == 72 * 4);
static_assert(offsetof(GameResultRecord, Rewards) == 259 * 4);

CString FormatBaseScoreLine(const GameResultRecord& result)
{
    CString line;
    line.Format("基础分：%d分", result.BaseScore);
    return line;
}

ResultRowTexts FormatResultRow(const GameResultRecord& result, int chair, const char* seatName)
{
    ResultRowTexts row;
    row.name.Format(chair == result.Banker ? "%s(包王)" : "%s", seatName);
    const int rewards = result.Rewards[chair];
    // Each reward is worth half the base score, rounded down.
    if (rewards > 0) row.reward.Format("%d赏（%d分）", rewards, rewards * (result.BaseScore / 2));
    row.score.Format("%d分", result.ScoreChanges[chair]);
    return row;
}
