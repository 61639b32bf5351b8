#include "framework/GameDraw.h"

#include <gtest/gtest.h>

#include "tests/support/Surface.h"

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kKey = RGB(255, 0, 255);
constexpr COLORREF kGrey = RGB(128, 128, 128);

}  // namespace

TEST(GameDraw, TransparentBlitKeepsTheTargetUnderTheKeyColour)
{
    CSurface source(4, 4);
    source.Fill(kKey);
    source.Set(1, 1, kRed);
    source.Set(2, 1, kBlue);
    CSurface target(8, 8);
    target.Fill(kGrey);
    // Source pixel (1, 1) lands on (3 + 1, 3 + 1) = (4, 4). The corners (3, 3) and (6, 6) are
    // covered by the blit but hold the key colour, so they stay grey.
    TransparentBlit(target.Dc(), 3, 3, 4, 4, source.Dc(), 0, 0, kKey);
    EXPECT_EQ(target.At(4, 4), kRed);
    EXPECT_EQ(target.At(5, 4), kBlue);
    EXPECT_EQ(target.At(3, 3), kGrey);
    EXPECT_EQ(target.At(6, 6), kGrey);
    EXPECT_EQ(target.At(0, 0), kGrey);
}

TEST(GameDraw, MaskedBlitUsesTheMaskBits)
{
    CSurface source(4, 1);
    source.Fill(kRed);
    CSurface mask(4, 1);
    mask.Fill(RGB(0, 0, 0));
    mask.Set(0, 0, RGB(255, 255, 255));  // transparent
    mask.Set(3, 0, RGB(255, 255, 255));
    CSurface target(4, 1);
    target.Fill(kGrey);
    MaskedBlit(target.Dc(), 0, 0, 4, 1, source.Dc(), mask.Dc(), 0, 0);
    EXPECT_EQ(target.At(0, 0), kGrey);
    EXPECT_EQ(target.At(1, 0), kRed);
    EXPECT_EQ(target.At(2, 0), kRed);
    EXPECT_EQ(target.At(3, 0), kGrey);
}

TEST(GameDraw, TilesAreAnchoredAtTheOrigin)
{
    CSurface tile(3, 2);
    tile.Fill(kGrey);
    tile.Set(0, 0, kRed);
    tile.Set(2, 1, kBlue);
    CSurface target(16, 16);
    target.Fill(RGB(0, 0, 0));
    const RECT rect = {4, 3, 14, 12};
    // The pattern counts from the target's (0, 0), not from the rectangle's corner. The corner (4,
    // 3) therefore shows tile pixel (4 % 3, 3 % 2) = (1, 1), and the first red pixel inside is at
    // (6, 4).
    TileBitmap(target.Dc(), rect, tile.ReleaseBitmap(), kKey);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            const bool inside = x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom;
            COLORREF expected = RGB(0, 0, 0);
            if (inside) {
                expected = kGrey;
                if (x % 3 == 0 && y % 2 == 0) expected = kRed;
                if (x % 3 == 2 && y % 2 == 1) expected = kBlue;
            }
            ASSERT_EQ(target.At(x, y), expected) << x << "," << y;
        }
    }
}

TEST(GameDraw, TileWithoutABitmapFillsTheColour)
{
    CSurface target(4, 4);
    target.Fill(RGB(0, 0, 0));
    TileBitmap(target.Dc(), RECT{1, 1, 3, 3}, nullptr, kBlue);
    EXPECT_EQ(target.At(1, 1), kBlue);
    EXPECT_EQ(target.At(2, 2), kBlue);
    EXPECT_EQ(target.At(3, 3), RGB(0, 0, 0));
}

TEST(GameDraw, LinesAndTextExtent)
{
    CSurface target(10, 3);
    target.Fill(RGB(0, 0, 0));
    DrawHorizontalLine(target.Dc(), kRed, 2, 7, 1);
    EXPECT_EQ(target.At(2, 1), kRed);
    EXPECT_EQ(target.At(6, 1), kRed);
    EXPECT_EQ(target.At(7, 1), RGB(0, 0, 0));  // the end point is not drawn
    EXPECT_EQ(target.At(4, 0), RGB(0, 0, 0));

    HFONT font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    const HGDIOBJ before = GetCurrentObject(target.Dc(), OBJ_FONT);
    const SIZE one = GetTextSize(target.Dc(), font, "W");
    const SIZE two = GetTextSize(target.Dc(), font, "WW");
    EXPECT_GT(one.cx, 0);
    EXPECT_GT(one.cy, 0);
    EXPECT_EQ(two.cx, 2 * one.cx);
    // Measuring selects the font into the dc, so the former one must be back afterwards.
    EXPECT_EQ(GetCurrentObject(target.Dc(), OBJ_FONT), before);
}
