// The skin manager: skin folders, the stored choice, the skin menu and the values of skin.ini;
// and the frame's skin switch with the real skin library, seen in the frame's pixels.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "RecordingFrame.h"
#include "controls/COwnerDrawMenu.h"
#include "TestSettings.h"
#include "framework/GameMessages.h"
#include "framework/GameSkinManager.h"
#include "framework/SkinLibrary.h"
#include "platform/mfc/AfxWndClass.h"
#include "tests/support/Pump.h"

namespace {

// A program folder of its own with a skins folder.
class SkinFolder : public ::testing::Test {
protected:
    // Ends with a backslash, so the tests append "skins\\" directly.
    std::string program;
    std::string settings;

    void SetUp() override
    {
        char temp[MAX_PATH] = "";
        GetTempPathA(sizeof temp, temp);
        // The test's name is part of the folder name, which keeps one test from finding the skins
        // of another.
        program = std::string(temp) + "zelk-skins-" + ::testing::UnitTest::GetInstance()->current_test_info()->name() + "\\";
        CreateDirectoryA(program.c_str(), nullptr);
        CreateDirectoryA((program + "skins").c_str(), nullptr);
        settings = ScratchIniPath("skin-settings");
    }
    void TearDown() override
    {
        std::error_code error;
        // The overload with an error code does not throw, so a folder that cannot be removed does
        // not keep the settings file from being deleted.
        std::filesystem::remove_all(program, error);
        DeleteFileA(settings.c_str());
    }
    // A skin folder; with a skin.ini of the given lines unless lines is null.
    std::string AddSkin(const char* folder, const char* lines)
    {
        const std::string dir = program + "skins\\" + folder + "\\";
        CreateDirectoryA(dir.c_str(), nullptr);
        // The folder has been created by now, so null gives a skin folder without a skin.ini. The
        // empty string returned then is not a usable path.
        if (!lines) return "";
        const std::string ini = dir + "skin.ini";
        HANDLE file = CreateFileA(ini.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        DWORD written = 0;
        // The bytes go out unconverted and without the closing zero, so names stay in the encoding
        // in which the manager's results are compared.
        WriteFile(file, lines, static_cast<DWORD>(std::strlen(lines)), &written, nullptr);
        CloseHandle(file);
        return ini;
    }
    std::string StoredPath() const
    {
        char path[260] = "";
        GetPrivateProfileStringA("SKIN", "Path", "", path, sizeof path, settings.c_str());
        return path;
    }
};

// The items of a popup as "id text [checked]", "-" for a separator; the text is the caption the
// menu draws, and an item the platform would draw itself shows as "plain".
std::vector<std::string> MenuItems(const COwnerDrawMenu& popup)
{
    std::vector<std::string> items;
    for (int i = 0; i < GetMenuItemCount(popup.m_hMenu); ++i) {
        MENUITEMINFOW info = {};
        info.cbSize = sizeof info;
        info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_DATA;
        GetMenuItemInfoW(popup.m_hMenu, static_cast<UINT>(i), TRUE, &info);
        // An item counts as drawn by the menu only if its item data is the address of the record
        // with the same index. The index is checked before GetRecord, as there may be more items
        // than records.
        const bool drawn = (info.fType & MFT_OWNERDRAW) && i < popup.GetRecordCount() &&
                           info.dwItemData == reinterpret_cast<ULONG_PTR>(popup.GetRecord(i));
        if (!drawn) {
            items.push_back("plain");
            continue;
        }
        // Tested only after the owner-draw check, so a separator without its own record shows as
        // "plain" and not as "-".
        if (info.fType & MFT_SEPARATOR) {
            items.push_back("-");
            continue;
        }
        char text[256] = "";
        // Records hold wide text; it is converted to the system code page so it can be compared
        // with the narrow literals of the tests.
        WideCharToMultiByte(CP_ACP, 0, popup.GetRecord(i)->text.c_str(), -1, text, sizeof text, nullptr, nullptr);
        items.push_back(std::to_string(info.wID) + " " + text + ((info.fState & MFS_CHECKED) ? " [checked]" : ""));
    }
    return items;
}

std::vector<std::string> BuiltMenu(const CGameSkinManager& skins)
{
    COwnerDrawMenu popup;
    popup.CreatePopupMenu();
    // The popup starts with this one item. BuildSkinMenu puts the skins and a separator in front
    // of it, and adds neither when there are no skins.
    popup.AppendMenuAnsi(MF_STRING, ID_SKIN_MENU_TEMPLATE, "更多皮肤...");
    skins.BuildSkinMenu(popup);
    return MenuItems(popup);
}

}  // namespace

TEST_F(SkinFolder, FoldersWithoutSkinIniAreSkippedAndAVanishedChoiceFallsBackToTheDefault)
{
    const std::string first = AddSkin("skin1", "[SKIN]\nName=  翠绿  \n");
    AddSkin("plain", nullptr);
    // The stored choice names a skin that does not exist, which forces the fallback to the first
    // one found.
    WritePrivateProfileStringA("SKIN", "Path", (program + "skins\\gone\\skin.ini").c_str(), settings.c_str());
    CGameSkinManager skins(program.c_str(), settings.c_str());
    skins.LoadSkin();  // no skin library loaded here: only the choice is made
    EXPECT_EQ(std::string(skins.GetSkinPath()), first);
    // The fallback is also written back, so the settings no longer name the vanished skin.
    EXPECT_EQ(StoredPath(), first);
    ASSERT_EQ(skins.GetSkins().size(), 1u);
    EXPECT_EQ(std::string(skins.GetIndexedSkinPath(0)), first);
    EXPECT_EQ(skins.GetCurrentSkinIndex(), 0);
    EXPECT_EQ(std::string(skins.GetSkinDir()), program + "skins\\skin1\\");
    // The id is 20001 plus the skin's index, here 0, and the blanks around the name in skin.ini
    // are trimmed.
    EXPECT_EQ(BuiltMenu(skins), (std::vector<std::string>{"20001 翠绿 [checked]", "-", "20000 更多皮肤..."}));

    // A stored choice that exists is taken as it is, in any case of its letters.
    const std::string second = AddSkin("skin2", "[SKIN]\n");
    CString upper(second.c_str());
    upper.MakeUpper();
    WritePrivateProfileStringA("SKIN", "Path", upper, settings.c_str());
    CGameSkinManager again(program.c_str(), settings.c_str());
    again.LoadSkin();
    EXPECT_TRUE(again.IsCurrentSkin(second.c_str()));
    EXPECT_EQ(again.GetSkins().size(), 2u);
    EXPECT_EQ(std::string(again.GetSkinName(second.c_str())), "方案");  // no name given
    EXPECT_EQ(again.GetSkinName(again.GetIndexedSkinPath(again.GetCurrentSkinIndex())), "方案");
    // Unloading also forgets which skin was current, so no index matches and -1 is returned.
    again.UnloadSkin();
    EXPECT_FALSE(again.IsSkinLoaded());
    EXPECT_EQ(again.GetCurrentSkinIndex(), -1);
}

TEST_F(SkinFolder, WithoutSkinsNothingIsLoadedAndTheMenuOffersOnlyMoreSkins)
{
    CGameSkinManager skins(program.c_str(), settings.c_str());
    EXPECT_FALSE(skins.LoadSkin());
    EXPECT_FALSE(skins.IsSkinLoaded());
    // With nothing to choose from, no path is stored either.
    EXPECT_EQ(StoredPath(), "");
    EXPECT_EQ(BuiltMenu(skins), (std::vector<std::string>{"20000 更多皮肤..."}));
}

TEST_F(SkinFolder, SkinIniValuesAndTheirDefaults)
{
    const std::string full = AddSkin("full", "[BitmapResource]\nCommDlgBK=  dlg.bmp  \nDlgBarBKLeftWidth=12\n"
                                             "[JPGResource]\nBack=back.jpg\n"
                                             "[DLGBAR]\nAdvertLeft=5\nAdvertTop=6\nBTNWidth=72\nBTNHeight=24\n"
                                             "[SPLITTER]\nVerWidth=9\nHorHeight=7\n"
                                             "[FRAMECOLOR]\nLeftIn=1 2 3\nLeftOut=4 5 6\nRightIn=7 8 9\nRightOut=10 11 12\n"
                                             "[CommColors]\nTableColor=  10 20 30  \nWaitBarfg=\n");
    const std::string bare = AddSkin("bare", "[SKIN]\nName=bare\n");
    CGameSkinManager skins(program.c_str(), settings.c_str());
    // Sets the path directly, without LoadSkin: the values are read from skin.ini, so no skin
    // library is needed for this test.
    skins.SetSkinPath(full.c_str());
    const std::string dir = program + "skins\\full\\";
    EXPECT_EQ(std::string(skins.GetBitmapResourcePath("CommDlgBK")), dir + "dlg.bmp");
    EXPECT_EQ(std::string(skins.GetJpgResourcePath("Back")), dir + "back.jpg");
    // A key that is not there yields the bare skin folder, not an empty string, so the result
    // alone does not prove that a file was named.
    EXPECT_EQ(std::string(skins.GetBitmapResourcePath("Missing")), dir);
    EXPECT_EQ(skins.GetColor("CommColors", "TableColor", RGB(0, 64, 0)), RGB(10, 20, 30));
    // The key exists but has no value, which counts as missing: the caller's default is returned,
    // not black.
    EXPECT_EQ(skins.GetColor("CommColors", "WaitBarfg", RGB(46, 70, 26)), RGB(46, 70, 26));  // empty
    COLORREF frame[4] = {};
    skins.GetFrameColors(frame);
    // The four colours come in the order left in, left out, right in, right out.
    EXPECT_EQ(std::vector<COLORREF>(frame, frame + 4),
              (std::vector<COLORREF>{RGB(1, 2, 3), RGB(4, 5, 6), RGB(7, 8, 9), RGB(10, 11, 12)}));
    EXPECT_EQ((std::vector<int>{skins.GetDlgBarBkLeftWidth(), skins.GetAdvertLeft(), skins.GetAdvertTop(),
                                skins.GetButtonWidth(), skins.GetButtonHeight(), skins.GetSplitterWidth(),
                                skins.GetSplitterHeight()}),
              (std::vector<int>{12, 5, 6, 72, 24, 9, 7}));

    // The new path applies at once and is stored as the choice. This skin.ini has only a name, so
    // the values below are the defaults: 0 for the button sizes, but 3, 8 and 6 for the advert
    // position and the splitters.
    skins.SetSkinPath(bare.c_str());
    EXPECT_EQ(StoredPath(), bare);
    EXPECT_EQ(skins.GetColor("CommColors", "TableColor", RGB(0, 64, 0)), RGB(0, 64, 0));
    skins.GetFrameColors(frame);
    EXPECT_EQ(std::vector<COLORREF>(frame, frame + 4),
              (std::vector<COLORREF>{RGB(0, 0, 0), RGB(128, 128, 128), RGB(212, 208, 200), RGB(255, 255, 255)}));
    EXPECT_EQ((std::vector<int>{skins.GetDlgBarBkLeftWidth(), skins.GetAdvertLeft(), skins.GetAdvertTop(),
                                skins.GetButtonWidth(), skins.GetButtonHeight(), skins.GetSplitterWidth(),
                                skins.GetSplitterHeight()}),
              (std::vector<int>{0, 3, 3, 0, 0, 8, 6}));
    EXPECT_EQ(skins.LoadSkinIcon(bare.c_str()), nullptr);
}

namespace {

// The client's skins (build\bin\skins) painted by the real library on a frame window.
class CSkinApp : public CRecordingApp {
public:
    // Addresses the program wanted to open, recorded so that no browser starts during a test.
    std::vector<std::string> opened;
    CGameSkinManager* CreateSkinManager() override
    {
        // The skins come from the client's folder, but the choice is kept in the test
        // application's own settings.
        return new CGameSkinManager(BinDir().c_str(), GetGameIniPath());
    }
    void OpenUrl(const char* address, BOOL) override { opened.push_back(address); }
};

class SkinFrame : public ::testing::Test {
protected:
    CSkinApp app;

