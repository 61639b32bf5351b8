/*
 * Checks how the three chairs of a game map to the seats on screen, which depend on the player's
 * own chair. The first test makes an application for each own chair, then a geometry object, and
 * follows the mapping both ways. The second needs no object and checks the static helpers: seat
 * order, cross seats and sizes. Both rest on one cycle, since one chair back must be the next
 * seat.
 */
#include "game/TableObject.h"
#include "tests/game/TestZelkApp.h"

#include <gtest/gtest.h>

namespace {

class CGeometry : public CTableObject {};

}  // namespace

TEST(TableGeometry, ChairsAndSeatsMapBothWaysForEveryOwnChair)
{
    struct Case {
        int own;
        int left, right;  // chairs at seats 0 and 2
    } cases[] = {{0, 1, 2}, {1, 2, 0}, {2, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.own);
        CTestZelkApp app(c.own);
        CGeometry geometry;
        EXPECT_EQ(geometry.ChairToSeat(c.own), SEAT_OWN);
        EXPECT_EQ(geometry.ChairToSeat(c.left), SEAT_LEFT);
        EXPECT_EQ(geometry.ChairToSeat(c.right), SEAT_RIGHT);
        EXPECT_EQ(geometry.SeatToChair(SEAT_OWN), c.own);
        EXPECT_EQ(geometry.SeatToChair(SEAT_LEFT), c.left);
        EXPECT_EQ(geometry.SeatToChair(SEAT_RIGHT), c.right);
        for (int bad : {-1, 3, 7}) EXPECT_EQ(geometry.ChairToSeat(bad), -1);
        // Seat 1 is a valid seat number elsewhere, but with three chairs nobody sits there, so it
        // gives -1 like a number out of range.
        for (int bad : {-1, 1, 4}) EXPECT_EQ(geometry.SeatToChair(bad), -1);
        // Play runs from chair c to chair c + 2 mod 3, which is the seat order 0 -> 3 -> 2.
        for (int chair = 0; chair < 3; ++chair) {
            EXPECT_EQ(geometry.ChairToSeat(CTableObject::PrevChair(chair)),
                      CTableObject::NextSeat(geometry.ChairToSeat(chair)));
        }
    }
}

TEST(TableGeometry, SeatOrderCrossSeatsAndSizes)
{
    EXPECT_EQ(CTableObject::NextSeat(0), 3);
    EXPECT_EQ(CTableObject::NextSeat(3), 2);
    EXPECT_EQ(CTableObject::NextSeat(2), 0);
    EXPECT_EQ(CTableObject::NextSeat(1), 0);
    EXPECT_EQ(CTableObject::NextSeat(9), 0);
    EXPECT_EQ(CTableObject::NextChairUp(2), 0);
    EXPECT_EQ(CTableObject::PrevChair(0), 2);

    struct Case {
        int seat, a, b;
    } cases[] = {{0, 1, 3}, {2, 1, 3}, {1, 0, 2}, {3, 0, 2}, {4, -7, -8}, {-1, -7, -8}};
    // The outputs start at -7 and -8, so the rows for seats 4 and -1 prove that an unknown seat
    // leaves both untouched.
    for (const Case& c : cases) {
        int a = -7, b = -8;
        CTableObject::GetCrossSeats(c.seat, a, b);
        EXPECT_EQ(a, c.a) << c.seat;
        EXPECT_EQ(b, c.b) << c.seat;
    }
    EXPECT_EQ(CTableObject::GetPlateWidth(), 250);
    EXPECT_EQ(CTableObject::GetPlateHeight(), 58);
    EXPECT_EQ(CTableObject::GetCardStep(), 28);
}
