#include "platform/image/Picture.h"
#include "tests/platform/TestFiles.h"

#include <gtest/gtest.h>
#include <png.h>

#include <vector>

namespace {

constexpr DWORD GREEN = 0x0000FF00;  // a DIB pixel, 0x00RRGGBB
// A COLORREF has red in the low byte and a DIB pixel has it in the third. Pure green is the same
// number in both, so surface pixels compare directly with GREEN.
constexpr COLORREF GREEN_FILL = RGB(0, 255, 0);

// Three pixels, 0xAARRGGBB: half-opaque red, fully transparent blue, opaque white.
const DWORD kStrip[3] = {0x80FF0000, 0x000000FF, 0xFFFFFFFF};

std::string WriteStripPng()
{
    std::string path = ScratchPath("strip.png");
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    image.width = 3;
    image.height = 1;
    // In memory a little-endian 0xAARRGGBB value is the bytes B, G, R, A, so kStrip can be written
    // as it is.
    image.format = PNG_FORMAT_BGRA;
    EXPECT_TRUE(png_image_write_to_file(&image, path.c_str(), 0, kStrip, 0, nullptr));
    return path;
}

// A well-formed PNG one pixel wider than the kit takes; empty when it could not be written.
std::string WriteWidePng(const char* name)
{
    const std::string path = ScratchPath(name);
    std::vector<DWORD> row(CPicture::MAX_SIDE + 1, 0xFF102030);
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    image.width = CPicture::MAX_SIDE + 1;
    image.height = 1;
    image.format = PNG_FORMAT_BGRA;
    return png_image_write_to_file(&image, path.c_str(), 0, row.data(), 0, nullptr) ? path : std::string();
}

// A 24-bit BMP of 2 x 2 pixels: top row red, blue; bottom row white, black.
std::string WriteBmp()
{
    std::string path = ScratchPath("square.bmp");
    // File head, info head and pixels: 70 bytes, with the pixels at offset 14 + 40 = 54.
    unsigned char file[14 + 40 + 16] = {'B', 'M'};
    // The positive height means that the bottom row is stored first. A row of 2 * 3 = 6 bytes is
    // padded to 8, hence 16 bytes of image.
    BITMAPINFOHEADER head = {sizeof head, 2, 2, 1, 24, BI_RGB, 16, 0, 0, 0, 0};
    DWORD size = sizeof file, offset = 54;
    memcpy(file + 2, &size, 4);
    memcpy(file + 10, &offset, 4);
    memcpy(file + 14, &head, sizeof head);
    const unsigned char rows[16] = {255, 255, 255, 0, 0, 0, 0, 0,    // bottom row (BGR), padded
                                    0, 0, 255, 255, 0, 0, 0, 0};     // top row
    memcpy(file + 54, rows, 16);
    EXPECT_TRUE(WriteBytes(path, file, sizeof file));
    return path;
}

}  // namespace

TEST(Picture, PngWithAlphaBlendsOverTheBackgroundAndKeepsItsOwnAlpha)
{
    CPicture picture;
    ASSERT_TRUE(picture.Load(WriteStripPng().c_str()));
    EXPECT_EQ(picture.GetWidth(), 3);
    EXPECT_EQ(picture.GetHeight(), 1);
    EXPECT_TRUE(picture.AlphaIsValid());

    CTestSurface opaque(3, 1, GREEN_FILL);
    ASSERT_TRUE(picture.Draw(opaque.Dc(), 0, 0));
    // Alpha 0x80 is 128 of 255: red becomes 128 (0x80), and green keeps 255 - 128 = 127 (0x7F).
    EXPECT_TRUE(NearColor(opaque.At(0, 0), 0x807F00, 2));  // half red over green
    EXPECT_TRUE(NearColor(opaque.At(1, 0), GREEN, 0));     // transparent: the table shows
    EXPECT_TRUE(NearColor(opaque.At(2, 0), 0xFFFFFF, 0));

    // Translucency 128 halves every pixel's own alpha for this drawing only.
    CTestSurface translucent(3, 1, GREEN_FILL);
    ASSERT_TRUE(picture.Draw(translucent.Dc(), 0, 0, -1, -1, 128));
    // The two alphas multiply: 128 * 128 / 255 is about 64, so red is 0x40 and green 255 - 64 =
    // 191 (0xBF). The wider tolerance allows for rounding in both steps.
    EXPECT_TRUE(NearColor(translucent.At(0, 0), 0x40BF00, 3));
    EXPECT_TRUE(NearColor(translucent.At(1, 0), GREEN, 0));
    // Opaque white drops to alpha 128: red and blue reach 0x80 while green is full on both sides.
    EXPECT_TRUE(NearColor(translucent.At(2, 0), 0x80FF80, 2));
    EXPECT_EQ(picture.GetPixel(0, 0), kStrip[0]);
    // The colour under zero alpha survives too, so GetPixel gives back the values of the file and
    // not premultiplied ones.
    EXPECT_EQ(picture.GetPixel(1, 0), kStrip[1]);

    CTestSurface again(3, 1, GREEN_FILL);
    ASSERT_TRUE(picture.Draw(again.Dc(), 0, 0));
    EXPECT_TRUE(NearColor(again.At(0, 0), 0x807F00, 2));
}

