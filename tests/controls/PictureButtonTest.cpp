#include "controls/CPictureButton.h"
#include "tests/controls/ControlsTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kFace = RGB(10, 20, 30);
constexpr UINT ID_PICTURE = 40, ID_OTHER = 41, ID_EDIT = 42;

// A 16 x 16 icon, solid red but for a black 4 x 4 corner.
HICON MakeRedIcon()
{
    CTestSurface colour(16, 16, kRed);
    const RECT corner = {0, 0, 4, 4};
    ::FillRect(colour.Dc(), &corner, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
    HDC screen = ::GetDC(nullptr);
    HBITMAP bits = ::CreateCompatibleBitmap(screen, 16, 16);
    ::ReleaseDC(nullptr, screen);
    HDC dc = ::CreateCompatibleDC(nullptr);
    HGDIOBJ old = ::SelectObject(dc, bits);
    ::BitBlt(dc, 0, 0, 16, 16, colour.Dc(), 0, 0, SRCCOPY);
    ::SelectObject(dc, old);
    ::DeleteDC(dc);
    HBITMAP mask = ::CreateBitmap(16, 16, 1, 1, nullptr);  // all 0: every pixel opaque
    HDC maskDc = ::CreateCompatibleDC(nullptr);
    old = ::SelectObject(maskDc, mask);
    ::PatBlt(maskDc, 0, 0, 16, 16, BLACKNESS);
    ::SelectObject(maskDc, old);
    ::DeleteDC(maskDc);
    ICONINFO info = {TRUE, 8, 8, mask, bits};
    HICON icon = ::CreateIconIndirect(&info);
    ::DeleteObject(mask);
    ::DeleteObject(bits);
    return icon;
}

// A host that counts the clicks its buttons report.
class CClickHost : public CTestHost {
public:
    int clicks = 0;

protected:
    void OnPicture() { ++clicks; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CClickHost, CTestHost)
    ON_BN_CLICKED(ID_PICTURE, OnPicture)
END_MESSAGE_MAP()

class PictureButton : public ::testing::Test {
protected:
    // A button window made first and then attached, as a dialog's control is.
    void Attach(CPictureButton& button, DWORD type, const char* caption, UINT id, int x = 10)
    {
        HWND hWnd = ::CreateWindowExA(0, "BUTTON", caption, WS_CHILD | WS_VISIBLE | WS_TABSTOP | type, x, 10, 40, 30,
                                      host.m_hWnd, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), nullptr,
                                      nullptr);
        ASSERT_NE(hWnd, nullptr);
        ASSERT_TRUE(button.SubclassWindow(hWnd));
    }
    // What the button draws in the state, on a 40 x 30 surface.
    std::unique_ptr<CTestSurface> Draw(CPictureButton& button, UINT state)
    {
        auto surface = std::make_unique<CTestSurface>(40, 30, RGB(1, 2, 3));
        DRAWITEMSTRUCT dis = {ODT_BUTTON, ID_PICTURE, 0, ODA_DRAWENTIRE, state, button.m_hWnd, surface->Dc(),
                              {0, 0, 40, 30}, 0};
        button.DrawItem(&dis);
        return surface;
    }
    void Hover(CPictureButton& button)
    {
        POINT centre = {20, 15};
        button.ClientToScreen(&centre);
        ::SetCursorPos(centre.x, centre.y);
        button.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(20, 15));
    }

    CClickHost host;
};

}  // namespace