    void SetUp() override
    {
        // Without a stored choice LoadSkin falls back to the default skin, so a test does not
        // depend on what an earlier one chose. TearDown clears the choice again.
        WritePrivateProfileStringA("SKIN", "Path", nullptr, app.GetGameIniPath());
        // The library has to be loaded before LoadSkin can start a skin, and the skin runs before
        // the frame is created and shown.
        ASSERT_TRUE(CSkinLibrary::Get().Load((BinDir() + "vnSkin.dll").c_str()));
        ASSERT_TRUE(app.GetSkin()->LoadSkin());
        ASSERT_TRUE(app.frame.CreateEx(0, AfxRegisterWndClass(0), "skins", WS_OVERLAPPEDWINDOW, 20, 20, 400, 200,
                                       nullptr, nullptr));
        app.frame.KillTimer(TIMER_HALL_CHECK);  // no hall window in these tests
        app.frame.ShowWindow(SW_SHOWNORMAL);
        app.frame.UpdateWindow();
    }
    void TearDown() override
    {
        ::DestroyWindow(app.frame.Detach());  // the frame is the application's member
        // Unloading runs opposite to SetUp: the window is already destroyed when its skin ends,
        // and the library goes last.
        app.GetSkin()->UnloadSkin();
        CSkinLibrary::Get().Unload();
        WritePrivateProfileStringA("SKIN", "Path", nullptr, app.GetGameIniPath());
    }
    // Looks up the index by path, ignoring case, and returns -1 if the skin is not listed. The
    // tests use it because they cannot count on the order of the folders.
    int IndexOf(const char* folder)
    {
        const std::string path = BinDir() + "skins\\" + folder + "\\skin.ini";
        for (const auto& [index, skin] : app.GetSkin()->GetSkins()) {
            if (skin.CompareNoCase(path.c_str()) == 0) return index;
        }
        return -1;
    }
    // Whether the title bar shows a pixel of the colour (the skin button's face).
    bool TitleShows(COLORREF color)
    {
        // A wParam of 1 asks for the whole non-client area to be repainted, so the pixels read
        // below are current.
        app.frame.SendMessage(WM_NCPAINT, 1);
        RECT window = {};
        app.frame.GetWindowRect(&window);
        // A window DC covers the title bar as well and has its origin at the window's corner, so x
        // and y count from there.
        HDC dc = GetWindowDC(app.frame.m_hWnd);
        const int caption = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME);
        bool found = false;
        // Reads every second pixel in both directions to save time, so an area only one pixel wide
        // could be missed.
        for (int y = 0; y < caption && !found; y += 2) {
            for (int x = 0; x < window.right - window.left && !found; x += 2) found = GetPixel(dc, x, y) == color;
        }
        ReleaseDC(app.frame.m_hWnd, dc);
        return found;
    }
};

}  // namespace

