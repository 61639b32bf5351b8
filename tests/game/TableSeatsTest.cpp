// The seat plates: the clock's digits, the reward markers and what a plate repaint covers, held
// within bounds whatever the server reports, and the score shown only when it is not 0.
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <string>
#include <vector>

#include "game/CardArea.h"
#include "rules/Cards.h"
#include "rules/protocol/TableStatusBits.h"
#include "game/TableSeats.h"
#include "platform/mfc/CDC.h"
#include "tests/game/TestCardHost.h"
#include "tests/game/TestZelkApp.h"
#include "tests/platform/TestFiles.h"

namespace {

TEST(TableSeats, ClockShowsTwoDigitsHeldTo00To99)
{
    const struct {
        int countdown;
        int tens, ones;
    } rows[] = {{7, 0, 7}, {0, 0, 0}, {42, 4, 2}, {99, 9, 9}, {100, 9, 9}, {12345, 9, 9}, {-1, 0, 0}, {INT_MIN, 0, 0}};
    for (const auto& row : rows) {
        int digits[2] = {-7, -7};
        GetClockDigits(row.countdown, digits);
        EXPECT_EQ(digits[0], row.tens) << row.countdown;
        EXPECT_EQ(digits[1], row.ones) << row.countdown;
    }
}

TEST(TableSeats, RewardMarkersAreHeldTo32AndTheRepaintCoversThem)
{
    CTestCardHost host;
    CCardArea cards(&host);
    CTableSeats seats(&host, &cards);
    const struct {
        int rewards;
        int markers;
        int beyond;  // pixels the repaint reaches past the plate's end
    } rows[] = {{0, 0, 0}, {9, 9, 0}, {11, 11, 56}, {32, 32, 28 * 23}, {1000, 32, 28 * 23}, {-5, 0, 0}};
    for (const auto& row : rows) {
        for (const int seat : {SEAT_LEFT, SEAT_RIGHT, SEAT_OWN}) seats.GetPlate(seat).Rewards = row.rewards;
        const RECT own = seats.GetPlateRect(SEAT_OWN), right = seats.GetPlateRect(SEAT_RIGHT),
                   left = seats.GetPlateRect(SEAT_LEFT);
        EXPECT_EQ(seats.GetRewardMarkers(SEAT_OWN), row.markers) << row.rewards;
        EXPECT_EQ(seats.GetPlateRepaintRect(SEAT_OWN).right, own.right + row.beyond) << row.rewards;
        EXPECT_EQ(seats.GetPlateRepaintRect(SEAT_RIGHT).top, right.top - row.beyond) << row.rewards;
        EXPECT_EQ(seats.GetPlateRepaintRect(SEAT_LEFT).bottom, left.bottom + row.beyond) << row.rewards;
        if (row.markers == 0) continue;
        // The last marker starts within what the repaint covers, one step from its end.
        const POINT last = seats.GetRewardMarkerPos(SEAT_OWN, row.markers - 1);
        EXPECT_LT(last.x, seats.GetPlateRepaintRect(SEAT_OWN).right) << row.rewards;
        EXPECT_GE(last.x + REWARD_MARKER_STEP, seats.GetPlateRepaintRect(SEAT_OWN).right) << row.rewards;
        EXPECT_EQ(last.y, own.top + 2);
    }
    // The banker mark widens the repaint towards it.
    seats.GetPlate(SEAT_OWN).Rewards = 0;
    seats.GetPlate(SEAT_OWN).Banker = true;
    EXPECT_EQ(seats.GetPlateRepaintRect(SEAT_OWN).left, seats.GetPlateRect(SEAT_OWN).left - 60);
}

TEST(TableSeats, ScoreIsShownOnlyWhenNotZero)
{
    CTestCardHost host;
    CCardArea cards(&host);
    CTableSeats seats(&host, &cards);
    const RECT plate = seats.GetPlateRect(SEAT_OWN);
    // The score and "分" stand at the plate's right end, the name is centred.
    const auto yellowAtTheEnd = [&](int score) {
        seats.GetPlate(SEAT_OWN).Score = score;
        CTestSurface surface(CTestCardHost::kWidth, CTestCardHost::kHeight, RGB(0, 0, 0));
        CDC dc;
        dc.Attach(surface.Dc());
        seats.DrawPlate(dc, SEAT_OWN);
        dc.Detach();
        int yellow = 0;
        for (int y = plate.top + 30; y < plate.bottom; ++y) {
            for (int x = plate.right - 70; x < plate.right; ++x) {
                const DWORD p = surface.At(x, y);
                if ((p >> 16) > 200 && ((p >> 8) & 0xff) > 200 && (p & 0xff) < 80) ++yellow;
            }
        }
        return yellow;
    };
    EXPECT_EQ(yellowAtTheEnd(0), 0);
    EXPECT_GT(yellowAtTheEnd(25), 0);
    EXPECT_GT(yellowAtTheEnd(-8), 0);
}

TEST(TableSeats, MarkersAndClockDigitsComeFromTheProgramsBitmaps)
{
    CTestCardHost host;
    CCardArea cards(&host);
    CTableSeats seats(&host, &cards);
    const RECT plate = seats.GetPlateRect(SEAT_OWN);
    seats.GetPlate(SEAT_OWN).Rewards = 3;
    CTestSurface surface(CTestCardHost::kWidth, CTestCardHost::kHeight, RGB(0, 0, 0));
    CDC dc;
    dc.Attach(surface.Dc());
    seats.DrawPlate(dc, SEAT_OWN);
    // Markers 0..2 stand in the strip along the plate's top, the fourth place stays empty.
    const auto painted = [&](const RECT& r) {
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) n += surface.At(x, y) != 0 ? 1 : 0;
        return n;
    };
    for (int i = 0; i < 4; ++i) {
        const POINT at = seats.GetRewardMarkerPos(SEAT_OWN, i);
        EXPECT_EQ(painted(RECT{at.x + 4, at.y + 4, at.x + 20, at.y + 20}) > 0, i < 3) << i;
    }
    EXPECT_EQ(seats.GetRewardMarkerPos(SEAT_OWN, 0).y, plate.top + 2);

