/*
 * Loads the real skin DLL through its binding and checks that bitmaps and colours follow the skin
 * in use. The order matters: first the library, then a skin, and only then can a bitmap be had;
 * after ExitSkin there is none again. A binding whose load failed answers with false, null or
 * black.
 */
#include "framework/SkinLibrary.h"

#include "controls/CSkinTabCtrl.h"

#include <gtest/gtest.h>

#include <string>

#include "TestSettings.h"


TEST(SkinLibrary, CallsReachTheLoadedLibrary)
{
    CSkinLibrary library;
    ASSERT_TRUE(library.Load((BinDir() + "vnSkin.dll").c_str()));
    std::string skin = BinDir() + "skins\\skin1\\skin.ini";
    EXPECT_EQ(library.GetBitmapRes("TableCloth"), nullptr);  // no skin yet
    ASSERT_TRUE(library.LoadSkin(skin.c_str()));
    EXPECT_NE(library.GetBitmapRes("TableCloth"), nullptr);
    EXPECT_EQ(library.GetBitmapRes("NoSuchBitmap"), nullptr);
    EXPECT_EQ(library.GetSkinColor(SKIN_COLOR_SEPARATOR), RGB(150, 184, 132));
    // A switch needs no ExitSkin in between; the separator colour below already comes from the
    // second skin.
    EXPECT_TRUE(library.SwitchSkin((BinDir() + "skins\\skin2\\skin.ini").c_str()));
    EXPECT_EQ(library.GetSkinColor(SKIN_COLOR_SEPARATOR), RGB(120, 150, 196));
    EXPECT_TRUE(library.ExitSkin());
    EXPECT_EQ(library.GetBitmapRes("TableCloth"), nullptr);
    library.Unload();
    EXPECT_FALSE(library.IsLoaded());
}

// The score board's tab strip takes its background from the running skin through the binding.
TEST(SkinLibrary, TabStripTakesTheSkinBackground)
{
    CSkinLibrary library;
    ASSERT_TRUE(library.Load((BinDir() + "vnSkin.dll").c_str()));
    CSkinTabCtrl strip;
    strip.LoadSkinBackground(library);
    EXPECT_EQ(strip.GetSkinBackground(), nullptr);  // no skin yet
    ASSERT_TRUE(library.LoadSkin((BinDir() + "skins\\skin1\\skin.ini").c_str()));
    strip.LoadSkinBackground(library);
    ASSERT_NE(strip.GetSkinBackground(), nullptr);
    // The strip holds the very handle the library gives out, not a copy of the bitmap.
    EXPECT_EQ(strip.GetSkinBackground(), library.GetBitmapRes("OperateBK"));
    BITMAP bm = {};
    EXPECT_NE(GetObjectA(strip.GetSkinBackground(), sizeof bm, &bm), 0);
    library.ExitSkin();
}

TEST(SkinLibrary, MissingOrIncompleteLibraryLeavesEveryCallHarmless)
{
    struct Case {
        const char* what;
        std::string path;
    } cases[] = {
        {"missing", BinDir() + "noSuchSkin.dll"},
        {"lacks the skin functions", BinDir() + "bass.dll"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CSkinLibrary library;
        // A DLL that exists but lacks the skin functions counts as not loaded, just like a missing
        // one.
        EXPECT_FALSE(library.Load(c.path.c_str()));
        EXPECT_FALSE(library.IsLoaded());
        EXPECT_FALSE(library.LoadSkin((BinDir() + "skins\\skin1\\skin.ini").c_str()));
        EXPECT_FALSE(library.SwitchSkin("x"));
        EXPECT_FALSE(library.ExitSkin());
        EXPECT_FALSE(library.RegisterFrame(GetDesktopWindow()));
        // These two return nothing, so the check is that they come back at all instead of calling
        // through an unresolved function.
        library.WindowHiding(GetDesktopWindow());
        library.ExcludeControl(GetDesktopWindow());
        EXPECT_EQ(library.GetSkinColor(SKIN_COLOR_SEPARATOR), RGB(0, 0, 0));
        EXPECT_EQ(library.GetBitmapRes("TableCloth"), nullptr);
        EXPECT_FALSE(library.SetBackgroundDC(GetDesktopWindow(), nullptr));
        EXPECT_FALSE(library.SetDialogEraseBkgnd(GetDesktopWindow()));
    }
}
