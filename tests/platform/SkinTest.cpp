#include "platform/skin/SkinApi.h"
#include "tests/platform/TestFiles.h"
#include "tests/support/WaitUntil.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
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

// The bitmap's pixel as 0x00RRGGBB, read through GDI (so the handle must be alive).
DWORD BitmapPixel(HBITMAP bitmap, int x, int y)
{
    const SIZE size = BitmapSize(bitmap);
    BITMAPINFO info = {};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), size.cx, -size.cy, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    std::vector<DWORD> pixels(size_t(size.cx) * size.cy);
    HDC screen = GetDC(nullptr);
    int rows = GetDIBits(screen, bitmap, 0, size.cy, pixels.data(), &info, DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    bool inside = x >= 0 && y >= 0 && x < size.cx && y < size.cy;
    return rows > 0 && inside ? pixels[size_t(y) * size.cx + x] & 0xFFFFFF : 0xFFFFFFFF;
}

DWORD FirstPixel(HBITMAP bitmap)
{
    return BitmapPixel(bitmap, 0, 0);
}

// A GDI colour as 0x00RRGGBB.
DWORD ToRgb(COLORREF color)
{
    return (DWORD(GetRValue(color)) << 16) | (DWORD(GetGValue(color)) << 8) | GetBValue(color);
}

