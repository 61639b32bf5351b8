#include "platform/skin/SkinApi.h"
#include "tests/platform/TestFiles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string SkinIni(int n)
{
    return BinDir() + "skins\\skin" + std::to_string(n) + "\\skin.ini";
}

// The library, loaded fresh for each test and its skin exited afterwards.
class SkinLibrary : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_module = LoadLibraryA((BinDir() + "vnSkin.dll").c_str());
        ASSERT_NE(m_module, nullptr);
        load = Get<SkinLoadFn>(SKIN_ORDINAL_LOAD);
        exit = Get<SkinExitFn>(SKIN_ORDINAL_EXIT);
        switchSkin = Get<SkinSwitchFn>(SKIN_ORDINAL_SWITCH);
        registerFrame = Get<SkinRegisterFrameFn>(SKIN_ORDINAL_REGISTER_FRAME);
        windowHiding = Get<SkinWindowHidingFn>(SKIN_ORDINAL_WINDOW_HIDING);
        exclude = Get<SkinExcludeFn>(SKIN_ORDINAL_EXCLUDE);
        color = Get<SkinColorFn>(SKIN_ORDINAL_COLOR);
        getBitmap = Get<SkinGetBitmapResFn>("skinppGetBitmapRes");
        setBackground = Get<SkinSetBackgroundDCFn>("skinppSetBackgroundDC");
        setDialogErase = Get<SkinSetDialogEraseBkgndFn>("skinppSetDialogEraseBkgnd");
        ASSERT_TRUE(load && exit && switchSkin && registerFrame && windowHiding && exclude && color && getBitmap &&
                    setBackground && setDialogErase);
    }
    void TearDown() override
    {
        if (exit) exit();
        if (m_module) FreeLibrary(m_module);
    }

    template <typename Fn>
    Fn Get(WORD ordinal) { return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(m_module, MAKEINTRESOURCEA(ordinal)))); }
    template <typename Fn>
    Fn Get(const char* name) { return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(m_module, name))); }

    HMODULE m_module = nullptr;
    SkinLoadFn load = nullptr;
    SkinExitFn exit = nullptr;
    SkinSwitchFn switchSkin = nullptr;
    SkinRegisterFrameFn registerFrame = nullptr;
    SkinWindowHidingFn windowHiding = nullptr;
    SkinExcludeFn exclude = nullptr;
    SkinColorFn color = nullptr;
    SkinGetBitmapResFn getBitmap = nullptr;
    SkinSetBackgroundDCFn setBackground = nullptr;
    SkinSetDialogEraseBkgndFn setDialogErase = nullptr;
};

SIZE BitmapSize(HBITMAP bitmap)
{
    BITMAP desc = {};
    if (!GetObject(bitmap, sizeof desc, &desc)) return {0, 0};
    return {desc.bmWidth, desc.bmHeight < 0 ? -desc.bmHeight : desc.bmHeight};
}

// The bitmap's top-left pixel as 0x00RRGGBB, read through GDI (so the handle must be alive).
DWORD FirstPixel(HBITMAP bitmap)
{
    BITMAPINFO info = {};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), BitmapSize(bitmap).cx, -BitmapSize(bitmap).cy, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    std::vector<DWORD> pixels(size_t(BitmapSize(bitmap).cx) * BitmapSize(bitmap).cy);
    HDC screen = GetDC(nullptr);
    int rows = GetDIBits(screen, bitmap, 0, BitmapSize(bitmap).cy, pixels.data(), &info, DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    return rows > 0 ? pixels[0] & 0xFFFFFF : 0xFFFFFFFF;
}

// A plain top-level window of a class without a background brush; records the skin button message.
RECT g_buttonRect;
int g_buttonMessages;

LRESULT CALLBACK TestWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_SKIN_MENU_BUTTON) {
        g_buttonRect = *reinterpret_cast<const RECT*>(wParam);
        ++g_buttonMessages;
        return 1;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

HWND MakeWindow(DWORD style)
{
    return MakeTestWindow("SkinTestWindow", TestWindowProc, style);
}

}  // namespace

TEST_F(SkinLibrary, ByNumberFunctionsHaveNoNames)
{
    for (const char* name : {"SkinLoad", "SkinExit", "SkinSwitch", "SkinRegisterFrame", "SkinWindowHiding",
                             "SkinExcludeControl", "SkinGetColor"})
        EXPECT_EQ(GetProcAddress(m_module, name), nullptr) << name;
}