TEST_F(PictureButton, ADefaultPushButtonIsDrawnByTheButtonAndStaysTheDefault)
{
    CPictureButton button;
    Attach(button, BS_DEFPUSHBUTTON, "OK", ID_PICTURE);
    EXPECT_EQ(button.GetStyle() & 0x1F, static_cast<DWORD>(BS_OWNERDRAW));
    EXPECT_TRUE(button.SendMessage(WM_GETDLGCODE) & DLGC_DEFPUSHBUTTON);
    button.SendMessage(BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
    EXPECT_FALSE(button.SendMessage(WM_GETDLGCODE) & DLGC_DEFPUSHBUTTON);
    EXPECT_TRUE(button.SendMessage(WM_GETDLGCODE) & DLGC_UNDEFPUSHBUTTON);
    EXPECT_EQ(button.GetStyle() & 0x1F, static_cast<DWORD>(BS_OWNERDRAW));
    EXPECT_FALSE(button.IsCheckBox());
}

TEST_F(PictureButton, SettersAnswerAndShadeWithinTheChannels)
{
    CPictureButton button;
    Attach(button, BS_PUSHBUTTON, "", ID_PICTURE);
    EXPECT_EQ(button.SetColor(6, kRed), 3);
    EXPECT_EQ(button.GetColor(PBCOLOR_BK_NORMAL), ::GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(button.ShadeColor(6, 10), 3);
    EXPECT_EQ(button.ShadeColor(PBCOLOR_BK_ACTIVE, 300), 5);
    EXPECT_EQ(button.ShadeColor(PBCOLOR_BK_ACTIVE, -256), 5);
    EXPECT_EQ(button.SetPressOffset(2), 6);
    EXPECT_EQ(button.SetPressOffset(1), 0);

    const struct {
        COLORREF colour;
        short shade;
        COLORREF want;
    } shades[] = {
        {RGB(255, 255, 255), -255, RGB(0, 0, 0)},
        {RGB(250, 10, 10), 20, RGB(255, 15, 15)},  // the room above red is 5
        {RGB(40, 100, 30), -50, RGB(10, 70, 0)},   // the room below blue is 30
        {RGB(40, 100, 30), 0, RGB(40, 100, 30)},
        {0x7F102030, 5, RGB(0x35, 0x25, 0x15)},    // the top byte is cleared
    };
    for (const auto& row : shades) {
        ASSERT_EQ(button.SetColor(PBCOLOR_FG_FOCUS, row.colour, FALSE), 0);
        EXPECT_EQ(button.ShadeColor(PBCOLOR_FG_FOCUS, row.shade, FALSE), 0);
        EXPECT_EQ(button.GetColor(PBCOLOR_FG_FOCUS), row.want) << std::hex << row.colour << " " << std::dec << row.shade;
    }

    // Outside check-box mode the checked state does not change.
    button.SetCheck(TRUE);
    EXPECT_FALSE(button.GetCheck());
    // A null icon's information cannot be read.
    EXPECT_EQ(button.SetIcon(nullptr), 1);
    EXPECT_EQ(button.SetIcon(MakeRedIcon(), CPictureButton::GRAY_COPY), 0);
}

TEST_F(PictureButton, TheGreyCopyShowsUntilTheButtonIsHoveredOrPressed)
{
    CPictureButton button;
    Attach(button, BS_PUSHBUTTON, "", ID_PICTURE);
    for (int i : {PBCOLOR_BK_ACTIVE, PBCOLOR_BK_NORMAL, PBCOLOR_BK_FOCUS}) button.SetColor(i, kFace, FALSE);
    ASSERT_EQ(button.SetIcon(MakeRedIcon(), CPictureButton::GRAY_COPY), 0);
    const DWORD grey = ToRgb(RGB(76, 76, 76));  // trunc(0.299 x 255)

    // No caption: the icon stands centred at (12, 7); its black corner stays black.
    auto normal = Draw(button, 0);
    EXPECT_EQ(normal->At(20, 15), grey);
    EXPECT_EQ(normal->At(13, 8), 0u);
    EXPECT_EQ(normal->At(11, 15), ToRgb(kFace));
    EXPECT_EQ(normal->At(28, 15), ToRgb(kFace));

    // Pressed: the full-colour icon, one pixel right and down.
    auto pressed = Draw(button, ODS_SELECTED);
    EXPECT_EQ(pressed->At(20, 15), ToRgb(kRed));
    EXPECT_EQ(pressed->At(12, 15), ToRgb(kFace));
    EXPECT_EQ(pressed->At(28, 15), ToRgb(kRed));

    Hover(button);
    ASSERT_TRUE(button.IsHovering());
    EXPECT_EQ(Draw(button, 0)->At(20, 15), ToRgb(kRed));
    ::SetCursorPos(0, 0);
    EXPECT_TRUE(PumpUntil([&] { return !button.IsHovering(); }));  // the mouse left

    // With one icon it shows in every state.
    ASSERT_EQ(button.SetIcon(MakeRedIcon()), 0);
    EXPECT_EQ(Draw(button, 0)->At(20, 15), ToRgb(kRed));
    EXPECT_EQ(Draw(button, ODS_SELECTED)->At(20, 15), ToRgb(kRed));

    // And on the screen.
    button.SetIcon(MakeRedIcon(), CPictureButton::GRAY_COPY);
    button.Invalidate();
    EXPECT_EQ(AwaitPixel(button, 20, 15, grey), grey);
    EXPECT_EQ(AwaitPixel(button, 3, 3, ToRgb(kFace)), ToRgb(kFace));
}

TEST_F(PictureButton, ACheckBoxTogglesOnClicksAndEachFastClickCounts)
{
    CPictureButton check;
    Attach(check, BS_AUTOCHECKBOX, "看牌", ID_PICTURE);
    ASSERT_TRUE(check.IsCheckBox());
    check.SendMessage(BM_SETCHECK, BST_CHECKED);
    EXPECT_EQ(check.SendMessage(BM_GETCHECK), TRUE);
    check.SetCheck(FALSE);
    EXPECT_FALSE(check.GetCheck());

    // Down, up, double click, up: two clicks for the parent, and the state flipped twice.
    const LPARAM at = MAKELPARAM(20, 15);
    check.PostMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
    check.PostMessage(WM_LBUTTONUP, 0, at);
    check.PostMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, at);
    check.PostMessage(WM_LBUTTONUP, 0, at);
    EXPECT_TRUE(PumpUntil([&] { return host.clicks >= 2; }));
    PumpPending();
    EXPECT_EQ(host.clicks, 2);
    EXPECT_FALSE(check.GetCheck());
    EXPECT_EQ(::GetFocus(), check.m_hWnd);  // a click takes the focus
}

TEST_F(PictureButton, ADisabledButtonPassesOnTheFocusOnlyWhenItHasIt)
{
    CPictureButton first, second;
    Attach(first, BS_PUSHBUTTON, "a", ID_PICTURE, 10);
    Attach(second, BS_PUSHBUTTON, "b", ID_OTHER, 60);
    HWND edit = ::CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 110, 10, 60, 20, host.m_hWnd,
                                  reinterpret_cast<HMENU>(static_cast<UINT_PTR>(ID_EDIT)), nullptr, nullptr);
    ASSERT_NE(edit, nullptr);
    ::SetActiveWindow(host.m_hWnd);

    // The focus is elsewhere: disabling the button leaves it there.
    ::SetFocus(edit);
    ASSERT_EQ(::GetFocus(), edit);
    first.EnableWindow(FALSE);
    EXPECT_EQ(::GetFocus(), edit);

    // The button has it: it goes to the next tab item.
    first.EnableWindow(TRUE);
    first.SetFocus();
    ASSERT_EQ(::GetFocus(), first.m_hWnd);
    first.EnableWindow(FALSE);
    EXPECT_EQ(::GetFocus(), second.m_hWnd);
    ::DestroyWindow(edit);
}

