/*
 * Drives a link control through attaching, hovering and losing the mouse, using a real static
 * control on a visible host. Attach comes first in the tests, because the link has no window until
 * it subclasses the static. Mouse messages are sent straight to the link, so its state and the
 * capture can be checked at once. Colours are read from the screen, which may lag, and are
 * therefore polled for.
 */
#include "controls/CLinkStatic.h"
#include "tests/controls/ControlsTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr COLORREF kLink = RGB(0, 0, 238);
constexpr COLORREF kHover = RGB(230, 0, 0);
constexpr COLORREF kBack = RGB(255, 255, 255);

// A link on a white host, attached to its static as a dialog's control is.
class LinkStatic : public ::testing::Test {
protected:
    // The static is created without SS_NOTIFY and with an underlined font, so a test can tell what
    // attaching changed.
    void Attach(const char* text)
    {
        ASSERT_TRUE(host.IsWindow());
        HWND hStatic = ::CreateWindowExA(0, "STATIC", text, WS_CHILD | WS_VISIBLE, 20, 20, 120, 30, host.m_hWnd,
                                         reinterpret_cast<HMENU>(7), nullptr, nullptr);
        ASSERT_NE(hStatic, nullptr);
        ::SendMessageA(hStatic, WM_SETFONT, reinterpret_cast<WPARAM>(MakeFont()), FALSE);
        // The font must be set before this, so that attaching finds an underlined font to replace.
        ASSERT_TRUE(link.SubclassWindow(hStatic));
        link.SetColors(kLink, RGB(1, 2, 3), kHover);
    }
    static HFONT MakeFont()
    {
        // Made once and shared by the tests. Without antialiasing the glyphs contain pixels of the
        // exact text colour, which CountOnScreen needs for its equality test.
        static HFONT font = ::CreateFontA(-24, 0, 0, 0, FW_BOLD, 0, TRUE, 0, DEFAULT_CHARSET, 0, 0, NONANTIALIASED_QUALITY,
                                          0, "SimSun");
        return font;
    }
    std::string TipText()
    {
        // The starting text tells a tooltip that gave no answer from one whose text is empty.
        char text[80] = "unset";
        TOOLINFOA ti = {};
        ti.cbSize = TTTOOLINFOA_V1_SIZE;
        ti.hwnd = link.m_hWnd;
        ti.uId = 1;
        ti.lpszText = text;
        link.GetToolTip().SendMessage(TTM_GETTEXTA, sizeof text, reinterpret_cast<LPARAM>(&ti));
        return text;
    }
    // Pixels of the colour inside the link on the screen.
    int CountOnScreen(COLORREF colour)
    {
        CTestSurface surface(120, 30, 0);
        CaptureClient(link, surface, 120, 30);
        int count = 0;
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 120; ++x) count += surface.At(x, y) == ToRgb(colour);
        return count;
    }
    // Whether the screen comes to show the colour in the link (shown) or not at all.
    bool AwaitShown(COLORREF colour, bool shown)
    {
        // Polls for up to two seconds; a single matching pixel counts as shown.
        return PumpUntil([&] { return (CountOnScreen(colour) > 0) == shown; }, 2000);
    }
    void MoveTo(int x, int y) { link.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(x, y)); }

    // Declared before the link so that it is destroyed after it, as members go in reverse order.
    CTestHost host{200, 80};
    CLinkStatic link;
};

}  // namespace

TEST_F(LinkStatic, AttachingNotifiesClicksDropsTheUnderlineAndTakesTheSystemHand)
{
    Attach("同意");
    EXPECT_TRUE(link.GetStyle() & SS_NOTIFY);
    EXPECT_STREQ(link.GetLinkText(), "同意");
    EXPECT_EQ(TipText(), "同意");
    LOGFONTA lf = {};
    link.GetFont()->GetLogFont(&lf);
    EXPECT_FALSE(lf.lfUnderline);
    EXPECT_EQ(lf.lfHeight, -24);

    // The system's shared hand, not a cursor taken out of some program file.
    EXPECT_EQ(link.GetHoverCursor(), ::LoadCursorA(nullptr, IDC_HAND));
    link.SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(link.m_hWnd), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    // Sending WM_SETCURSOR by hand makes the check independent of where the real pointer stands.
    EXPECT_EQ(::GetCursor(), ::LoadCursorA(nullptr, IDC_HAND));
}

TEST_F(LinkStatic, AnEmptyWindowTextGivesAnEmptyTooltip)
{
    Attach("");
    EXPECT_STREQ(link.GetLinkText(), "");
    EXPECT_EQ(TipText(), "");
}

TEST_F(LinkStatic, HoverTakesTheMouseAndTheHoverColourUntilTheMouseLeaves)
{
    Attach("拒绝");
    EXPECT_TRUE(AwaitShown(kLink, true));
    EXPECT_TRUE(AwaitShown(kHover, false));

    MoveTo(10, 10);
    EXPECT_TRUE(link.IsHovering());
    EXPECT_EQ(::GetCapture(), link.m_hWnd);
    EXPECT_TRUE(AwaitShown(kHover, true));
    EXPECT_TRUE(AwaitShown(kLink, false));

    MoveTo(30, 15);  // still inside: nothing changes
    EXPECT_TRUE(link.IsHovering());
    EXPECT_EQ(::GetCapture(), link.m_hWnd);

    // The link is 120 pixels wide, so x = 130 lies past its right edge.
    MoveTo(130, 10);  // outside, seen through the capture
    EXPECT_FALSE(link.IsHovering());
    EXPECT_EQ(::GetCapture(), nullptr);
    EXPECT_TRUE(AwaitShown(kLink, true));
    EXPECT_TRUE(AwaitShown(kHover, false));
}

TEST_F(LinkStatic, HoverEndsWhenAnotherWindowTakesTheCapture)
{
    Attach("同意");
    MoveTo(10, 10);
    ASSERT_TRUE(link.IsHovering());
    EXPECT_TRUE(AwaitShown(kHover, true));
    // Windows tells the link of the loss with WM_CAPTURECHANGED during this call, so the state can
    // be checked right after it without a mouse move.
    host.SetCapture();
    EXPECT_FALSE(link.IsHovering());
    EXPECT_TRUE(AwaitShown(kHover, false));
    ::ReleaseCapture();
}
