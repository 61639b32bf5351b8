/*
 * Loads the bitmaps of kwcardres.dll by resource id and checks their sizes and contents. Pixels
 * turns each bitmap into plain 32-bit values whatever its stored depth, and an empty result stands
 * for an id that does not load. The tests look at sizes, red pixels and single mask points instead
 * of comparing with stored pictures.
 */
#include "tests/platform/TestFiles.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class CardImages : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_module = LoadLibraryA((BinDir() + "kwcardres.dll").c_str());
        ASSERT_NE(m_module, nullptr);
    }
    void TearDown() override
    {
        if (m_module) FreeLibrary(m_module);
    }
    // The bitmap's pixels as 0x00RRGGBB, top-down; empty when the id does not load.
    std::vector<DWORD> Pixels(int id, SIZE* size)
    {
        HBITMAP bitmap = LoadBitmapA(m_module, MAKEINTRESOURCEA(id));
        BITMAP desc = {};
        if (!bitmap || !GetObject(bitmap, sizeof desc, &desc)) return {};
        *size = {desc.bmWidth, desc.bmHeight};
        BITMAPINFO info = {};
        // The negative height asks for top-down rows, so index 0 is the top left pixel. At 32 bits
        // a row needs no padding, and y * width + x finds a pixel.
        info.bmiHeader = {sizeof(BITMAPINFOHEADER), size->cx, -size->cy, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        std::vector<DWORD> pixels(size_t(size->cx) * size->cy);
        HDC screen = GetDC(nullptr);
        GetDIBits(screen, bitmap, 0, size->cy, pixels.data(), &info, DIB_RGB_COLORS);
        ReleaseDC(nullptr, screen);
        DeleteObject(bitmap);
        // The top byte of a 32-bit BI_RGB pixel has no defined meaning; clearing it lets whole
        // values be compared.
        for (DWORD& p : pixels) p &= 0xFFFFFF;
        return pixels;
    }
    static int CountRed(const std::vector<DWORD>& pixels)
    {
        int n = 0;
        // Each comparison adds 0 or 1. The limits leave out white, which has a high red part but
        // high green and blue too.
        for (DWORD p : pixels) n += ((p >> 16) & 0xFF) > 150 && ((p >> 8) & 0xFF) < 80 && (p & 0xFF) < 80;
        return n;
    }
    HMODULE m_module = nullptr;
};

}  // namespace

TEST_F(CardImages, EveryResourceIdLoadsWithItsSize)
{
    struct Range {
        int first, count;
        LONG cx, cy;
    } ranges[] = {
        {28600, 54, 71, 96},  // large faces
        {28660, 54, 68, 50},  // small landscape faces
        {28597, 1, 71, 96},   // masks
        {28598, 1, 68, 50},
        {28599, 1, 50, 68},
    };
    for (const Range& r : ranges) {
        for (int id = r.first; id < r.first + r.count; ++id) {
            SIZE size = {0, 0};
            ASSERT_FALSE(Pixels(id, &size).empty()) << id;
            EXPECT_EQ(size.cx, r.cx) << id;
            EXPECT_EQ(size.cy, r.cy) << id;
        }
    }
    // The large faces end at 28600 + 53 = 28653, so this is the first id past them.
    SIZE size;
    EXPECT_TRUE(Pixels(28654, &size).empty());
}

TEST_F(CardImages, FacesShowTheirSuitColourAndMasksTheCardShape)
{
    SIZE size;
    // Diamonds (suit 0) and hearts (suit 2) in red, clubs and spades in black; the big joker red.
    for (int kind : {0, 12, 26, 38, 53}) EXPECT_GT(CountRed(Pixels(28600 + kind, &size)), 40) << kind;
    // A suit takes 13 kinds, so 13 and 25 are the ends of suit 1, 39 and 51 those of suit 3; 52 is
    // the other joker.
    for (int kind : {13, 25, 39, 51, 52}) EXPECT_EQ(CountRed(Pixels(28600 + kind, &size)), 0) << kind;
    EXPECT_NE(Pixels(28600, &size), Pixels(28601, &size));
    EXPECT_NE(Pixels(28652, &size), Pixels(28653, &size));

    struct Mask {
        int id;
        LONG cx, cy;
    } masks[] = {{28597, 71, 96}, {28598, 68, 50}, {28599, 50, 68}};
    for (const Mask& m : masks) {
        std::vector<DWORD> pixels = Pixels(m.id, &size);
        // Also stops the test before the indexing below when a mask did not load.
        ASSERT_EQ(pixels.size(), size_t(m.cx * m.cy));
        EXPECT_EQ(pixels[0], 0xFFFFFFu) << m.id << ": the rounded corner lets the table show";
        // For the 71 x 96 mask this is 48 * 71 + 35 = 3443. White lets the background through and
        // black is covered by the card.
        EXPECT_EQ(pixels[size_t(m.cy / 2) * m.cx + m.cx / 2], 0u) << m.id << ": the card covers the middle";
    }
}