TEST_F(PictureButton, TheIconHeldCanBeHandedInAgain)
{
    CPictureButton button;
    Attach(button, BS_PUSHBUTTON, "", ID_PICTURE);
    for (int i : {PBCOLOR_BK_ACTIVE, PBCOLOR_BK_NORMAL, PBCOLOR_BK_FOCUS}) button.SetColor(i, kFace, FALSE);
    HICON red = MakeRedIcon();
    ASSERT_EQ(button.SetIcon(red), 0);

    // The button keeps the icon it is given again instead of destroying it under itself.
    EXPECT_EQ(button.SetIcon(red), 0);
    ICONINFO info = {};
    ASSERT_TRUE(::GetIconInfo(red, &info));
    ::DeleteObject(info.hbmColor);
    ::DeleteObject(info.hbmMask);
    EXPECT_EQ(Draw(button, 0)->At(20, 15), ToRgb(kRed));

    // And it can be the source of its own grey copy.
    EXPECT_EQ(button.SetIcon(red, CPictureButton::GRAY_COPY), 0);
    EXPECT_EQ(Draw(button, 0)->At(20, 15), ToRgb(RGB(76, 76, 76)));
    EXPECT_EQ(Draw(button, ODS_SELECTED)->At(20, 15), ToRgb(kRed));
}

namespace {

// A button that shows a bitmap, as a derived button supplies one.
class CBitmapPictureButton : public CPictureButton {
public:
    using CPictureButton::SetBitmapImage;
};

}  // namespace

TEST_F(PictureButton, ABitmapImageIsDrawnInPlaceOfTheIcons)
{
    CBitmapPictureButton button;
    Attach(button, BS_PUSHBUTTON, "", ID_PICTURE);
    for (int i : {PBCOLOR_BK_ACTIVE, PBCOLOR_BK_NORMAL, PBCOLOR_BK_FOCUS}) button.SetColor(i, kFace, FALSE);
    ASSERT_EQ(button.SetIcon(MakeRedIcon()), 0);
    constexpr COLORREF kGreen = RGB(0, 200, 0);
    HDC screen = ::GetDC(nullptr);
    HBITMAP green = ::CreateCompatibleBitmap(screen, 10, 8);
    ::ReleaseDC(nullptr, screen);
    {
        CTestSurface fill(10, 8, kGreen);
        HDC dc = ::CreateCompatibleDC(nullptr);
        HGDIOBJ old = ::SelectObject(dc, green);
        ::BitBlt(dc, 0, 0, 10, 8, fill.Dc(), 0, 0, SRCCOPY);
        ::SelectObject(dc, old);
        ::DeleteDC(dc);
    }
    button.SetBitmapImage(green);

    // Centred at its own size, (15, 11) to (25, 19), and no icon under it.
    auto normal = Draw(button, 0);
    EXPECT_EQ(normal->At(15, 11), ToRgb(kGreen));
    EXPECT_EQ(normal->At(24, 18), ToRgb(kGreen));
    EXPECT_EQ(normal->At(14, 15), ToRgb(kFace));
    EXPECT_EQ(normal->At(25, 15), ToRgb(kFace));
    EXPECT_EQ(normal->At(20, 19), ToRgb(kFace));
    // Pressed: moved by the press offset.
    auto pressed = Draw(button, ODS_SELECTED);
    EXPECT_EQ(pressed->At(15, 11), ToRgb(kFace));
    EXPECT_EQ(pressed->At(25, 19), ToRgb(kGreen));
    // Disabled: the platform's disabled look, not the bitmap's colours.
    EXPECT_NE(Draw(button, ODS_DISABLED)->At(20, 15), ToRgb(kGreen));

    // Without the bitmap the icon is back.
    button.SetBitmapImage(nullptr);
    EXPECT_EQ(Draw(button, 0)->At(20, 15), ToRgb(kRed));
    ::DeleteObject(green);
}

