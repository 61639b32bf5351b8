#include "tools/resgen/Canvas.h"
#include "tools/resgen/ResGen.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>

// Replaces the alpha rather than scaling it. The value must lie in 0..255; 256 would be shifted
// out and give 0.
DWORD WithAlpha(DWORD argb, int alpha)
{
    return (argb & 0x00FFFFFF) | (DWORD(alpha) << 24);
}

// Mixes all four channels separately, alpha included: 0 and 255 at t = 0.5 give 127.5, rounded to
// 128. t must stay within 0..1, or a channel can spill into its neighbours.
DWORD Mix(DWORD a, DWORD b, double t)
{
    DWORD out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        double ca = (a >> shift) & 0xFF, cb = (b >> shift) & 0xFF;
        out |= DWORD(std::lround(ca + (cb - ca) * t)) << shift;
    }
    return out;
}

CCanvas::CCanvas(int width, int height, DWORD argb)
    : m_width(width), m_height(height), m_pixels(size_t(width) * height, argb)
{
}

// Points outside the surface are ignored, so shapes and text may run over the edges.
void CCanvas::Blend(int x, int y, DWORD argb, int coverage)
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height || coverage <= 0) return;
    DWORD& dst = m_pixels[size_t(y) * m_width + x];
    // sa is the colour's own alpha times the coverage. Opaque black with coverage 51 over opaque
    // white gives sa = 0.2, oa = 1 and channels of 255 * 0.8 = 204.
    double sa = ((argb >> 24) / 255.0) * (coverage / 255.0);
    double da = (dst >> 24) / 255.0;
    double oa = sa + da * (1 - sa);
    // Both the new colour and the old pixel are fully transparent here; without this the division
    // by oa below would be by zero.
    if (oa <= 0) {
        dst = 0;
        return;
    }
    DWORD out = DWORD(std::lround(oa * 255)) << 24;
    // Stored colours are not multiplied by their alpha, hence the division by oa. A half-covered
    // pixel on a transparent surface keeps the full colour and only its alpha drops.
    for (int shift = 0; shift < 24; shift += 8) {
        double sc = (argb >> shift) & 0xFF, dc = (dst >> shift) & 0xFF;
        out |= DWORD(std::lround((sc * sa + dc * da * (1 - sa)) / oa)) << shift;
    }
    dst = out;
}

// Tests 16 points per pixel, at 1/8, 3/8, 5/8 and 7/8 in each direction. With 8 hits the coverage
// is 8 * 255 / 16 = 127, with 16 it is 255. The box's right and bottom edges are exclusive.
void CCanvas::FillShape(const RECT& box, DWORD argb, const std::function<bool(double, double)>& inside)
{
    for (int y = box.top; y < box.bottom; ++y) {
        for (int x = box.left; x < box.right; ++x) {
            int hits = 0;
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx)
                    hits += inside(x + (sx + 0.5) / 4, y + (sy + 0.5) / 4);
            if (hits) Blend(x, y, argb, hits * 255 / 16);
        }
    }
}

void CCanvas::FillRect(const RECT& box, DWORD argb)
{
    for (int y = box.top; y < box.bottom; ++y)
        for (int x = box.left; x < box.right; ++x) Blend(x, y, argb);
}

void CCanvas::FillRoundRect(const RECT& box, double radius, DWORD argb)
{
    double l = box.left, t = box.top, r = box.right, b = box.bottom;
    // Each point is measured against the nearest point of the rectangle inset by the radius, so
    // only the corners are cut. With a box from (0, 0) and radius 5, the point (1, 1) is compared
    // with (5, 5): 16 + 16 = 32 exceeds 25, so it lies outside. The sides must be at least twice
    // the radius.
    FillShape(box, argb, [=](double x, double y) {
        double cx = x < l + radius ? l + radius : (x > r - radius ? r - radius : x);
        double cy = y < t + radius ? t + radius : (y > b - radius ? b - radius : y);
        return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius;
    });
}

void CCanvas::FillEllipse(double cx, double cy, double rx, double ry, DWORD argb)
{
    // Rounded outwards, so pixels the ellipse touches only in part are sampled too.
    RECT box = {LONG(std::floor(cx - rx)), LONG(std::floor(cy - ry)), LONG(std::ceil(cx + rx)),
                LONG(std::ceil(cy + ry))};
    FillShape(box, argb, [=](double x, double y) {
        double dx = (x - cx) / rx, dy = (y - cy) / ry;
        return dx * dx + dy * dy <= 1;
    });
}

void CCanvas::FillGradient(const RECT& box, DWORD top, DWORD bottom)
{
    int h = box.bottom - box.top;
    for (int y = box.top; y < box.bottom; ++y) {
        // Dividing by h - 1 gives the last row exactly the bottom colour: three rows use t = 0,
        // 0.5 and 1. A single row takes the top colour, which avoids dividing by zero.
        DWORD c = Mix(top, bottom, h > 1 ? double(y - box.top) / (h - 1) : 0);
        for (int x = box.left; x < box.right; ++x) Blend(x, y, c);
    }
}