    // The clock's two digits differ by the countdown.
    host.state.GetRecord().TurnSeconds = 17;
    seats.SetTurn(SEAT_OWN);
    const RECT clock = seats.GetClockRect(SEAT_OWN);
    const RECT ones{clock.left + 24, clock.top + 18, clock.left + 37, clock.top + 41};
    const auto digitPixels = [&] {
        std::vector<DWORD> pixels;
        for (int y = ones.top; y < ones.bottom; ++y)
            for (int x = ones.left; x < ones.right; ++x) pixels.push_back(surface.At(x, y));
        return pixels;
    };
    seats.DrawClock(dc);
    const std::vector<DWORD> seven = digitPixels();
    EXPECT_GT(painted(ones), 0);
    seats.SetCountdown(11);
    seats.DrawClock(dc);
    EXPECT_NE(digitPixels(), seven);
    dc.Detach();
}

// The plate names the player and, while the seat holds cards, how many: "name (12)".
TEST(TableSeats, PlateTextCountsTheCardsHeld)
{
    CTestCardHost host;
    CCardArea cards(&host);
    cards.ResetHandLayout();
    CTableSeats seats(&host, &cards);
    std::snprintf(seats.GetPlate(SEAT_RIGHT).Name, sizeof seats.GetPlate(SEAT_RIGHT).Name, "amy");
    CTestSurface surface(CTestCardHost::kWidth, CTestCardHost::kHeight, RGB(0, 0, 0));
    CDC dc;
    dc.Attach(surface.Dc());
    for (const int held : {0, 12, 1}) {
        CardId hand[HAND_SLOTS];
        ClearCardList(hand, HAND_SLOTS);
        for (int i = 0; i < held; ++i) hand[i] = 0;
        cards.SetHandCentered(SEAT_RIGHT, held, hand);
        seats.DrawPlate(dc, SEAT_RIGHT);
        EXPECT_STREQ(seats.GetPlate(SEAT_RIGHT).Text, held ? ("amy (" + std::to_string(held) + ")").c_str() : "amy");
    }
    dc.Detach();
}