TEST_F(SkinLibrary, BitmapsByNameStayValidAcrossASwitch)
{
    EXPECT_EQ(getBitmap("TableCloth"), nullptr);  // nothing before a skin is loaded
    EXPECT_FALSE(load((BinDir() + "skins\\nothing\\skin.ini").c_str(), 1));
    ASSERT_TRUE(load(SkinIni(1).c_str(), 1));

    struct Case {
        const char* name;
        LONG cx, cy;
    } cases[] = {
        {"TableCloth", 128, 128},     {"OperateBK", 64, 64},        {"SplitterVerBK", 8, 32},
        {"SplitterHorBK", 32, 6},     {"CardBack_Small0", 68, 50},  {"CardBack_Small1", 50, 68},
        {"CardBack_Small2", 68, 50},  {"CardBack_Small3", 50, 68},  {"CardBack_Large3", 71, 96},
    };
    for (const Case& c : cases) {
        HBITMAP bitmap = getBitmap(c.name);
        ASSERT_NE(bitmap, nullptr) << c.name;
        EXPECT_EQ(BitmapSize(bitmap).cx, c.cx) << c.name;
        EXPECT_EQ(BitmapSize(bitmap).cy, c.cy) << c.name;
        EXPECT_EQ(getBitmap(c.name), bitmap) << "the same handle for the same name";
    }
    EXPECT_EQ(getBitmap("NoSuchBitmap"), nullptr);
    EXPECT_EQ(getBitmap(""), nullptr);
    EXPECT_EQ(getBitmap(nullptr), nullptr);

    HBITMAP cloth1 = getBitmap("TableCloth");
    DWORD pixel1 = FirstPixel(cloth1);
    ASSERT_TRUE(switchSkin(SkinIni(2).c_str(), 1));
    HBITMAP cloth2 = getBitmap("TableCloth");
    ASSERT_NE(cloth2, nullptr);
    EXPECT_NE(cloth2, cloth1);
    EXPECT_NE(FirstPixel(cloth2), pixel1);
    // The card area keeps the backs it took at start: the first skin's bitmap is still alive.
    EXPECT_EQ(BitmapSize(cloth1).cx, 128);
    EXPECT_EQ(FirstPixel(cloth1), pixel1);

    EXPECT_FALSE(switchSkin((BinDir() + "skins\\nothing\\skin.ini").c_str(), 1));
    EXPECT_EQ(getBitmap("TableCloth"), cloth2);

    // A bare file name is the one in the current folder.
    char previous[MAX_PATH];
    ASSERT_NE(GetCurrentDirectoryA(MAX_PATH, previous), 0u);
    ASSERT_TRUE(SetCurrentDirectoryA((BinDir() + "skins\\skin1").c_str()));
    BOOL loaded = switchSkin("skin.ini", 1);
    SetCurrentDirectoryA(previous);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(color(SKIN_COLOR_DIALOG), RGB(222, 236, 214));
    HBITMAP relative = getBitmap("TableCloth");
    ASSERT_NE(relative, nullptr);
    EXPECT_EQ(FirstPixel(relative), pixel1);
    EXPECT_TRUE(exit());
    EXPECT_EQ(getBitmap("TableCloth"), nullptr);
}

TEST_F(SkinLibrary, ColoursByIndex)
{
    EXPECT_EQ(color(SKIN_COLOR_SEPARATOR), GetSysColor(COLOR_BTNSHADOW));
    ASSERT_TRUE(load(SkinIni(1).c_str(), 1));
    EXPECT_EQ(color(SKIN_COLOR_DIALOG), RGB(222, 236, 214));
    EXPECT_EQ(color(SKIN_COLOR_SEPARATOR), RGB(150, 184, 132));
    EXPECT_EQ(color(-1), RGB(0, 0, 0));
    EXPECT_EQ(color(99), RGB(0, 0, 0));
}

