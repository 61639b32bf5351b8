/*
 * Checks the skin folders under the build's bin folder directly on disk. Small helpers read
 * skin.ini values and bitmap sizes through Win32, and turn a missing key, file or picture into an
 * empty string or a zero size, which the tests then report as a failed expectation. One test
 * follows the names in each skin.ini to the files beside it, one decodes the PNG sprites with
 * CPicture, and one measures the button bitmaps.
 */
#include "platform/image/Picture.h"
#include "tests/platform/TestFiles.h"

#include <gtest/gtest.h>

#include <string>

namespace {

bool FileExists(const std::string& path)
{
    DWORD attributes = GetFileAttributesA(path.c_str());
    // A folder does not count as a file, so a path that stops at the skin folder is refused.
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::string IniValue(const std::string& ini, const char* section, const char* key)
{
    char value[260];
    // A missing file, section or key gives the empty default. The path must be a full one, because
    // Windows looks for a bare ini name in its own folder.
    GetPrivateProfileStringA(section, key, "", value, sizeof value, ini.c_str());
    return value;
}

SIZE BmpSize(const std::string& path)
{
    // Zero for both sizes, without LR_DEFAULTSIZE, keeps the size stored in the file, which is
    // what the tests measure.
    HBITMAP bitmap = static_cast<HBITMAP>(LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
    BITMAP desc = {};
    SIZE size = {0, 0};
    if (bitmap && GetObject(bitmap, sizeof desc, &desc)) size = {desc.bmWidth, desc.bmHeight};
    if (bitmap) DeleteObject(bitmap);
    return size;
}

}  // namespace

TEST(SkinFiles, TwoSkinsNameEveryBitmapTheyHold)
{
    std::string names[2];
    for (int skin = 1; skin <= 2; ++skin) {
        std::string dir = BinDir() + "skins\\skin" + std::to_string(skin) + "\\";
        std::string ini = dir + "skin.ini";
        ASSERT_TRUE(FileExists(ini)) << ini;
        names[skin - 1] = IniValue(ini, "SKIN", "Name");
        EXPECT_FALSE(names[skin - 1].empty());
        for (const char* bitmap : {"TableCloth", "OperateBK", "SplitterVerBK", "SplitterHorBK", "DialogBK",
                                   "CardBack_Small0", "CardBack_Small1", "CardBack_Small2", "CardBack_Small3",
                                   "CardBack_Large3"}) {
            std::string file = IniValue(ini, "Bitmaps", bitmap);
            EXPECT_TRUE(!file.empty() && FileExists(dir + file)) << ini << " " << bitmap;
        }
        EXPECT_FALSE(IniValue(ini, "CommColors", "TableColor").empty());
    }
    EXPECT_NE(names[0], names[1]);
    // The comparison is byte by byte, so this literal must compile to the same bytes as the ini
    // value.
    EXPECT_EQ(names[0], "翠绿牌桌");  // GBK in the file, as the menu shows it
}

TEST(SkinFiles, SpritesAndTablePicturesArePngsWithAlpha)
{
    struct Sprite {
        std::string file;
        int cx, cy;  // 0: any size
    } sprites[] = {
        {"common\\ready.png", 76, 38},      {"common\\logo.png", 296, 282},
        {"common\\clock.png", 47, 54},      {"common\\tuoguanzhong.png", 150, 34},
        {"common\\bw0.png", 29, 29},        {"common\\bw2.png", 29, 29},
        {"common\\bw3.png", 29, 29},        {"common\\mark.png", 71, 96},
        {"skin1\\waitsolo0.png", 295, 28},  {"skin1\\waitsolo3.png", 295, 28},
        {"skin1\\phone_erweima.png", 0, 0},
    };
    auto check = [](const Sprite& s) {
        CPicture picture;
        // A failed ASSERT leaves only this lambda, so the loops below still go on to the next
        // sprite.
        ASSERT_TRUE(picture.Load((BinDir() + "skins\\" + s.file).c_str(), PICTURE_FORMAT_PNG)) << s.file;
        EXPECT_TRUE(picture.AlphaIsValid()) << s.file;
        if (s.cx) {
            EXPECT_EQ(picture.GetWidth(), s.cx) << s.file;
            EXPECT_EQ(picture.GetHeight(), s.cy) << s.file;
        }
    };
    for (const Sprite& s : sprites) check(s);
    for (int n = 4; n <= 12; ++n) check({"common\\" + std::to_string(n) + ".png", 0, 0});

    // The QR code goes into the phone's screen: 29, 40, 32 and 120 pixels inside, kept white.
    CPicture phone;
    ASSERT_TRUE(phone.Load((BinDir() + "skins\\skin1\\phone_erweima.png").c_str()));
    // These must stop the test: they keep the two probes below inside the picture. The width has
    // to exceed 161 and the height 260.
    ASSERT_GT(phone.GetWidth(), 29 + 32 + 100);
    ASSERT_GT(phone.GetHeight(), 40 + 120 + 100);
    EXPECT_EQ(phone.GetPixel(29, 40), 0xFFFFFFFFu);
    // The last pixel inside the margins: in a picture 200 wide, columns 168 to 199 are the right
    // margin, so x is 167.
    EXPECT_EQ(phone.GetPixel(phone.GetWidth() - 33, phone.GetHeight() - 121), 0xFFFFFFFFu);
}

TEST(SkinFiles, EveryTableButtonHasFourFramesOfItsSizeInBothSkins)
{
    struct Button {
        int id, cx, cy;
    } buttons[] = {
        {1046, 71, 36}, {1048, 62, 32}, {1049, 62, 32}, {1083, 62, 32}, {1056, 75, 32}, {1087, 67, 28}, {1088, 67, 28},
        {1089, 67, 28}, {1090, 67, 28}, {1091, 67, 28}, {1098, 87, 68}, {1099, 60, 22}, {1100, 19, 16},
    };
    for (int skin = 1; skin <= 2; ++skin) {
        std::string dir = BinDir() + "skins\\skin" + std::to_string(skin) + "\\";
        for (const Button& b : buttons) {
            std::string file = IniValue(dir + "skin.ini", "Buttons", std::to_string(b.id).c_str());
            ASSERT_FALSE(file.empty()) << skin << " " << b.id;
            SIZE size = BmpSize(dir + file);
            // The frames lie side by side: button 1046, 71 by 36, needs a bitmap of 284 by 36. An
            // unreadable file measures 0 by 0 and fails here.
            EXPECT_EQ(size.cx, 4 * b.cx) << skin << " " << file;
            EXPECT_EQ(size.cy, b.cy) << skin << " " << file;
        }
    }
}