void CCanvas::FillSuit(int suit, const RECT& box, DWORD argb)
{
    // Shapes on a unit square (u right, v down), scaled into the box.
    double l = box.left, t = box.top, w = box.right - box.left, h = box.bottom - box.top;
    auto disc = [](double u, double v, double cu, double cv, double r) {
        return (u - cu) * (u - cu) + (v - cv) * (v - cv) <= r * r;
    };
    auto heart = [&](double u, double v) {
        if (disc(u, v, 0.28, 0.32, 0.25) || disc(u, v, 0.72, 0.32, 0.25)) return true;
        // The lower point: below the discs' centres, inside the lines to (0.5, 0.98).
        return v >= 0.32 && v <= 0.98 && std::fabs(u - 0.5) <= 0.49 * (0.98 - v) / 0.66;
    };
    // The foot shared by club and spade: its half width grows from 0.04 at v = 0.55 to 0.26 at the
    // bottom.
    auto stem = [](double u, double v) {
        return v >= 0.55 && v <= 1.0 && std::fabs(u - 0.5) <= 0.04 + 0.22 * (v - 0.55) / 0.45;
    };
    // The chosen shape may refer to the local lambdas above, so it must not outlive this call.
    std::function<bool(double, double)> shape;
    switch (suit) {
    case 0: shape = [](double u, double v) { return std::fabs(u - 0.5) / 0.42 + std::fabs(v - 0.5) / 0.5 <= 1; }; break;
    case 1:
        shape = [&](double u, double v) {
            return disc(u, v, 0.5, 0.25, 0.22) || disc(u, v, 0.25, 0.56, 0.22) ||
                   disc(u, v, 0.75, 0.56, 0.22) || stem(u, v);
        };
        break;
    case 2: shape = heart; break;
    default:
        // The spade is the heart upside down, squeezed into the upper 78 percent, plus the stem: v
        // = 0.78 reads the heart's top and v = 0 its lower end.
        shape = [&](double u, double v) { return (v <= 0.78 && heart(u, 1.0 - v / 0.78)) || stem(u, v); };
        break;
    }
    FillShape(box, argb, [&](double x, double y) { return shape((x - l) / w, (y - t) / h); });
}

void CCanvas::DrawText(const wchar_t* text, const RECT& box, int height, int weight, DWORD argb, UINT format)
{
    // GDI writes white text on black into a scratch picture; its brightness is the coverage.
    BITMAPINFO info = {};
    // The negative height makes the bitmap top-down, so its rows line up with m_pixels. It has the
    // size of the whole surface, which lets box be used unchanged.
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), m_width, -m_height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
    HFONT font = CreateFontW(-height, 0, 0, 0, weight, 0, 0, 0, GB2312_CHARSET, OUT_DEFAULT_PRECIS,
                             CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, DEFAULT_PITCH, L"");
    HGDIOBJ oldFont = SelectObject(dc, font);
    SetTextColor(dc, RGB(255, 255, 255));
    SetBkMode(dc, TRANSPARENT);
    RECT r = box;
    ::DrawTextW(dc, text, -1, &r, format | DT_NOPREFIX);
    // GDI may hold drawing calls back in a batch; they must be finished before the bits are read
    // directly.
    GdiFlush();
    const DWORD* mask = static_cast<const DWORD*>(bits);
    for (int y = 0; y < m_height; ++y)
        for (int x = 0; x < m_width; ++x) Blend(x, y, argb, int((mask[size_t(y) * m_width + x] >> 8) & 0xFF));
    // The old objects go back first, because a bitmap or font should not be deleted while it is
    // selected into a device context.
    SelectObject(dc, oldFont);
    SelectObject(dc, oldBitmap);
    DeleteObject(font);
    DeleteObject(bitmap);
    DeleteDC(dc);
}

// The 16 colours of the standard palette, in its order (0x00RRGGBB).
static const DWORD STANDARD_16[16] = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080,
                                      0x008080, 0xC0C0C0, 0x808080, 0xFF0000, 0x00FF00, 0xFFFF00,
                                      0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};