TEST_F(SkinLibrary, TitleButtonSendsTheSkinMenuMessageWithItsRectangle)
{
    HWND frame = MakeWindow(WS_OVERLAPPEDWINDOW);
    ASSERT_NE(frame, nullptr);
    ShowWindow(frame, SW_SHOWNA);  // shown without activation, which would wait for the display
    ASSERT_TRUE(load(SkinIni(1).c_str(), 1));
    ASSERT_TRUE(registerFrame(frame, 128));

    // Look along the middle of the caption for the place the library claims, as the system would.
    RECT window;
    GetWindowRect(frame, &window);
    RECT edges = {0, 0, 0, 0};
    AdjustWindowRectEx(&edges, GetWindowLongA(frame, GWL_STYLE), FALSE, 0);
    int y = window.top - edges.top - GetSystemMetrics(SM_CYCAPTION) / 2;
    POINT hit = {-1, -1};
    for (int x = window.right - 1; x > window.left && hit.x < 0; --x)
        if (SendMessageA(frame, WM_NCHITTEST, 0, MAKELPARAM(x, y)) == HTOBJECT) hit = {x, y};
    ASSERT_GE(hit.x, 0) << "no skin button in the title bar";

    g_buttonMessages = 0;
    SendMessageA(frame, WM_NCLBUTTONDOWN, HTOBJECT, MAKELPARAM(hit.x, hit.y));
    ASSERT_EQ(g_buttonMessages, 1);
    POINT inWindow = {hit.x - window.left, hit.y - window.top};
    EXPECT_TRUE(PtInRect(&g_buttonRect, inWindow));
    EXPECT_GT(g_buttonRect.right - g_buttonRect.left, 4);
    EXPECT_GT(g_buttonRect.bottom - g_buttonRect.top, 4);
    EXPECT_LT(g_buttonRect.right, window.right - window.left);
    EXPECT_LE(g_buttonRect.bottom, -edges.top);

    // Exiting the skin takes the button away.
    ASSERT_TRUE(exit());
    EXPECT_EQ(SendMessageA(frame, WM_NCHITTEST, 0, MAKELPARAM(hit.x, hit.y)), HTCAPTION);
    DestroyWindow(frame);
}

TEST_F(SkinLibrary, DialogBackgroundAndControlsFollowTheSkinExceptExcludedOnes)
{
    HWND dialog = MakeWindow(WS_OVERLAPPEDWINDOW);
    HWND label = CreateWindowExA(0, "STATIC", "a", WS_CHILD, 0, 0, 20, 20, dialog, nullptr, nullptr, nullptr);
    HWND own = CreateWindowExA(0, "BUTTON", "b", WS_CHILD, 0, 30, 20, 20, dialog, nullptr, nullptr, nullptr);
    ASSERT_TRUE(dialog && label && own);
    ASSERT_TRUE(load(SkinIni(1).c_str(), 1));
    ASSERT_TRUE(setDialogErase(dialog, TRUE));
    exclude(own);

    CTestSurface surface(4, 4, RGB(0, 0, 0));
    EXPECT_EQ(SendMessageA(dialog, WM_ERASEBKGND, WPARAM(surface.Dc()), 0), 1);
    EXPECT_EQ(surface.At(2, 2), 0xDEECD6u);  // the skin's dialog background, 222 236 214

    LRESULT skinned = SendMessageA(dialog, WM_CTLCOLORSTATIC, WPARAM(surface.Dc()), LPARAM(label));
    LRESULT excluded = SendMessageA(dialog, WM_CTLCOLORBTN, WPARAM(surface.Dc()), LPARAM(own));
    EXPECT_NE(skinned, 0);
    EXPECT_NE(excluded, skinned);

    ASSERT_TRUE(setDialogErase(dialog, FALSE));
    CTestSurface untouched(4, 4, RGB(0, 0, 0));
    EXPECT_EQ(SendMessageA(dialog, WM_ERASEBKGND, WPARAM(untouched.Dc()), 0), 0);
    EXPECT_EQ(untouched.At(2, 2), 0u);
    DestroyWindow(dialog);
}

TEST_F(SkinLibrary, BackgroundPictureErasesTheWindowUntilItIsHidden)
{
    HWND pane = MakeWindow(WS_OVERLAPPEDWINDOW);
    ASSERT_NE(pane, nullptr);
    CTestSurface picture(8, 8, RGB(255, 0, 0));
    ASSERT_TRUE(setBackground(pane, picture.Dc()));
    // The library keeps a copy: later drawing into the program's picture does not show.
    RECT all = {0, 0, 8, 8};
    FillRect(picture.Dc(), &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));

    CTestSurface erased(8, 8, RGB(0, 0, 0));
    EXPECT_EQ(SendMessageA(pane, WM_ERASEBKGND, WPARAM(erased.Dc()), 0), 1);
    EXPECT_EQ(erased.At(3, 3), 0xFF0000u);

    windowHiding(pane);
    CTestSurface after(8, 8, RGB(0, 0, 0));
    EXPECT_EQ(SendMessageA(pane, WM_ERASEBKGND, WPARAM(after.Dc()), 0), 0);
    EXPECT_EQ(after.At(3, 3), 0u);
    EXPECT_FALSE(setBackground(pane, nullptr));
    DestroyWindow(pane);
}