TEST_F(PictureButton, ACaptionStandsBesideTheIconInTheColourOfItsState)
{
    CPictureButton button;
    Attach(button, BS_PUSHBUTTON, "W", ID_PICTURE);
    for (int i : {PBCOLOR_BK_ACTIVE, PBCOLOR_BK_NORMAL, PBCOLOR_BK_FOCUS}) button.SetColor(i, kFace, FALSE);
    constexpr COLORREF kNormalInk = RGB(0, 0, 200), kActiveInk = RGB(0, 160, 0);
    button.SetColor(PBCOLOR_FG_NORMAL, kNormalInk, FALSE);
    button.SetColor(PBCOLOR_FG_ACTIVE, kActiveInk, FALSE);
    ASSERT_EQ(button.SetIcon(MakeRedIcon()), 0);
    // The icon at the margin, 3 to 19; the caption centred in what is left, 19 to 40.
    const CRect captionArea(19, 0, 40, 30);
    auto count = [&](const CTestSurface& surface, COLORREF colour) {
        int n = 0;
        for (int y = captionArea.top; y < captionArea.bottom; ++y)
            for (int x = captionArea.left; x < captionArea.right; ++x) n += surface.At(x, y) == ToRgb(colour);
        return n;
    };
    const struct {
        UINT state;
        COLORREF ink, notInk;
    } rows[] = {
        {0, kNormalInk, kActiveInk},
        {ODS_SELECTED, kActiveInk, kNormalInk},
        {ODS_DISABLED, ::GetSysColor(COLOR_BTNSHADOW), kNormalInk},
    };
    for (const auto& row : rows) {
        auto drawn = Draw(button, row.state);
        const int left = row.state == ODS_SELECTED ? 4 : 3;  // pressed: moved by the offset
        EXPECT_EQ(drawn->At(left - 1, 15), ToRgb(kFace)) << row.state;
        if (row.state == ODS_DISABLED) EXPECT_NE(drawn->At(left, 15), ToRgb(kRed));  // the disabled look
        else EXPECT_EQ(drawn->At(left, 15), ToRgb(kRed)) << row.state;
        // The caption keeps clear of the icon: its right half is red to the edge.
        for (int x = left + 8; x < left + 16 && row.state != ODS_DISABLED; ++x)
            EXPECT_EQ(drawn->At(x, 15), ToRgb(kRed)) << row.state << " x " << x;
        EXPECT_GT(count(*drawn, row.ink), 0) << row.state;
        EXPECT_EQ(count(*drawn, row.notInk), 0) << row.state;
    }
    // Disabled, the caption is embossed: the highlight one pixel right and down of the shadow.
    auto disabled = Draw(button, ODS_DISABLED);
    EXPECT_GT(count(*disabled, ::GetSysColor(COLOR_BTNHIGHLIGHT)), 0);
}

namespace {

// A button that counts the border hook's calls, as a derived button draws its border there.
class CBorderedPictureButton : public CPictureButton {
public:
    int borders = 0;

protected:
    void DrawBorderHook(CDC*, const CRect&) override { ++borders; }
};

}  // namespace

TEST_F(PictureButton, TheBorderHookIsCalledOnlyWhileHoveredOrPressed)
{
    CBorderedPictureButton button;
    Attach(button, BS_PUSHBUTTON, "", ID_PICTURE);
    const struct {
        UINT state;
        bool hover;
        int calls;
    } rows[] = {{0, false, 0}, {ODS_FOCUS, false, 0}, {ODS_SELECTED, false, 1}, {0, true, 1}};
    for (const auto& row : rows) {
        if (row.hover) {
            Hover(button);
            ASSERT_TRUE(button.IsHovering());
        }
        button.borders = 0;
        Draw(button, row.state);
        EXPECT_EQ(button.borders, row.calls) << row.state << " " << row.hover;
    }
    ::SetCursorPos(0, 0);
}
