#include "game/GameState.h"
#include "rules/protocol/TableStatusBits.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

GameStartRecord MakeStart()
{
    GameStartRecord start;
    std::memset(&start, 0, sizeof start);
    start.GameNumber = 12;
    start.SilverUnit = 50;
    start.BaseScore = 30;
    start.CurrentChair = 2;
    start.Status = TS_PLAYING | TS_THROWING;
    start.Dealer = 2;
    start.FirstPlayer = 2;
    start.TurnSeconds = 20;
    start.ReportedLimit = 77;
    start.ReportedRuleValue = 2;
    start.AnyChairFlag4000 = 1;
    start.Sides[0] = 1;
    start.Sides[1] = 1;
    start.Sides[2] = 0;
    for (int i = 0; i < RECORD_HAND_SLOTS; ++i) start.OwnHand[i] = i + 3;
    for (int i = 0; i < RECORD_HAND_SLOTS; ++i) start.SecondHand[i] = 60;
    start.BottomCards[0] = 104;
    start.BottomCards[1] = 105;
    start.BottomCards[2] = 107;
    return start;
}

}  // namespace

TEST(GameState, StartRecordFillsItsFieldsAndKeepsTheOthers)
{
    CGameState state;
    EXPECT_FALSE(state.IsPlaying());
    EXPECT_TRUE(state.IsIdle());
    GameInfoRecord& r = state.GetRecord();
    r.TotalScores[1] = 400;
    r.TableChair = 1;
    r.Chairs[2].Rewards = 3;
    r.ChairWords[0] = 2;  // two leave requests in the last game
    r.ChairWords[2] = 1;

    state.LoadStart(MakeStart());
    EXPECT_TRUE(state.IsPlaying());
    EXPECT_EQ(state.GetRound(), 12);
    EXPECT_EQ(r.SilverUnit, 50);
    EXPECT_EQ(state.GetBaseScore(), 30);
    EXPECT_EQ(r.CurrentChair, 2);
    EXPECT_EQ(r.Dealer, 2);
    EXPECT_EQ(state.GetFirstPlayer(), 2);
    EXPECT_EQ(state.GetTurnSeconds(), 20);
    EXPECT_EQ(r.ReportedLimit, 77);
    EXPECT_EQ(r.ReportedRuleValue, 2);
    EXPECT_TRUE(state.IsForcedLeaveForbidden());
    EXPECT_FALSE(state.IsMustBeat());
    EXPECT_EQ(r.Chairs[0].Side, 1);
    EXPECT_EQ(r.Chairs[2].Side, 0);
    for (int i = 0; i < RECORD_HAND_SLOTS; ++i) EXPECT_EQ(r.OwnHand[i], i + 3);
    EXPECT_EQ(r.BottomCards[2], 107);
    // The other chair's hand of the start record is not the table state's second hand.
    EXPECT_EQ(r.SecondHand[0], 0);
    // Fields the start record does not carry stay.
    EXPECT_EQ(r.TotalScores[1], 400);
    EXPECT_EQ(state.GetLastThrowChair(), 1);
    EXPECT_EQ(r.Chairs[2].Rewards, 3);
    // A new game forgets the leave requests of the last one.
    EXPECT_EQ(r.ChairWords[0], 0);
    EXPECT_EQ(r.ChairWords[2], 0);

    r.Status |= TS_MUST_BEAT;
    r.ThrowsSinceClear = 2;
    EXPECT_TRUE(state.IsMustBeat());
    EXPECT_FALSE(state.IsNewRound());
    state.OnGameEnd();
    EXPECT_FALSE(state.IsPlaying());
}

TEST(GameState, EnteringMarksAGameInProgressOnlyWhenTheStatusSaysSo)
{
    CGameState state;
    state.OnGameEntered();
    EXPECT_FALSE(state.IsPlaying());
    state.GetRecord().Status = TS_PLAYING | TS_THROWING;
    state.OnGameEntered();
    EXPECT_TRUE(state.IsPlaying());
    const RECT banner = CGameState::GetBannerRect();
    EXPECT_EQ(banner.right, 180);
    EXPECT_EQ(banner.bottom, 50);
}