// The banker is every chair on the first player's side; a side byte of -1 is nobody's.
TEST(TableSeats, BankerIsMarkedByTheFirstPlayersSide)
{
    CTestZelkApp app(0);  // chair 0 at my seat, 1 at the left, 2 at the right
    CTestCardHost host;
    CCardArea cards(&host);
    CTableSeats seats(&host, &cards);
    struct Row {
        int32_t sides[3];
        int first;
        bool own, left, right;
    };
    const Row rows[] = {
        {{1, 0, 0}, 0, true, false, false},
        {{1, 0, 0}, 1, false, true, true},
        {{-1, -1, 0}, 0, false, false, false},
        {{0x1FF, 0x2FF, 0}, 1, false, false, false},  // the low byte -1
        {{0x101, 1, 0}, 0, true, true, false},       // the low byte counts
        {{1, 0, 0}, 3, false, false, false},         // no chair leads
    };
    for (const Row& row : rows) {
        host.state.GetRecord().FirstPlayer = row.first;
        seats.MarkBanker(row.sides);
        const std::string trace = std::to_string(row.sides[0]) + " " + std::to_string(row.sides[1]) + " " +
                                  std::to_string(row.sides[2]) + " first " + std::to_string(row.first);
        EXPECT_EQ(seats.GetPlate(SEAT_OWN).Banker, row.own) << trace;
        EXPECT_EQ(seats.GetPlate(SEAT_LEFT).Banker, row.left) << trace;
        EXPECT_EQ(seats.GetPlate(SEAT_RIGHT).Banker, row.right) << trace;
        EXPECT_FALSE(seats.GetPlate(SEAT_TOP).Banker) << trace;
    }
}

// A restored table: between games only the ready marks show again; in a running game every
// seat is ready, the banker is marked and the marks are hidden; the rewards come along.
TEST(TableSeats, RestoredTableTakesReadyBankerAndRewardsFromTheRecord)
{
    CTestZelkApp app(0);
    CTestCardHost host;
    CCardArea cards(&host);
    CTableSeats seats(&host, &cards);
    GameInfoRecord& record = host.state.GetRecord();
    for (int chair = 0; chair < 3; ++chair) {
        record.Chairs[chair].Side = chair == 2 ? 0 : 1;
        record.Chairs[chair].Rewards = chair + 2;
    }
    record.FirstPlayer = 2;

    record.Status = 0;
    seats.LoadGameState();
    EXPECT_TRUE(seats.IsShowingReadyMarks());
    EXPECT_FALSE(seats.GetPlate(SEAT_OWN).Ready);
    EXPECT_FALSE(seats.GetPlate(SEAT_RIGHT).Banker);
    EXPECT_EQ(seats.GetPlate(SEAT_LEFT).Rewards, 3);

    record.Status = TS_PLAYING | TS_THROWING;
    seats.LoadGameState();
    EXPECT_FALSE(seats.IsShowingReadyMarks());
    for (const int seat : {SEAT_LEFT, SEAT_TOP, SEAT_RIGHT, SEAT_OWN}) EXPECT_TRUE(seats.GetPlate(seat).Ready) << seat;
    EXPECT_TRUE(seats.GetPlate(SEAT_RIGHT).Banker);  // chair 2, alone on the first player's side
    EXPECT_FALSE(seats.GetPlate(SEAT_OWN).Banker);
    EXPECT_FALSE(seats.GetPlate(SEAT_LEFT).Banker);
    EXPECT_EQ(seats.GetPlate(SEAT_OWN).Rewards, 2);
    EXPECT_EQ(seats.GetPlate(SEAT_RIGHT).Rewards, 4);
}

}  // namespace
