#include "controls/CWaitBar.h"
#include "tests/controls/ControlsTestSupport.h"

#include <gtest/gtest.h>

#include <array>

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

using Segments = std::array<COLORREF, CWaitBar::kSegments>;

Segments SegmentsOf(const CWaitBar& bar)
{
    Segments s;
    for (int i = 0; i < CWaitBar::kSegments; ++i) s[i] = bar.GetSegmentColor(i);
    return s;
}

}  // namespace

TEST(WaitBarColors, StepFromTheBaseTowardTheBackgroundOnBothSides)
{
    struct Row {
        COLORREF base, background;
        Segments want;
    };
    const Row rows[] = {
        {kBlue, kWhite,
         {kWhite, RGB(170, 170, 255), RGB(85, 85, 255), kBlue, RGB(85, 85, 255), RGB(170, 170, 255)}},
        // Equal colours: no step at all.
        {RGB(10, 20, 30), RGB(10, 20, 30), {RGB(10, 20, 30), RGB(10, 20, 30), RGB(10, 20, 30),
                                           RGB(10, 20, 30), RGB(10, 20, 30), RGB(10, 20, 30)}},
        // A channel too close to the background for a step keeps its value (red 1 on black), the
        // others still step.
        {RGB(1, 200, 0), kBlack,
         {RGB(1, 2, 0), RGB(1, 68, 0), RGB(1, 134, 0), RGB(1, 200, 0), RGB(1, 134, 0), RGB(1, 68, 0)}},
        // Lighter base on a dark background: the steps are positive and stop at the background.
        {RGB(200, 100, 10), kBlack,
         {RGB(2, 1, 1), RGB(68, 34, 4), RGB(134, 67, 7), RGB(200, 100, 10), RGB(134, 67, 7), RGB(68, 34, 4)}},
        // A darker base on a light background: negative steps, truncated toward zero (-155 / 3 = -51).
        {RGB(100, 255, 255), kWhite,
         {RGB(253, 255, 255), RGB(202, 255, 255), RGB(151, 255, 255), RGB(100, 255, 255), RGB(151, 255, 255),
          RGB(202, 255, 255)}},
    };
    for (const Row& row : rows) {
        CWaitBar bar;
        bar.SetColors(row.base, row.background);
        EXPECT_EQ(SegmentsOf(bar), row.want) << std::hex << row.base << " on " << row.background;
    }
}

TEST(WaitBar, EachTickMovesTheColoursOnePlaceAndPaintsThem)
{
    CTestHost host;
    CWaitBar bar;
    ASSERT_TRUE(bar.Create("", WS_CHILD | WS_VISIBLE, CRect(10, 10, 110, 30), &host));
    bar.SetColors(kBlue, kWhite);
    const Segments before = SegmentsOf(bar);

    bar.SendMessage(WM_TIMER, CWaitBar::TIMER_WAIT_BAR);
    const Segments after = SegmentsOf(bar);
    EXPECT_EQ(after[0], RGB(170, 170, 255));
    for (int i = 1; i < CWaitBar::kSegments; ++i) EXPECT_EQ(after[i], before[i - 1]) << i;

    // A 100-pixel bar: five segments of 16 pixels and a last one of 20, drawn with the tick's colours.
    const struct {
        int x;
        int segment;
    } probes[] = {{0, 0}, {15, 0}, {16, 1}, {48, 3}, {79, 4}, {80, 5}, {99, 5}};
    for (const auto& probe : probes) {
        const DWORD want = ToRgb(after[probe.segment]);
        EXPECT_EQ(AwaitPixel(bar, probe.x, 10, want), want) << "x " << probe.x;
    }

    // The running timer keeps rotating the colours round again (a slow machine may see several
    // ticks between two looks).
    bar.Start(20);
    bool moved = false;
    EXPECT_TRUE(PumpUntil([&] {
        const Segments now = SegmentsOf(bar);
        moved = moved || now != after;
        return moved && now == after;
    }));
    bar.Stop();
}