// What a shown window has on screen at a point of its client area, as 0x00RRGGBB.
DWORD WindowPixel(HWND window, int x, int y)
{
    HDC dc = GetDC(window);
    COLORREF pixel = GetPixel(dc, x, y);
    ReleaseDC(window, dc);
    return ToRgb(pixel);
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

namespace {

// The table's play button's size; its picture holds four such frames: normal, hot, pressed, disabled.
constexpr int BUTTON_W = 62, BUTTON_H = 32;
const POINT BUTTON_PROBES[] = {{3, BUTTON_H / 2}, {BUTTON_W / 2, 3}, {BUTTON_W - 4, BUTTON_H - 4}, {BUTTON_W / 2, BUTTON_H / 2}};

// The picture a skin names for a button id, loaded from its file on its own.
HBITMAP LoadButtonPicture(int skin, int id)
{
    char file[MAX_PATH];
    GetPrivateProfileStringA("Buttons", std::to_string(id).c_str(), "", file, MAX_PATH, SkinIni(skin).c_str());
    if (!*file) return nullptr;
    std::string path = BinDir() + "skins\\skin" + std::to_string(skin) + "\\" + file;
    return static_cast<HBITMAP>(LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION));
}

// The button shows that frame of the picture at every probe.
::testing::AssertionResult ShowsFrame(HWND button, HBITMAP picture, int frame)
{
    for (POINT p : BUTTON_PROBES) {
        DWORD shown = WindowPixel(button, p.x, p.y), wanted = BitmapPixel(picture, frame * BUTTON_W + p.x, p.y);
        if (shown != wanted) {
            char text[128];
            std::snprintf(text, sizeof text, "frame %d at %ld,%ld: shows 0x%06lX, the picture has 0x%06lX", frame, p.x,
                          p.y, shown, wanted);
            return ::testing::AssertionFailure() << text;
        }
    }
    return ::testing::AssertionSuccess();
}

// The system's drawing of a push button, read through pixel(x, y): its face colour inside and its
// dark shadow on the right edge (which a bare background lacks).
template <class Pixel>
::testing::AssertionResult IsSystemButton(Pixel pixel)
{
    const int y = BUTTON_H / 2;
    ::testing::AssertionResult face = NearColor(pixel(3, y), ToRgb(GetSysColor(COLOR_BTNFACE)), 0);
    if (!face) return face << " (face)";
    ::testing::AssertionResult edge = NearColor(pixel(BUTTON_W - 1, y), ToRgb(GetSysColor(COLOR_3DDKSHADOW)), 0);
    if (!edge) return edge << " (edge)";
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult ShowsSystemButton(HWND button)
{
    return IsSystemButton([button](int x, int y) { return WindowPixel(button, x, y); });
}

INT_PTR CALLBACK PlainDialogProc(HWND, UINT, WPARAM, LPARAM)
{
    return FALSE;
}

// A dialog from a template in memory, as the program's views are made: caption-less push buttons
// of the given ids (a caption for the ones given one), laid out in a column at the button size.
HWND MakeButtonDialog(const std::vector<std::pair<int, const wchar_t*>>& buttons)
{
    std::vector<WORD> words;
    auto put = [&words](const void* data, size_t size) {
        const WORD* w = static_cast<const WORD*>(data);
        words.insert(words.end(), w, w + size / sizeof(WORD));
    };
    auto putText = [&words](const wchar_t* text) {
        for (; *text; ++text) words.push_back(WORD(*text));
        words.push_back(0);
    };
    DLGTEMPLATE dialog = {WS_POPUP, 0, WORD(buttons.size()), 0, 0, 100, 200};
    put(&dialog, sizeof dialog);
    words.insert(words.end(), {0, 0, 0});  // no menu, the standard class, no title
    for (const auto& button : buttons) {
        if (words.size() % 2) words.push_back(0);  // items start on a DWORD
        DLGITEMTEMPLATE item = {WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 0, 0, 0, 10, 10, WORD(button.first)};
        put(&item, sizeof item);
        words.insert(words.end(), {0xFFFF, 0x0080});  // the button class
        putText(button.second);
        words.push_back(0);  // no creation data
    }
    HWND window = CreateDialogIndirectParamA(nullptr, reinterpret_cast<const DLGTEMPLATE*>(words.data()), nullptr,
                                             PlainDialogProc, 0);
    if (!window) return nullptr;
    SetWindowPos(window, nullptr, 10, 10, 120, 60 + 40 * int(buttons.size()), SWP_NOZORDER | SWP_NOACTIVATE);
    for (size_t row = 0; row < buttons.size(); ++row)
        MoveWindow(GetDlgItem(window, buttons[row].first), 10, 10 + 40 * int(row), BUTTON_W, BUTTON_H, TRUE);
    return window;
}

void Repaint(HWND window)
{
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

}  // namespace

TEST_F(SkinLibrary, CaptionlessPushButtonsShowTheSkinPictureOfTheirState)
{
    // The play button, one the program draws itself, one with a caption and one the skin has no
    // picture for.
    HWND dialog = MakeButtonDialog({{1048, L""}, {1049, L""}, {1083, L"Go"}, {4321, L""}});
    ASSERT_NE(dialog, nullptr);
    HWND play = GetDlgItem(dialog, 1048), excluded = GetDlgItem(dialog, 1049);
    HWND captioned = GetDlgItem(dialog, 1083), unlisted = GetDlgItem(dialog, 4321);
    ASSERT_TRUE(play && excluded && captioned && unlisted);
    ShowWindow(dialog, SW_SHOWNA);
    HBITMAP picture1 = LoadButtonPicture(1, 1048), picture2 = LoadButtonPicture(2, 1048);
    ASSERT_TRUE(picture1 && picture2);
    ASSERT_EQ(BitmapSize(picture1).cx, 4 * BUTTON_W);
    ASSERT_EQ(BitmapSize(picture1).cy, BUTTON_H);
    // The frames differ where the test looks, so a wrong frame shows.
    for (int frame = 1; frame < 4; ++frame)
        EXPECT_NE(BitmapPixel(picture1, BUTTON_PROBES[0].x, BUTTON_PROBES[0].y),
                  BitmapPixel(picture1, frame * BUTTON_W + BUTTON_PROBES[0].x, BUTTON_PROBES[0].y)) << frame;

    ASSERT_TRUE(load(SkinIni(1).c_str(), 1));
    exclude(excluded);
    // Skinned the way the table is: it hands over its picture when it paints.
    CTestSurface table(120, 220, RGB(0, 96, 40));
    ASSERT_TRUE(setBackground(dialog, table.Dc()));
    Repaint(dialog);
    EXPECT_TRUE(ShowsFrame(play, picture1, 0));
    for (HWND system : {excluded, captioned, unlisted}) {
        EXPECT_FALSE(ShowsFrame(system, picture1, 0)) << GetDlgCtrlID(system);
        EXPECT_TRUE(ShowsSystemButton(system)) << GetDlgCtrlID(system);
    }

    // The mouse over it, then announced as hidden: it comes back in its normal frame, though the
    // mouse never told it that it left.
    SendMessageA(play, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
    EXPECT_TRUE(ShowsFrame(play, picture1, 1));
    windowHiding(play);
    ShowWindow(play, SW_HIDE);
    ShowWindow(play, SW_SHOW);
    UpdateWindow(play);
    EXPECT_TRUE(ShowsFrame(play, picture1, 0));

    SendMessageA(play, BM_SETSTATE, TRUE, 0);
    EXPECT_TRUE(ShowsFrame(play, picture1, 2));
    SendMessageA(play, BM_SETSTATE, FALSE, 0);
    EXPECT_TRUE(ShowsFrame(play, picture1, 0));
    EnableWindow(play, FALSE);
    EXPECT_TRUE(ShowsFrame(play, picture1, 3));
    EnableWindow(play, TRUE);
    EXPECT_TRUE(ShowsFrame(play, picture1, 0));

    // A switch repaints it from the new skin; an exit leaves it to the system, and so does
    // unloading the library, which leaves no procedure of its own in the button.
    ASSERT_TRUE(switchSkin(SkinIni(2).c_str(), 1));
    UpdateWindow(play);
    EXPECT_TRUE(ShowsFrame(play, picture2, 0));
    ASSERT_TRUE(exit());
    Repaint(dialog);
    EXPECT_TRUE(ShowsSystemButton(play));
    ASSERT_TRUE(load(SkinIni(1).c_str(), 1));
    ASSERT_TRUE(setBackground(dialog, table.Dc()));  // the table's next paint
    UpdateWindow(play);
    EXPECT_TRUE(ShowsFrame(play, picture1, 0));
    ASSERT_TRUE(FreeLibrary(m_module));
    m_module = nullptr;
    exit = nullptr;
    ASSERT_EQ(GetModuleHandleA("vnSkin.dll"), nullptr);
    // Sent, so a procedure left behind in the unloaded library would be called.
    CTestSurface printed(BUTTON_W, BUTTON_H, RGB(0, 0, 0));
    SendMessageA(play, WM_PRINTCLIENT, WPARAM(printed.Dc()), PRF_CLIENT);
    EXPECT_TRUE(IsSystemButton([&printed](int x, int y) { return printed.At(x, y); }));

    DeleteObject(picture1);
    DeleteObject(picture2);
    DestroyWindow(dialog);
}

// The skin's named pictures are loaded on a thread of its own as the skin loads: the library
// unloaded at once, with no request made and no exit, still goes once that thread is done.
TEST_F(SkinLibrary, UnloadedRightAfterASkinLoadsGoesCleanly)
{
    ASSERT_TRUE(load(SkinIni(1).c_str(), 1));
    ASSERT_TRUE(FreeLibrary(m_module));
    m_module = nullptr;
    exit = nullptr;
    EXPECT_TRUE(WaitUntil([] { return GetModuleHandleA("vnSkin.dll") == nullptr; }));
}

namespace {

WNDPROC g_behind;
int g_inFront;

LRESULT CALLBACK InFrontProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    ++g_inFront;
    return CallWindowProcW(g_behind, window, message, wParam, lParam);
}

}  // namespace

// A procedure the program puts in front of a skinned button still calls the library's chain after
// the skin is exited: the library stays loaded, and the button is drawn by the system. Run in a
// child process, since the library then stays loaded there.
TEST_F(SkinLibrary, ProcedureInFrontOfASkinnedButtonOutlivesTheLibrary)
{
    EXPECT_EXIT(
        {
            HWND dialog = MakeButtonDialog({{1048, L""}});
            HWND play = GetDlgItem(dialog, 1048);
            ShowWindow(dialog, SW_SHOWNA);
            CTestSurface table(120, 220, RGB(0, 96, 40));
            const bool skinned = load(SkinIni(1).c_str(), 1) && setBackground(dialog, table.Dc());
            g_behind = reinterpret_cast<WNDPROC>(
                SetWindowLongPtrW(play, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&InFrontProc)));
            const bool exited = exit() && FreeLibrary(m_module);
            m_module = nullptr;
            exit = nullptr;
            const bool stays = GetModuleHandleA("vnSkin.dll") != nullptr;
            CTestSurface printed(BUTTON_W, BUTTON_H, RGB(0, 0, 0));
            SendMessageA(play, WM_PRINTCLIENT, WPARAM(printed.Dc()), PRF_CLIENT);
            const bool system = IsSystemButton([&printed](int x, int y) { return printed.At(x, y); });
            DestroyWindow(dialog);
            std::fprintf(stderr, "skinned %d exited %d stays %d system %d called %d\n", skinned, exited, stays, system,
                         g_inFront > 0);
            std::_Exit(skinned && exited && stays && system && g_inFront > 0 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}