TEST_F(SkinFrame, AChosenSkinIsAppliedToTheFrameAndItsChoiceIsReadBack)
{
    const int first = IndexOf("skin1");
    const int second = IndexOf("skin2");
    ASSERT_GE(first, 0);
    ASSERT_GE(second, 0);
    EXPECT_EQ(app.GetSkin()->GetCurrentSkinIndex(), first);
    const COLORREF before = CSkinLibrary::Get().GetSkinColor(SKIN_COLOR_BUTTON);
    EXPECT_TRUE(TitleShows(before));

    // The skin in use changes nothing and does not minimise the frame.
    app.frame.SendMessage(WM_SKIN_CHANGE, ID_SKIN_FIRST + first);
    EXPECT_FALSE(app.frame.IsIconic());
    EXPECT_EQ(app.frame.GetTimerId(TIMER_APPLY_SKIN), 0u);
    // The id is in the range of the skin commands but has no skin behind it. It must be ignored
    // like the skin in use: no timer is started.
    app.frame.SendMessage(WM_SKIN_CHANGE, ID_SKIN_LAST);  // no skin of that index
    EXPECT_EQ(app.frame.GetTimerId(TIMER_APPLY_SKIN), 0u);

    // A real change minimises the frame at once, and the new skin follows later from the message
    // loop. That is why the test has to pump messages before it can see the result.
    app.frame.SendMessage(WM_SKIN_CHANGE, ID_SKIN_FIRST + second);
    EXPECT_TRUE(app.frame.IsIconic());
    ASSERT_TRUE(PumpUntil([&] { return !app.frame.IsIconic() && app.GetSkin()->GetCurrentSkinIndex() == second; }));
    // Gives the restored frame time to repaint before its pixels are read.
    PumpFor(100);
    const COLORREF after = CSkinLibrary::Get().GetSkinColor(SKIN_COLOR_BUTTON);
    EXPECT_NE(after, before);
    EXPECT_TRUE(TitleShows(after));
    EXPECT_FALSE(TitleShows(before));

    // The choice is kept in the settings and read back by the next start.
    CGameSkinManager next(BinDir().c_str(), app.GetGameIniPath());
    next.LoadSkin();
    EXPECT_EQ(next.GetCurrentSkinIndex(), second);

    app.frame.SendMessage(WM_SKIN_CHANGE, ID_SKIN_MORE);
    EXPECT_EQ(app.opened, (std::vector<std::string>{std::string(app.GetSkinWebUrl())}));
}

