// The table's waiting animation and phone panel: where they stand, which frame is due, and what
// they paint into a memory surface.
#include <gtest/gtest.h>

#include "game/QrPanel.h"
#include "game/WaitAnimation.h"
#include "tests/platform/TestFiles.h"

namespace {

constexpr int W = 900, H = 600;
constexpr COLORREF FILL = RGB(255, 0, 255);
// At() returns red in the high byte while a COLORREF keeps it in the low one; this fill reads the
// same in both orders.
constexpr DWORD FILL_RGB = 0xff00ff;

// Pixels of the rectangle that differ from the fill, and of the rest of the surface.
void CountChanged(const CTestSurface& surface, const RECT& rect, int& inside, int& outside)
{
    // Only every second pixel in each direction is sampled, so the counts are good for zero or
    // non-zero, not as areas. PtInRect leaves out the right and bottom edges, so a pixel on them
    // counts as outside.
    inside = outside = 0;
    for (int y = 0; y < H; y += 2) {
        for (int x = 0; x < W; x += 2) {
            if (surface.At(x, y) == FILL_RGB) continue;
            const POINT p{x, y};
            ++(PtInRect(&rect, p) ? inside : outside);
        }
    }
}

TEST(WaitAnimation, FramesRunFromTheFirstEachTimeItIsSwitchedOn)
{
    const RECT rect = CWaitAnimation::GetRect(W, H);
    // 303 is 450 - 147: half the surface less half of 295, rounded down.
    EXPECT_EQ(rect.left, 303);
    EXPECT_EQ(rect.top, 436);
    EXPECT_EQ(rect.right - rect.left, 295);
    EXPECT_EQ(rect.bottom - rect.top, 28);
    CWaitAnimation animation;
    animation.SetOn(true);
    int frames[6];
    for (int& frame : frames) {
        frame = animation.GetFrame();
        animation.Step();
    }
    EXPECT_EQ(std::vector<int>(frames, frames + 6), (std::vector<int>{0, 1, 2, 3, 0, 1}));
    // Six steps have left the cycle of four at frame 2, so the 0 read below can only come from
    // switching it on again.
    animation.SetOn(false);
    animation.SetOn(true);
    EXPECT_EQ(animation.GetFrame(), 0);
}

TEST(WaitAnimation, PaintsOnlyWhileOnAndOnlyItsRectangle)
{
    CWaitAnimation animation;
    // The pictures are loaded before the first Draw, so the empty result there is due to the
    // animation being off.
    animation.Load(BinDir().c_str());
    CTestSurface surface(W, H, FILL);
    const RECT rect = CWaitAnimation::GetRect(W, H);
    int inside, outside;
    animation.Draw(surface.Dc(), W, H);
    CountChanged(surface, rect, inside, outside);
    EXPECT_EQ(inside + outside, 0);
    animation.SetOn(true);
    animation.Draw(surface.Dc(), W, H);
    CountChanged(surface, rect, inside, outside);
    EXPECT_GT(inside, 0);
    EXPECT_EQ(outside, 0);
}

TEST(QrPanel, PhoneStandsAboveTheBottomAndTheCodeFillsItsScreen)
{
    CQrPanel panel;
    ASSERT_TRUE(panel.LoadPhone(BinDir().c_str()));
    const RECT phone = panel.GetPhoneRect(H);
    EXPECT_EQ(phone.left, 85);
    EXPECT_EQ(phone.bottom, H - 30);
    // The code's rectangle takes 29 + 32 pixels off the phone's width and 40 + 120 off its height;
    // a smaller picture would leave it empty or inverted.
    ASSERT_GT(phone.right - phone.left, 61);
    ASSERT_GT(phone.bottom - phone.top, 160);
    const RECT code = panel.GetCodeRect(H);
    EXPECT_EQ(code.left, phone.left + 29);
    EXPECT_EQ(code.top, phone.top + 40);
    EXPECT_EQ(code.right, phone.right - 32);
    EXPECT_EQ(code.bottom, phone.bottom - 120);

    CTestSurface surface(W, H, FILL);
    HDC screen = GetDC(nullptr);
    ASSERT_TRUE(panel.Render(screen, "https://www.rarivero.com/mobile/"));
    EXPECT_FALSE(panel.Render(screen, ""));  // the code made first stays
    ReleaseDC(nullptr, screen);
    ASSERT_TRUE(panel.GetCode().IsValid());
    // The points sampled further down count on 8 pixels per module, which makes the width a
    // multiple of 8.
    EXPECT_EQ(panel.GetCode().GetWidth() % 8, 0);

    // Hidden: nothing.
    panel.Draw(surface.Dc(), H);
    int inside, outside;
    CountChanged(surface, phone, inside, outside);
    EXPECT_EQ(inside + outside, 0);

    panel.SetShown(true);
    panel.Draw(surface.Dc(), H);
    CountChanged(surface, phone, inside, outside);
    EXPECT_EQ(outside, 0);
    // The code's corners are its finder patterns' black rings, stretched into the screen; the
    // finder's white ring lies one module in.
    const double scale = double(code.right - code.left) / panel.GetCode().GetWidth();
    EXPECT_EQ(surface.At(code.left + 1, code.top + 1), 0u);
    EXPECT_EQ(surface.At(code.right - 2, code.top + 1), 0u);
    // A QR code has finder patterns in three corners only, so the bottom right one is not checked.
    EXPECT_EQ(surface.At(code.left + 1, code.bottom - 2), 0u);
    // At 8 pixels a module, 12 is the middle of module 1, in the white ring, and 28 the middle of
    // module 3, in the finder's black centre. The scale carries both from the code's own pixels to
    // the stretched picture.
    EXPECT_EQ(surface.At(code.left + int(12 * scale), code.top + int(12 * scale)), 0xffffffu);
    EXPECT_EQ(surface.At(code.left + int(28 * scale), code.top + int(28 * scale)), 0u);
}

}  // namespace
