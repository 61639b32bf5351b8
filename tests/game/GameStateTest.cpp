#include "game/GameState.h"
#include "tests/game/TestZelkApp.h"
#include "rules/protocol/TableStatusBits.h"
#include "tests/support/Surface.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

GameStartRecord MakeStart()
{
    GameStartRecord start;
    // Fields not set below are zero, so no test depends on stray memory.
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
    // The filler 60 differs from the zero of a fresh state, so a wrongly copied second hand would
    // be noticed.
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
    // A reference to the live record: values written before LoadStart and the checks after it
    // concern the same object.
    GameInfoRecord& r = state.GetRecord();
    // These are set to nonzero values first, so that a load which cleared the whole record would
    // be caught.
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
    // The getter answers from TableChair, set to 1 before the load.
    EXPECT_EQ(state.GetLastThrowChair(), 1);
    EXPECT_EQ(r.Chairs[2].Rewards, 3);
    // A new game forgets the leave requests of the last one.
    EXPECT_EQ(r.ChairWords[0], 0);
    EXPECT_EQ(r.ChairWords[2], 0);

    // Adds the bit to the status instead of assigning it, so the game still counts as running.
    r.Status |= TS_MUST_BEAT;
    // Two throws since the table was cleared mean the round is already under way.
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
    // Only the status changes between the two calls, so it alone decides whether entering finds a
    // running game.
    state.GetRecord().Status = TS_PLAYING | TS_THROWING;
    state.OnGameEntered();
    EXPECT_TRUE(state.IsPlaying());
    const RECT banner = CGameState::GetBannerRect();
    EXPECT_EQ(banner.left, 0);
    EXPECT_EQ(banner.top, 0);
    EXPECT_EQ(banner.right, 180);
    EXPECT_EQ(banner.bottom, 50);
}

// In the row with 0x100 the low byte is 0, so chair 0 stands alone against two 1s. 0x101 has the
// low byte 1, which puts the three chairs on one side and gives -1.
TEST(GameState, TheBankerIsTheChairAloneOnItsSide)
{
    struct Case {
        int32_t sides[3];
        int banker;
    } cases[] = {
        {{0, 1, 1}, 0}, {{1, 0, 1}, 1}, {{1, 1, 0}, 2}, {{1, 1, 1}, -1}, {{-1, -1, -1}, -1},
        {{0x100, 1, 1}, 0},   // only the low byte counts
        {{0x101, 1, 1}, -1},
    };
    for (const Case& c : cases) {
        CGameState state;
        for (int chair = 0; chair < 3; ++chair) state.GetRecord().Chairs[chair].Side = c.sides[chair];
        EXPECT_EQ(state.FindBankerChair(), c.banker) << c.sides[0] << " " << c.sides[1] << " " << c.sides[2];
    }
}

namespace {

// Yellow pixels of the banner drawn on black, in the rows of the base score and the banker;
// and the background mode and text colour the context is left with (opaque white before).
struct BannerContext {
    int bkMode;
    COLORREF textColor;
};

void CountBannerPixels(const CGameState& state, int& scoreRow, int& bankerRow, BannerContext* after = nullptr)
{
    CSurface surface(180, 50);
    CDC& dc = *CDC::FromHandle(surface.Dc());
    surface.Fill(RGB(0, 0, 0));
    ::SetBkMode(dc, OPAQUE);
    ::SetTextColor(dc, RGB(0xff, 0xff, 0xff));
    state.DrawBanner(dc);
    if (after) *after = {::GetBkMode(dc), ::GetTextColor(dc)};
    scoreRow = bankerRow = 0;
    for (int y = 0; y < 50; ++y) {
        for (int x = 0; x < 180; ++x) {
            if (surface.At(x, y) == RGB(0xff, 0xff, 0)) ++(y < 24 ? scoreRow : bankerRow);
        }
    }
}

}  // namespace

TEST(GameState, BannerShowsScoreAndBankerOnlyWhileAGameRuns)
{
    CTestZelkApp app(0);
    CGameState state;
    GameStartRecord start = MakeStart();
    // Chair 1 is made the banker, because its seat has a name to draw.
    start.Sides[0] = 1;
    start.Sides[1] = 0;
    start.Sides[2] = 1;
    int scoreRow = 0, bankerRow = 0;
    BannerContext after = {};
    CountBannerPixels(state, scoreRow, bankerRow, &after);
    EXPECT_EQ(scoreRow + bankerRow, 0) << "no game in progress";
    EXPECT_EQ(after.bkMode, OPAQUE);
    EXPECT_EQ(after.textColor, RGB(0xff, 0xff, 0xff));

    state.LoadStart(start);
    CountBannerPixels(state, scoreRow, bankerRow);
    EXPECT_GT(scoreRow, 0);
    EXPECT_GT(bankerRow, 0);
    // The banker's seat name follows the label: chair 0, the own seat, has no name here.
    state.GetRecord().Chairs[0].Side = 0;
    state.GetRecord().Chairs[1].Side = 1;
    int labelOnly = 0;
    CountBannerPixels(state, scoreRow, labelOnly);
    EXPECT_GT(labelOnly, 0);
    // bankerRow still holds the count with chair 1 as banker, label and name together, so the
    // difference is the name.
    EXPECT_GT(bankerRow, labelOnly);
    state.GetRecord().Chairs[0].Side = 1;
    state.GetRecord().Chairs[1].Side = 0;

    state.GetRecord().Chairs[1].Side = 1;  // nobody alone on a side
    CountBannerPixels(state, scoreRow, bankerRow, &after);
    EXPECT_EQ(scoreRow + bankerRow, 0);
    // The banner still sets its transparent yellow text before it finds no banker.
    EXPECT_EQ(after.bkMode, TRANSPARENT);
    EXPECT_EQ(after.textColor, COLORREF(0x00ffff));
    // A banker is put back first, so the empty banner below comes from the end of the game and not
    // from a missing banker.
    state.GetRecord().Chairs[1].Side = 0;
    state.OnGameEnd();
    CountBannerPixels(state, scoreRow, bankerRow);
    EXPECT_EQ(scoreRow + bankerRow, 0);
}
