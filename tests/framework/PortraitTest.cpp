#include "TestGameApp.h"

#include "TestSettings.h"
#include "framework/GameUtil.h"
#include "tests/support/TestBitmap.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A hall folder of its own, named by hbrn.ini for the duration of one test.
class HallFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        char temp[MAX_PATH] = "";
        GetTempPathA(sizeof temp, temp);
        m_hall = std::string(temp) + "zelk-hall\\";
        // Parents come before children, because CreateDirectoryA makes one level at a time. Its
        // result is ignored, since a folder may be left from an earlier run.
        for (const char* part : {"", "Share\\", "Share\\Image\\", "Share\\Image\\portrait\\"}) {
            CreateDirectoryA((m_hall + part).c_str(), nullptr);
        }
        m_settings = GetHallSettingsPath().GetString();
        // Hall.exe is never created; only its path is used.
        ASSERT_TRUE(WritePrivateProfileStringA("SYSTEM", "ExePath", (m_hall + "Hall.exe").c_str(), m_settings.c_str()));
    }
    void TearDown() override { DeleteFileA(m_settings.c_str()); }

    void WritePortrait(int id, COLORREF color)
    {
        WriteBitmapFile(m_hall + "Share\\Image\\portrait\\" + std::to_string(id) + "_0.bmp", 32, 32, color);
    }

    // Ends with a backslash, so names are appended directly.
    std::string m_hall;
    std::string m_settings;
};

// The colour of the default portrait's figure (icon resource 151 of the framework).
constexpr COLORREF kDefaultPortraitColor = RGB(87, 101, 131);

// The pixel in the middle of one picture of the list, drawn on black.
COLORREF MiddlePixel(CImageList& list, int index)
{
    int cx = 0, cy = 0;
    ImageList_GetIconSize(list.GetSafeHandle(), &cx, &cy);
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, cx, cy);
    ReleaseDC(nullptr, screen);
    const HGDIOBJ old = SelectObject(memory, bitmap);
    const RECT all = {0, 0, cx, cy};
    FillRect(memory, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    ImageList_Draw(list.GetSafeHandle(), index, memory, 0, 0, ILD_NORMAL);
    const COLORREF pixel = GetPixel(memory, cx / 2, cy * 3 / 4);
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    return pixel;
}

}  // namespace

TEST_F(HallFolder, PortraitsAreLoadedOnceIntoBothLists)
{
    WritePortrait(5, RGB(200, 10, 10));
    WritePortrait(9, RGB(10, 200, 10));
    CTestGameApp app;
    EXPECT_EQ(std::string(app.GetPortraitDir()), m_hall + "Share\\Image\\portrait\\");

    app.LoadPortrait(5);
    app.LoadPortrait(5);
    app.LoadPortrait(9);
    EXPECT_EQ(app.GetPortraitIndex(5), 0);
    EXPECT_EQ(app.GetPortraitIndex(9), 1);
    EXPECT_EQ(app.GetPortraitList(true)->GetImageCount(), 2);
    EXPECT_EQ(app.GetPortraitList(false)->GetImageCount(), 2);
}

// A user whose portrait file the hall does not have gets the default portrait in both lists.
TEST_F(HallFolder, MissingPortraitFileGivesTheDefaultPortrait)
{
    WritePortrait(5, RGB(200, 10, 10));
    CTestGameApp app;
    app.LoadPortrait(5);
    app.LoadPortrait(77);
    ASSERT_EQ(app.GetPortraitIndex(77), 1);
    EXPECT_EQ(app.GetPortraitList(true)->GetImageCount(), 2);
    EXPECT_EQ(app.GetPortraitList(false)->GetImageCount(), 2);
    for (const bool large : {true, false}) {
        EXPECT_EQ(MiddlePixel(*app.GetPortraitList(large), 1), kDefaultPortraitColor) << large;
        EXPECT_EQ(MiddlePixel(*app.GetPortraitList(large), 0), RGB(200, 10, 10)) << large;
    }
}

// A picture wider than a portrait is cut into several by the list: only its first part stays,
// so the two lists keep one index per portrait and later users show their own pictures.
TEST_F(HallFolder, WidePortraitKeepsTheListsInStep)
{
    WriteBitmapFile(m_hall + "Share\\Image\\portrait\\5_0.bmp", 96, 32, RGB(200, 10, 10));
    WritePortrait(9, RGB(10, 200, 10));
    CTestGameApp app;
    app.LoadPortrait(5);
    app.LoadPortrait(9);
    ASSERT_EQ(app.GetPortraitIndex(9), 1);
    for (const bool large : {true, false}) {
        EXPECT_EQ(app.GetPortraitList(large)->GetImageCount(), 2) << large;
        EXPECT_EQ(MiddlePixel(*app.GetPortraitList(large), 1), RGB(10, 200, 10)) << large;
    }
}

TEST_F(HallFolder, UserListLoadsTheSeatPortraits)
{
    WritePortrait(3, RGB(0, 0, 200));
    CTestGameApp app;
    // The header is exactly as long as the offset of the records, so the record appended below
    // lands where the first one is expected.
    std::vector<char> list(USER_LIST_RECORDS_OFFSET, 0);
    const int32_t count = 1;
    std::memcpy(list.data() + USER_LIST_COUNT_OFFSET, &count, 4);
    WireUserRecord wire = MakeWire(600, 0, "a");
    wire.portraitId = 3;
    AppendBytes(list, wire);
    // No LoadPortrait call here: applying the list must load portrait 3 by itself.
    app.ApplyUserList(list.data(), static_cast<int>(list.size()));
    EXPECT_EQ(app.GetPortraitIndex(3), 0);
}

TEST_F(HallFolder, PathsUnderTheHallFolder)
{
    CTestGameApp app;
    EXPECT_EQ(std::string(GetHallExePath()), m_hall + "Hall.exe");
    EXPECT_EQ(std::string(GetHallDir()), m_hall);
    EXPECT_EQ(std::string(GetDomainListPath()), m_hall + "Share\\advert\\domain.dat");
    EXPECT_EQ(std::string(app.GetHallIniPath()), m_hall + "RariVero.ini");
    const std::string program = GetProgramDir().GetString();
    ASSERT_FALSE(program.empty());
    EXPECT_EQ(program.back(), '\\');
    EXPECT_EQ(std::string(app.GetGameIniPath()), program + "Zelk.ini");
}