TEST_F(SkinFrame, TheTitleButtonsMenuChoosesASkin)
{
    const int second = IndexOf("skin2");
    ASSERT_GE(second, 0);
    // The menu opens under the button; the keys choose the item of that index.
    for (int i = 0; i <= second; ++i) app.frame.PostMessage(WM_KEYDOWN, VK_DOWN);
    app.frame.PostMessage(WM_KEYDOWN, VK_RETURN);
    RECT button = {300, 4, 320, 22};
    EXPECT_EQ(app.frame.SendMessage(WM_SKIN_MENU_BUTTON, reinterpret_cast<WPARAM>(&button)), 1);
    ASSERT_TRUE(PumpUntil([&] { return !app.frame.IsIconic() && app.GetSkin()->GetCurrentSkinIndex() == second; }));
}

namespace {

// What a timer saw of the shown skin menu: its items, and whether every item's height on the
// screen is the one the menu measured for it.
struct ShownSkinMenu {
    std::vector<std::string> items;
    bool measured = false;
    // Counts the timer calls that found no items, so the probe can give up.
    int ticks = 0;
};
// A timer callback gets no pointer of its own, so the result travels through this global. It must
// be set as long as the timer runs.
ShownSkinMenu* g_shown = nullptr;

// Runs inside the menu's own message loop while the test waits in SendMessage. It finds the open
// menu window, notes the items and compares heights, then closes the menu so the test can go on.
void CALLBACK ProbeSkinMenu(HWND, UINT, UINT_PTR id, DWORD)
{
    // "#32768" is the window class the platform gives its popup menus.
    HWND hMenuWnd = FindWindowA("#32768", nullptr);
    HMENU hMenu = hMenuWnd && IsWindowVisible(hMenuWnd)
                      ? reinterpret_cast<HMENU>(SendMessageA(hMenuWnd, MN_GETHMENU, 0, 0)) : nullptr;
    if (auto* popup = dynamic_cast<COwnerDrawMenu*>(CMenu::FromHandlePermanent(hMenu))) {
        g_shown->items = MenuItems(*popup);
        // False for a menu without records, so the loop cannot report success after comparing
        // nothing.
        g_shown->measured = popup->GetRecordCount() > 0;
        for (int i = 0; i < popup->GetRecordCount(); ++i) {
            MEASUREITEMSTRUCT mis = {};
            mis.CtlType = ODT_MENU;
            mis.itemData = reinterpret_cast<ULONG_PTR>(popup->GetRecord(i));
            // Asks the menu for the item's height again, as the platform does before showing it,
            // to compare it with the rectangle on the screen.
            popup->MeasureItem(&mis);
            RECT item = {};
            GetMenuItemRect(nullptr, hMenu, static_cast<UINT>(i), &item);
            g_shown->measured = g_shown->measured && item.bottom - item.top == static_cast<int>(mis.itemHeight);
        }
    }
    // The limit also ends a menu whose items could not be read. Without it the test would wait
    // forever in SendMessage.
    if (!g_shown->items.empty() || ++g_shown->ticks > 60) {  // about 3 seconds at most
        KillTimer(nullptr, id);
        EndMenu();
    }
}

}  // namespace