bool CCanvas::WriteBmp(const char* path, const std::function<DWORD(int, int)>& colour, WORD bits) const
{
    const int stride = ((m_width * bits + 31) / 32) * 4;
    const DWORD colours = bits == 4 ? 16 : 0;
    // Bottom row first, as the file keeps them; a colour outside the 16 stops the writer.
    std::vector<unsigned char> image(size_t(stride) * m_height, 0);
    for (int y = m_height - 1, row = 0; y >= 0; --y, ++row) {
        unsigned char* out = &image[size_t(row) * stride];
        for (int x = 0; x < m_width; ++x) {
            const DWORD c = colour(x, y) & 0xFFFFFF;
            if (bits == 4) {
                const DWORD* at = std::find(std::begin(STANDARD_16), std::end(STANDARD_16), c);
                if (at == std::end(STANDARD_16)) return false;
                out[x / 2] |= BYTE((at - STANDARD_16) << (x % 2 ? 0 : 4));
            } else {
                out[x * 3] = BYTE(c);
                out[x * 3 + 1] = BYTE(c >> 8);
                out[x * 3 + 2] = BYTE(c >> 16);
            }
        }
    }
    BITMAPFILEHEADER file = {};
    BITMAPINFOHEADER head = {sizeof head, m_width, m_height, 1, bits, BI_RGB, DWORD(image.size()), 2835, 2835, colours, 0};
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof file + sizeof head + colours * sizeof(RGBQUAD);
    file.bfSize = file.bfOffBits + head.biSizeImage;
    FILE* out = std::fopen(path, "wb");
    if (!out) return false;
    std::fwrite(&file, sizeof file, 1, out);
    std::fwrite(&head, sizeof head, 1, out);
    for (DWORD i = 0; i < colours; ++i) {
        const RGBQUAD quad = {BYTE(STANDARD_16[i]), BYTE(STANDARD_16[i] >> 8), BYTE(STANDARD_16[i] >> 16), 0};
        std::fwrite(&quad, sizeof quad, 1, out);
    }
    std::fwrite(image.data(), 1, image.size(), out);
    return CloseWrittenFile(out);
}

bool CCanvas::SaveBmp(const char* path) const
{
    return WriteBmp(path, [this](int x, int y) { return Pixel(x, y); }, 24);
}

bool CCanvas::SaveBmp16(const char* path) const
{
    return WriteBmp(path, [this](int x, int y) { return Pixel(x, y); }, 4);
}

bool CCanvas::SaveMaskBmp(const char* path) const
{
    return WriteBmp(path, [this](int x, int y) { return (Pixel(x, y) >> 24) >= 128 ? 0x000000u : 0xFFFFFFu; }, 24);
}

bool CCanvas::SavePng(const char* path) const
{
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    image.width = m_width;
    image.height = m_height;
    // A 0xAARRGGBB value lies in little-endian memory as blue, green, red, alpha, so the pixels
    // need no conversion. The row stride of 0 in the call below means tightly packed rows.
    image.format = PNG_FORMAT_BGRA;
    return png_image_write_to_file(&image, path, 0, m_pixels.data(), 0, nullptr) != 0;
}

bool CCanvas::SaveIco(const char* path) const
{
#pragma pack(push, 1)
    struct IconDir {
        WORD reserved, type, count;
    };
    struct IconDirEntry {
        BYTE width, height, colours, reserved;
        WORD planes, bitCount;
        DWORD bytes, offset;
    };
#pragma pack(pop)
    static_assert(sizeof(IconDir) == 6 && sizeof(IconDirEntry) == 16);
    // One bit per pixel, padded to 32 bits: 16 pixels need 2 bytes but take 4. A 16 x 16 icon has
    // 1024 colour bytes and 64 mask bytes, so its entry says 40 + 1024 + 64 = 1128 bytes at offset
    // 22.
    const int maskStride = ((m_width + 31) / 32) * 4;
    const DWORD colourBytes = DWORD(m_width) * m_height * 4;
    const DWORD maskBytes = DWORD(maskStride) * m_height;
    // The image's height counts the colour rows and the mask rows.
    BITMAPINFOHEADER head = {sizeof head, m_width, 2 * m_height, 1, 32, BI_RGB, colourBytes + maskBytes, 0, 0, 0, 0};
    const IconDir dir = {0, 1, 1};
    const IconDirEntry entry = {BYTE(m_width), BYTE(m_height), 0, 0, 1, 32, DWORD(sizeof head) + colourBytes + maskBytes,
                                DWORD(sizeof dir + sizeof entry)};
    FILE* out = std::fopen(path, "wb");
    if (!out) return false;
    std::fwrite(&dir, sizeof dir, 1, out);
    std::fwrite(&entry, sizeof entry, 1, out);
    std::fwrite(&head, sizeof head, 1, out);
    for (int y = m_height - 1; y >= 0; --y)
        std::fwrite(&m_pixels[size_t(y) * m_width], 4, size_t(m_width), out);
    std::vector<unsigned char> row(size_t(maskStride), 0);
    for (int y = m_height - 1; y >= 0; --y) {
        // Mask bits are only ever set below, so the row must be cleared each time. The leftmost
        // pixel is the highest bit, and a set bit marks a transparent pixel.
        std::fill(row.begin(), row.end(), 0);
        for (int x = 0; x < m_width; ++x)
            if ((Pixel(x, y) >> 24) < 128) row[size_t(x / 8)] |= BYTE(0x80 >> (x % 8));
        std::fwrite(row.data(), 1, row.size(), out);
    }
    return CloseWrittenFile(out);
}
