/*
 * Checks the gradient painter in two steps: first the arithmetic that turns colour stops into
 * bands of a colour and a size, then the drawing that results. The band tests need no device
 * context, since they compare lists and rectangles directly. The last test draws into a memory
 * surface and reads pixels back, relying on the same numbers. Offsets are half-open ranges counted
 * along the gradient's direction, and an end of -1 stands for the full length.
 */
#include "controls/CGradientPainter.h"
#include "tests/controls/ControlsTestSupport.h"

#include <gtest/gtest.h>

// Lets a failed comparison print a band readably. The colour appears as a hexadecimal COLORREF,
// blue byte first, so RGB(0, 200, 0) prints as c800; the return to decimal keeps the size from
// being printed in hexadecimal too.
static std::ostream& operator<<(std::ostream& out, const GradientBand& band)
{
    return out << "{" << std::hex << band.colour << std::dec << ", " << band.size << "}";
}

namespace {

constexpr COLORREF kBlack = RGB(0, 0, 0);

int TotalSize(const GradientBands& bands)
{
    int total = 0;
    for (const GradientBand& band : bands) total += band.size;
    return total;
}

}  // namespace

TEST(GradientBands, OneSegmentStepsEachChannelAndKeepsToTheBandLimit)
{
    const CGradientPainter painter;
    // Equal colours: one band of the whole length.
    EXPECT_EQ(painter.MakeSegmentBands(RGB(9, 8, 7), RGB(9, 8, 7), 50, 0, -1, CGradientPainter::kUnlimited),
              (GradientBands{{RGB(9, 8, 7), 50}}));

    // 255 steps of red over 100 pixels: one band per pixel, 2.55 a step.
    const GradientBands perPixel = painter.MakeSegmentBands(kBlack, RGB(255, 0, 0), 100, 0, -1,
                                                            CGradientPainter::kUnlimited);
    ASSERT_EQ(perPixel.size(), 100u);
    EXPECT_EQ(perPixel[1], (GradientBand{RGB(2, 0, 0), 1}));
    // The fraction is cut off: 99 * 2.55 = 252.45 gives 252. A segment stops one step short of its
    // end colour.
    EXPECT_EQ(perPixel[99], (GradientBand{RGB(252, 0, 0), 1}));

    // At most ten bands: 10 pixels each, 25.5 a step; then the cut [25, 35).
    const GradientBands ten = painter.MakeSegmentBands(kBlack, RGB(255, 0, 0), 100, 0, -1, 10);
    ASSERT_EQ(ten.size(), 10u);
    // Band u holds 25.5 * u without its fraction, for example 3 * 25.5 = 76.5 becomes 76.
    const BYTE reds[] = {0, 25, 51, 76, 102, 127, 153, 178, 204, 229};
    for (int u = 0; u < 10; ++u) EXPECT_EQ(ten[u], (GradientBand{RGB(reds[u], 0, 0), 10})) << u;
    // Cutting leaves the colours alone: 25 to 30 lies in the third band (51) and 30 to 35 in the
    // fourth (76).
    EXPECT_EQ(painter.MakeSegmentBands(kBlack, RGB(255, 0, 0), 100, 25, 35, 10),
              (GradientBands{{RGB(51, 0, 0), 5}, {RGB(76, 0, 0), 5}}));

    // A falling channel and a length that does not divide: the last band ends at the length.
    const GradientBands falling = painter.MakeSegmentBands(RGB(0, 200, 0), RGB(0, 197, 0), 10, 0, -1, 10);
    // Only three steps separate 200 from 197, so three bands result although ten are allowed. They
    // end at 10/3 = 3, 20/3 = 6 and 10.
    EXPECT_EQ(falling, (GradientBands{{RGB(0, 200, 0), 3}, {RGB(0, 199, 0), 3}, {RGB(0, 198, 0), 4}}));
}