TEST(Picture, StretchesToTheGivenSize)
{
    CPicture picture;
    ASSERT_TRUE(picture.Load(WriteStripPng().c_str(), PICTURE_FORMAT_PNG));
    CTestSurface surface(6, 2, GREEN_FILL);
    // Each source pixel covers two columns: 0 and 1 are red, 2 and 3 transparent, 4 and 5 white.
    ASSERT_TRUE(picture.Draw(surface.Dc(), 0, 0, 6, 2));
    for (int y = 0; y < 2; ++y) {
        EXPECT_TRUE(NearColor(surface.At(0, y), 0x807F00, 2));
        EXPECT_TRUE(NearColor(surface.At(5, y), 0xFFFFFF, 0));
    }
    EXPECT_TRUE(NearColor(surface.At(2, 1), GREEN, 0));
}

TEST(Picture, BmpLoadsOpaqueAndAlphaChannelCanBeSetAndDropped)
{
    CPicture picture;
    ASSERT_TRUE(picture.Load(WriteBmp().c_str()));
    EXPECT_FALSE(picture.AlphaIsValid());
    // Without an alpha channel GetPixel reports full alpha. Row 0 is the top one, although the
    // file stores it second.
    EXPECT_EQ(picture.GetPixel(0, 0), 0xFFFF0000u);
    EXPECT_EQ(picture.GetPixel(1, 0), 0xFF0000FFu);
    EXPECT_EQ(picture.GetPixel(0, 1), 0xFFFFFFFFu);
    // Outside the picture the result is 0, which an opaque pixel cannot give.
    EXPECT_EQ(picture.GetPixel(2, 0), 0u);

    CTestSurface plain(2, 2, GREEN_FILL);
    ASSERT_TRUE(picture.Draw(plain.Dc(), 0, 0));
    EXPECT_EQ(plain.At(0, 0), 0xFF0000u);
    EXPECT_EQ(plain.At(1, 1), 0x000000u);

    picture.AlphaCreate();
    EXPECT_TRUE(picture.AlphaIsValid());
    // A new alpha channel starts fully opaque, so creating it does not change how the picture
    // looks.
    EXPECT_EQ(picture.GetPixel(0, 0) >> 24, 0xFFu);
    picture.AlphaSet(0);
    CTestSurface invisible(2, 2, GREEN_FILL);
    ASSERT_TRUE(picture.Draw(invisible.Dc(), 0, 0));
    EXPECT_EQ(invisible.At(0, 0), GREEN);
    // Dropping the channel brings the picture back: alpha 0 hid the colours without erasing them.
    picture.AlphaDelete();
    CTestSurface visible(2, 2, GREEN_FILL);
    ASSERT_TRUE(picture.Draw(visible.Dc(), 0, 0));
    EXPECT_EQ(visible.At(0, 0), 0xFF0000u);
}

