// The QR bitmap: 8 x 8 pixels a module, black on white, no quiet zone; its size follows the
// code's version, and the finder patterns and timing line stand where a reader looks for them.
#include <gtest/gtest.h>

#include <qrencode.h>

#include <string>
#include <vector>

#include "game/QrBitmap.h"

namespace {

// The bitmap's pixels as 0xRRGGBB, rows from the top.
struct Pixels {
    int side = 0;
    std::vector<DWORD> rgb;
    DWORD At(int x, int y) const { return rgb[static_cast<size_t>(y) * side + x] & 0xffffff; }
};

Pixels Read(HBITMAP bitmap)
{
    BITMAP info = {};
    GetObjectA(bitmap, sizeof info, &info);
    Pixels pixels;
    pixels.side = info.bmWidth;
    EXPECT_EQ(info.bmWidth, info.bmHeight);
    pixels.rgb.resize(static_cast<size_t>(info.bmWidth) * info.bmHeight);
    BITMAPINFO header = {};
    header.bmiHeader.biSize = sizeof header.bmiHeader;
    header.bmiHeader.biWidth = info.bmWidth;
    header.bmiHeader.biHeight = -info.bmHeight;
    header.bmiHeader.biPlanes = 1;
    header.bmiHeader.biBitCount = 32;
    HDC screen = GetDC(nullptr);
    EXPECT_EQ(GetDIBits(screen, bitmap, 0, info.bmHeight, pixels.rgb.data(), &header, DIB_RGB_COLORS), info.bmHeight);
    ReleaseDC(nullptr, screen);
    return pixels;
}

struct Rendered {
    int modules = 0;
    Pixels pixels;
};

Rendered Render(const char* text)
{
    HDC screen = GetDC(nullptr);
    Rendered out;
    HBITMAP bitmap = RenderQrBitmap(screen, text, &out.modules);
    ReleaseDC(nullptr, screen);
    if (!bitmap) return out;
    out.pixels = Read(bitmap);
    DeleteObject(bitmap);
    return out;
}

constexpr DWORD BLACK = 0x000000, WHITE = 0xffffff;

// Every pixel of the module's square has the colour.
bool ModuleIs(const Pixels& p, int row, int column, DWORD colour)
{
    for (int y = row * 8; y < row * 8 + 8; ++y)
        for (int x = column * 8; x < column * 8 + 8; ++x)
            if (p.At(x, y) != colour) return false;
    return true;
}

// The 7 x 7 finder pattern at a corner: a black ring, a white ring, a black 3 x 3 centre; white
// separator modules on its inner sides.
void ExpectFinder(const Pixels& p, int top, int left)
{
    for (int r = 0; r < 7; ++r) {
        for (int c = 0; c < 7; ++c) {
            const bool black = r == 0 || r == 6 || c == 0 || c == 6 || (r >= 2 && r <= 4 && c >= 2 && c <= 4);
            EXPECT_TRUE(ModuleIs(p, top + r, left + c, black ? BLACK : WHITE)) << top + r << "," << left + c;
        }
    }
}

TEST(QrBitmap, VersionOneCodeIs168PixelsWithItsPatternsInPlace)
{
    const Rendered qr = Render("zelk:table/4");
    ASSERT_EQ(qr.modules, 21);
    ASSERT_EQ(qr.pixels.side, 168);
    ExpectFinder(qr.pixels, 0, 0);
    ExpectFinder(qr.pixels, 0, 14);
    ExpectFinder(qr.pixels, 14, 0);
    // No quiet zone: the first and last pixels are the finder rings' black.
    EXPECT_EQ(qr.pixels.At(0, 0), BLACK);
    EXPECT_EQ(qr.pixels.At(167, 0), BLACK);
    EXPECT_EQ(qr.pixels.At(0, 167), BLACK);
    // Separators and the timing line between the upper finders.
    for (int c = 0; c < 8; ++c) EXPECT_TRUE(ModuleIs(qr.pixels, 7, c, WHITE)) << c;
    for (int c = 8; c < 13; ++c) EXPECT_TRUE(ModuleIs(qr.pixels, 6, c, c % 2 == 0 ? BLACK : WHITE)) << c;
}

TEST(QrBitmap, EachModuleIsOneSquareOfTheCodesMatrix)
{
    const std::string text = "https://www.rarivero.com/mobile/?table=4&chair=1";
    QRcode* code = QRcode_encodeString(text.c_str(), 0, QR_ECLEVEL_L, QR_MODE_8, 1);
    ASSERT_TRUE(code);
    const Rendered qr = Render(text.c_str());
    ASSERT_EQ(qr.modules, code->width);
    ASSERT_EQ(qr.pixels.side, 8 * code->width);
    EXPECT_GT(code->width, 21);  // a longer text takes a larger version
    int black = 0;
    for (int r = 0; r < code->width; ++r) {
        for (int c = 0; c < code->width; ++c) {
            const bool dark = code->data[r * code->width + c] & 1;
            black += dark;
            EXPECT_TRUE(ModuleIs(qr.pixels, r, c, dark ? BLACK : WHITE)) << r << "," << c;
        }
    }
    EXPECT_GT(black, 0);
    QRcode_free(code);
}

TEST(QrBitmap, NoTextNoBitmap)
{
    HDC screen = GetDC(nullptr);
    int modules = -1;
    EXPECT_EQ(RenderQrBitmap(screen, nullptr, &modules), nullptr);
    EXPECT_EQ(RenderQrBitmap(screen, "", &modules), nullptr);
    EXPECT_EQ(modules, -1);
    // More than the largest version holds.
    const std::string huge(8000, 'x');
    EXPECT_EQ(RenderQrBitmap(screen, huge.c_str(), &modules), nullptr);
    ReleaseDC(nullptr, screen);
}

}  // namespace