TEST(GradientBands, StopsShareTheLengthAndAShiftRotatesTheList)
{
    CGradientPainter painter;
    EXPECT_TRUE(painter.MakeBands(120, 0, -1, CGradientPainter::kUnlimited).empty());
    painter.SetStops({RGB(1, 2, 3)});
    // A single stop has nothing to fade to, so the cut from 20 to 50 is one band of 30.
    EXPECT_EQ(painter.MakeBands(120, 20, 50, CGradientPainter::kUnlimited), (GradientBands{{RGB(1, 2, 3), 30}}));

    // (c, c, d) over 120 pixels: 60 pixels of c, then the fade to d.
    const COLORREF c = RGB(40, 80, 120), d = RGB(240, 240, 240);
    painter.SetStops({c, c, d});
    const GradientBands bands = painter.MakeBands(120, 0, -1, CGradientPainter::kUnlimited);
    ASSERT_GE(bands.size(), 3u);
    EXPECT_EQ(bands[0], (GradientBand{c, 60}));
    EXPECT_EQ(bands[1].colour, c);  // the fade starts at c
    EXPECT_EQ(TotalSize(bands), 120);
    // One step before d, after 59 of 60 pixels: red is 40 + 200 * 59 / 60 = 236.
    EXPECT_EQ(bands.back().colour, RGB(236, 237, 238));

    // Two bands of 5 pixels; a shift of 3 (or -7) moves the last 3 pixels to the front.
    painter.SetStops({kBlack, RGB(200, 0, 0)});
    EXPECT_EQ(painter.MakeShiftedBands(0, 10, 0, -1, 2), (GradientBands{{kBlack, 5}, {RGB(100, 0, 0), 5}}));
    const GradientBands rotated = {{RGB(100, 0, 0), 3}, {kBlack, 5}, {RGB(100, 0, 0), 2}};
    EXPECT_EQ(painter.MakeShiftedBands(3, 10, 0, -1, 2), rotated);
    EXPECT_EQ(painter.MakeShiftedBands(-7, 10, 0, -1, 2), rotated);
    // 13 wraps to 3. Cutting [2, 9) out of the rotated list, whose bands end at 3, 8 and 10,
    // leaves 1, 5 and 1.
    EXPECT_EQ(painter.MakeShiftedBands(13, 10, 2, 9, 2),
              (GradientBands{{RGB(100, 0, 0), 1}, {kBlack, 5}, {RGB(100, 0, 0), 1}}));
}

TEST(GradientBands, BandRectanglesCountFromTheDirectionsStartingEdge)
{
    const CRect rect(10, 20, 110, 70);
    const struct {
        int direction;
        CRect want, whole;
    } rows[] = {
        {CGradientPainter::LeftToRight, CRect(15, 20, 25, 70), CRect(15, 20, 110, 70)},
        {CGradientPainter::RightToLeft, CRect(95, 20, 105, 70), CRect(10, 20, 105, 70)},
        {CGradientPainter::TopToBottom, CRect(10, 25, 110, 35), CRect(10, 25, 110, 70)},
        {CGradientPainter::BottomToTop, CRect(10, 55, 110, 65), CRect(10, 20, 110, 65)},
    };
    CGradientPainter painter;
    for (const auto& row : rows) {
        painter.SetDirection(row.direction);
        EXPECT_TRUE(EqualRect(painter.GetBandRect(rect, 5, 15), row.want)) << row.direction;
        // With an end of -1 the rectangle reaches the edge opposite the start.
        EXPECT_TRUE(EqualRect(painter.GetBandRect(rect, 5, -1), row.whole)) << row.direction;
    }
}

TEST(GradientPainter, PaintsTheBandsAlongTheDirection)
{
    const COLORREF c = RGB(40, 80, 120), d = RGB(240, 240, 240);
    CGradientPainter painter;
    painter.SetStops({c, c, d});
    painter.SetDirection(CGradientPainter::TopToBottom);
    CTestSurface surface(10, 120, 0x123456);
    CDC* pDC = CDC::FromHandle(surface.Dc());
    painter.Draw(pDC, CRect(0, 0, 10, 120));
    EXPECT_EQ(surface.At(5, 0), ToRgb(c));
    EXPECT_EQ(surface.At(5, 59), ToRgb(c));
    EXPECT_EQ(surface.At(5, 119), ToRgb(RGB(236, 237, 238)));
    // The low byte is blue, which climbs from 120 to 238 here, so no row may be darker in it than
    // the row above.
    for (int y = 61; y < 120; ++y) EXPECT_GE(surface.At(0, y) & 0xFF, surface.At(0, y - 1) & 0xFF) << y;

    // Only [from, to) is painted, counted from the right edge.
    painter.SetStops({RGB(200, 0, 0)});
    painter.SetDirection(CGradientPainter::RightToLeft);
    CTestSurface strip(100, 4, 0x123456);
    painter.Draw(CDC::FromHandle(strip.Dc()), CRect(0, 0, 100, 4), 10, 30);
    // Offsets 10 to 30 from the right edge cover columns 70 to 89; columns 95 and 69 must keep the
    // surface's fill.
    EXPECT_EQ(strip.At(95, 1), ToRgb(0x123456));
    EXPECT_EQ(strip.At(89, 1), 0xC80000u);
    EXPECT_EQ(strip.At(70, 1), 0xC80000u);
    EXPECT_EQ(strip.At(69, 1), ToRgb(0x123456));
}