TEST(Picture, MadeFromAGdiBitmap)
{
    HDC screen = GetDC(nullptr);
    // Made from the screen's DC, because a fresh memory DC holds a monochrome bitmap and would
    // give another one.
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 4, 3);
    HDC dc = CreateCompatibleDC(screen);
    HGDIOBJ old = SelectObject(dc, bitmap);
    RECT all = {0, 0, 4, 3}, corner = {0, 0, 1, 1};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    FillRect(dc, &corner, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    // The bitmap must be out of the DC before its bits are read through another one, and before it
    // can be deleted.
    SelectObject(dc, old);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);

    CPicture picture;
    ASSERT_TRUE(picture.CreateFromHBITMAP(bitmap));
    // Deleted before the checks, so they pass just if the picture holds its own copy of the
    // pixels.
    DeleteObject(bitmap);
    EXPECT_EQ(picture.GetWidth(), 4);
    EXPECT_EQ(picture.GetHeight(), 3);
    EXPECT_EQ(picture.GetPixel(0, 0), 0xFF000000u);
    EXPECT_EQ(picture.GetPixel(3, 2), 0xFFFFFFFFu);
    CTestSurface surface(8, 6, GREEN_FILL);
    ASSERT_TRUE(picture.Draw(surface.Dc(), 0, 0, 8, 6));
    // Doubled in size, source pixel (0, 0) covers columns and rows 0 and 1; (7, 5) falls in source
    // pixel (3, 2).
    EXPECT_EQ(surface.At(1, 1), 0u);
    EXPECT_EQ(surface.At(7, 5), 0xFFFFFFu);
}

TEST(Picture, FailedLoadsLeaveThePictureAsItWas)
{
    CPicture picture;
    ASSERT_TRUE(picture.Load(WriteStripPng().c_str()));
    std::string garbage = ScratchPath("garbage.png");
    const char text[] = "\x89PNG\r\n\x1a\nnot really a picture";
    ASSERT_TRUE(WriteBytes(garbage, text, sizeof text));
    std::string truncated = ScratchPath("cut.bmp");
    ASSERT_TRUE(WriteBytes(truncated, "BM\x10\0\0\0", 6));

    // A well-formed picture wider than the kit takes.
    const std::string wide = WriteWidePng("wide.png");
    ASSERT_FALSE(wide.empty());

    EXPECT_FALSE(picture.Load(wide.c_str()));
    EXPECT_FALSE(picture.Load(ScratchPath("missing.png").c_str()));
    EXPECT_FALSE(picture.Load(garbage.c_str()));
    EXPECT_FALSE(picture.Load(truncated.c_str()));
    EXPECT_FALSE(picture.Load(garbage.c_str(), PICTURE_FORMAT_BMP));
    EXPECT_EQ(picture.GetWidth(), 3);
    EXPECT_EQ(picture.GetPixel(0, 0), kStrip[0]);

    CPicture empty;
    CTestSurface surface(1, 1, GREEN_FILL);
    EXPECT_FALSE(empty.Draw(surface.Dc(), 0, 0));
    EXPECT_EQ(surface.At(0, 0), GREEN);
}

TEST(Picture, PrefetchedPngsAreTakenOnceByTheirLoads)
{
    const std::string strip = WriteStripPng();
    const std::string bmp = WriteBmp();
    const std::string missing = ScratchPath("not-there.png");
    // A well-formed picture wider than the kit takes is refused from the prefetch as well.
    const std::string wide = WriteWidePng("wide-prefetch.png");
    ASSERT_FALSE(wide.empty());
    CPicture::Prefetch({strip, bmp, missing, wide});
    // Decoded in their order: once the last one's load has its answer, the strip was read.
    CPicture square;
    EXPECT_FALSE(square.Load(wide.c_str()));
    ASSERT_TRUE(DeleteFileA(strip.c_str()));
    // Its load takes the decoded pixels: the file is not read again.
    CPicture picture;
    ASSERT_TRUE(picture.Load(strip.c_str()));
    EXPECT_EQ(picture.GetWidth(), 3);
    EXPECT_TRUE(picture.AlphaIsValid());
    for (int x = 0; x < 3; ++x) EXPECT_EQ(picture.GetPixel(x, 0), kStrip[x]) << x;
    // Taken once: the next load reads the file, which is gone now.
    CPicture again;
    EXPECT_FALSE(again.Load(strip.c_str()));
    // A file the prefetch could not decode is loaded as it would be without one.
    EXPECT_TRUE(square.Load(bmp.c_str()));
    EXPECT_EQ(square.GetWidth(), 2);
    EXPECT_FALSE(square.Load(missing.c_str()));
    EXPECT_EQ(square.GetWidth(), 2);
}