TEST_F(SkinFrame, TheSkinMenuIsDrawnByTheProgramWithTheSkinNames)
{
    std::vector<std::string> expected;
    for (const auto& [index, path] : app.GetSkin()->GetSkins()) {
        // The expected text is put together from the manager's own list, so the test holds for
        // whatever skins the client's folder has, as long as there are two.
        expected.push_back(std::to_string(ID_SKIN_FIRST + index) + " " + app.GetSkin()->GetSkinName(path).GetString() +
                           (app.GetSkin()->IsCurrentSkin(path) ? " [checked]" : ""));
    }
    ASSERT_GE(expected.size(), 2u);
    expected.push_back("-");
    expected.push_back("20000 更多皮肤...");

    ShownSkinMenu shown;
    g_shown = &shown;
    const UINT_PTR timer = SetTimer(nullptr, 0, 50, ProbeSkinMenu);
    RECT button = {300, 4, 320, 22};
    app.frame.SendMessage(WM_SKIN_MENU_BUTTON, reinterpret_cast<WPARAM>(&button));
    // The probe normally stops its timer itself; this covers a menu that never opened. It has to
    // come before g_shown is cleared, since the probe uses that pointer unchecked.
    KillTimer(nullptr, timer);
    g_shown = nullptr;
    EXPECT_EQ(shown.items, expected);
    // The owner window handed the measuring to the menu.
    EXPECT_TRUE(shown.measured);
    // Closed without a choice: nothing changes.
    PumpFor(100);
    // A chosen skin would have minimised the frame, so a frame that is not minimised shows that no
    // change was started.
    EXPECT_FALSE(app.frame.IsIconic());
}
