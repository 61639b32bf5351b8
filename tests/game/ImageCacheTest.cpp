/*
 * Loads pictures from the skins folder into numbered cache slots and checks replacing, removing
 * and drawing them. Drawing goes to a white memory bitmap whose pixels are read back, so anything
 * painted shows as a change from white. The pixels to compare are searched for in the loaded
 * picture, not fixed in advance.
 */
#include "game/ImageCache.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

// Cuts off the program's file name and then its folder: C:\out\tests\a.exe leads to
// C:\out\bin\skins\common\. The program must therefore sit in a folder beside bin.
std::string CommonDir()
{
    char path[MAX_PATH];
    std::string dir(path, GetModuleFileNameA(nullptr, path, MAX_PATH));
    dir = dir.substr(0, dir.find_last_of('\\'));
    return dir.substr(0, dir.find_last_of('\\') + 1) + "bin\\skins\\common\\";
}

// A white memory DC to draw on, read back pixel by pixel.
class CWhiteDc {
public:
    CWhiteDc() : m_dc(CreateCompatibleDC(nullptr))
    {
        HDC screen = GetDC(nullptr);
        // The bitmap is made from the screen's context, since a new memory context holds a
        // monochrome one and would lose the colours.
        m_bitmap = CreateCompatibleBitmap(screen, 400, 400);
        ReleaseDC(nullptr, screen);
        m_old = SelectObject(m_dc, m_bitmap);
        Clear();
    }
    ~CWhiteDc()
    {
        // Deselects the bitmap, which could not be deleted otherwise.
        SelectObject(m_dc, m_old);
        DeleteObject(m_bitmap);
        DeleteDC(m_dc);
    }
    void Clear() { PatBlt(m_dc, 0, 0, 400, 400, WHITENESS); }
    HDC Dc() const { return m_dc; }
    COLORREF At(int x, int y) const { return GetPixel(m_dc, x, y); }

private:
    HDC m_dc;
    HBITMAP m_bitmap;
    HGDIOBJ m_old;
};

// A pixel the picture covers fully, in a colour far from white.
POINT OpaquePixel(const CPicture& picture)
{
    for (int y = 0; y < picture.GetHeight(); ++y) {
        for (int x = 0; x < picture.GetWidth(); ++x) {
            const DWORD argb = picture.GetPixel(x, y);
            const DWORD darkest = std::min({argb & 0xff, (argb >> 8) & 0xff, (argb >> 16) & 0xff});
            if ((argb >> 24) == 255 && darkest < 160) return POINT{x, y};
        }
    }
    // No such pixel exists; callers check for a negative x before using the point.
    return POINT{-1, -1};
}

}  // namespace

TEST(ImageCache, LoadReplacesOnlyOnSuccess)
{
    CImageCache cache;
    cache.SetFolder(CommonDir().c_str());
    EXPECT_FALSE(cache.Has(1));
    EXPECT_EQ(cache.Get(1), nullptr);
    ASSERT_TRUE(cache.Load("logo.png", 1));
    // The two pictures differ in width, 296 and 150, so the width tells which one the slot holds.
    EXPECT_EQ(cache.Get(1)->GetWidth(), 296);
    EXPECT_FALSE(cache.Load("missing.png", 1));
    EXPECT_EQ(cache.Get(1)->GetWidth(), 296);  // kept
    ASSERT_TRUE(cache.Load("tuoguanzhong.png", 1));
    EXPECT_EQ(cache.Get(1)->GetWidth(), 150);
    EXPECT_FALSE(cache.Load(std::string(300, 'a').c_str(), 2));  // longer than a path
    EXPECT_FALSE(cache.Has(2));
    cache.Remove(1);
    EXPECT_FALSE(cache.Has(1));
    CWhiteDc dc;
    EXPECT_FALSE(cache.Draw(dc.Dc(), 1, 0, 0, -1));
    EXPECT_FALSE(cache.DrawAlpha(dc.Dc(), 1, 0, 0, 10, 10, 128));
    // The refused drawings must not have painted anything.
    EXPECT_EQ(dc.At(5, 5), RGB(255, 255, 255));
}

TEST(ImageCache, TranslucencyLastsOneDrawingAndKeepsTheSpritesOwnAlpha)
{
    CImageCache cache;
    cache.SetFolder(CommonDir().c_str());
    ASSERT_TRUE(cache.Load("tuoguanzhong.png", 1));
    const CPicture& logo = *cache.Get(1);
    const POINT p = OpaquePixel(logo);
    ASSERT_GE(p.x, 0);
    CWhiteDc dc;
    const int w = logo.GetWidth(), h = logo.GetHeight();

    // An alpha of -1 asks for no extra translucency and gives the reference colour.
    ASSERT_TRUE(cache.DrawAlpha(dc.Dc(), 1, 0, 0, w, h, -1));
    const COLORREF opaque = dc.At(p.x, p.y);
    dc.Clear();
    ASSERT_TRUE(cache.DrawAlpha(dc.Dc(), 1, 0, 0, w, h, 128));
    const COLORREF half = dc.At(p.x, p.y);
    EXPECT_NE(half, opaque);
    const auto light = [](COLORREF c) { return GetRValue(c) + GetGValue(c) + GetBValue(c); };
    // At 128 about half of the white shows through: a channel of 100 becomes roughly 177.
    EXPECT_GT(light(half), light(opaque));  // lighter over white
    dc.Clear();
    cache.DrawAlpha(dc.Dc(), 1, 0, 0, w, h, -1);
    EXPECT_EQ(dc.At(p.x, p.y), opaque);  // DrawAlpha leaves the picture as it was

    // Draw at the picture's own size is translucent for that drawing only too: the sprite keeps
    // its own alpha, transparent pixels included.
    POINT clear{-1, -1};
    // Both loops also test clear.x, so the search ends at the first fully transparent pixel.
    for (int y = 0; y < h && clear.x < 0; ++y)
        for (int x = 0; x < w && clear.x < 0; ++x)
            if ((logo.GetPixel(x, y) >> 24) == 0) clear = POINT{x, y};
    ASSERT_GE(clear.x, 0);
    dc.Clear();
    ASSERT_TRUE(cache.Draw(dc.Dc(), 1, 0, 0, 128));
    // Draw must blend exactly as DrawAlpha did at the same size and alpha.
    EXPECT_EQ(dc.At(p.x, p.y), half);
    EXPECT_EQ(logo.GetPixel(p.x, p.y) >> 24, 255u);
    EXPECT_EQ(logo.GetPixel(clear.x, clear.y) >> 24, 0u);
    dc.Clear();
    cache.Draw(dc.Dc(), 1, 0, 0, -1);
    EXPECT_EQ(dc.At(p.x, p.y), opaque);
    EXPECT_EQ(dc.At(clear.x, clear.y), RGB(255, 255, 255));
}
