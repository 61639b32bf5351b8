#include "controls/CSkinTabCtrl.h"
#include "tests/controls/ControlsTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A skin with at most one bitmap, "OperateBK"; it remembers the names asked for.
class CTestSkin : public ISkinBitmaps {
public:
    HBITMAP background = nullptr;
    std::vector<std::string> asked;
    HBITMAP GetBitmapRes(LPCSTR name) override
    {
        asked.push_back(name);
        return std::string(name) == "OperateBK" ? background : nullptr;
    }
};

// A 4 x 3 tile whose pixel (x, y) is RGB(60 + x, 100 + y, 7).
HBITMAP MakeTile()
{
    HDC screen = ::GetDC(nullptr);
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, 4, 3);
    ::ReleaseDC(nullptr, screen);
    HDC dc = ::CreateCompatibleDC(nullptr);
    HGDIOBJ old = ::SelectObject(dc, bitmap);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) ::SetPixel(dc, x, y, RGB(60 + x, 100 + y, 7));
    ::SelectObject(dc, old);
    ::DeleteDC(dc);
    return bitmap;
}

}  // namespace

TEST(SkinTabCtrl, TilesTheSkinBackgroundFromItsCornerOrPaintsBlack)
{
    CTestHost host(420, 60);
    CSkinTabCtrl tabs;
    ASSERT_TRUE(tabs.Create(WS_VISIBLE, CRect(0, 0, 400, 24), &host, 1071));
    EXPECT_EQ(tabs.InsertItem(0, "Vesnor"), 0);
    EXPECT_EQ(tabs.InsertItem(1, "积分榜"), 1);

    CTestSkin skin;
    tabs.LoadSkinBackground(skin);  // this skin has no such bitmap
    EXPECT_EQ(skin.asked, std::vector<std::string>{"OperateBK"});
    EXPECT_EQ(tabs.GetSkinBackground(), nullptr);
    tabs.Invalidate();
    EXPECT_EQ(AwaitPixel(tabs, 390, 12, 0), 0u);

    skin.background = MakeTile();
    tabs.LoadSkinBackground(skin);
    EXPECT_EQ(tabs.GetSkinBackground(), skin.background);
    tabs.Invalidate();
    // Past the tabs, pixel (x, y) shows tile pixel (x mod 4, y mod 3).
    const struct {
        int x, y;
    } probes[] = {{392, 12}, {393, 12}, {395, 13}, {396, 23}, {399, 2}};
    for (const auto& p : probes) {
        const DWORD want = ToRgb(RGB(60 + p.x % 4, 100 + p.y % 3, 7));
        EXPECT_EQ(AwaitPixel(tabs, p.x, p.y, want), want) << p.x << "," << p.y;
    }
    tabs.DestroyWindow();
    ::DeleteObject(skin.background);  // the skin's, never the strip's
}
