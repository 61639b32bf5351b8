#include "platform/image/Picture.h"

#include "platform/image/PicturePrefetch.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <utility>

namespace {

// A file that cannot be opened or is too short for a signature counts as unknown, which makes Load
// fail.
PictureFormat DetectFormat(const char* path)
{
    unsigned char head[8] = {};
    FILE* file = std::fopen(path, "rb");
    if (!file) return PICTURE_FORMAT_UNKNOWN;
    size_t got = std::fread(head, 1, sizeof head, file);
    std::fclose(file);
    static const unsigned char pngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (got == 8 && std::memcmp(head, pngSignature, 8) == 0) return PICTURE_FORMAT_PNG;
    if (got >= 2 && head[0] == 'B' && head[1] == 'M') return PICTURE_FORMAT_BMP;
    return PICTURE_FORMAT_UNKNOWN;
}

BITMAPINFO TopDownInfo(int width, int height)
{
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    // A negative height makes GDI put the top row first, the order in which GetPixel indexes
    // m_pixels.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

}  // namespace

CPicture::CPicture() = default;

CPicture::~CPicture()
{
    DropDrawBitmap();
}

void CPicture::Prefetch(const std::vector<std::string>& paths)
{
    CPicturePrefetch::Start(paths, MAX_SIDE);
}

bool CPicture::Load(const char* path, PictureFormat format)
{
    if (!path) return false;
    // A prefetched file is a PNG that was read already.
    DecodedPng png;
    if ((format == PICTURE_FORMAT_UNKNOWN || format == PICTURE_FORMAT_PNG) && CPicturePrefetch::Take(path, png)) {
        Assign(png.width, png.height, std::move(png.pixels), png.hasAlpha);
        return true;
    }
    if (format == PICTURE_FORMAT_UNKNOWN) format = DetectFormat(path);
    switch (format) {
    case PICTURE_FORMAT_PNG: return LoadPng(path);
    case PICTURE_FORMAT_BMP: return LoadBmp(path);
    default: return false;
    }
}

bool CPicture::LoadPng(const char* path)
{
    DecodedPng png;
    if (!DecodePngFile(path, MAX_SIDE, png)) return false;
    Assign(png.width, png.height, std::move(png.pixels), png.hasAlpha);
    return true;
}

bool CPicture::LoadBmp(const char* path)
{
    HBITMAP bitmap = static_cast<HBITMAP>(
        LoadImageA(nullptr, path, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION));
    if (!bitmap) return false;
    // The pixels are copied, so the bitmap is deleted whether or not this succeeds.
    bool ok = CreateFromHBITMAP(bitmap);
    DeleteObject(bitmap);
    return ok;
}

bool CPicture::CreateFromHBITMAP(HBITMAP bitmap)
{
    BITMAP desc = {};
    if (!bitmap || !GetObject(bitmap, sizeof desc, &desc)) return false;
    int width = desc.bmWidth;
    // The height can be negative for a top-down bitmap; only its size matters here.
    int height = desc.bmHeight < 0 ? -desc.bmHeight : desc.bmHeight;
    if (width <= 0 || height <= 0 || width > MAX_SIDE || height > MAX_SIDE) return false;
    std::vector<DWORD> pixels;
    try {
        pixels.resize(size_t(width) * height);
    } catch (const std::bad_alloc&) {
        return false;
    }
    BITMAPINFO info = TopDownInfo(width, height);
    HDC screen = GetDC(nullptr);
    int rows = GetDIBits(screen, bitmap, 0, height, pixels.data(), &info, DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    if (rows != height) return false;
    // GDI gives no meaningful alpha for these pixels, so each is made opaque.
    for (DWORD& p : pixels) p |= 0xFF000000;
    Assign(width, height, std::move(pixels), false);
    return true;
}

// Takes over the pixel array, which must hold width * height entries.
void CPicture::Assign(int width, int height, std::vector<DWORD>&& pixels, bool hasAlpha)
{
    DropDrawBitmap();
    m_width = width;
    m_height = height;
    m_pixels = std::move(pixels);
    m_hasAlpha = hasAlpha;
}

// A width of 0 is what makes IsValid false.
void CPicture::Destroy()
{
    Assign(0, 0, {}, false);
}

DWORD CPicture::GetPixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return 0;
    DWORD p = m_pixels[size_t(y) * m_width + x];
    // AlphaDelete leaves the old alpha bytes in m_pixels, so without a channel they are covered
    // with 255 here.
    return m_hasAlpha ? p : (p | 0xFF000000);
}

void CPicture::AlphaCreate()
{
    if (m_hasAlpha || !IsValid()) return;
    // Bytes left behind by AlphaDelete are overwritten, so deleting and creating the channel gives
    // an opaque picture, not the earlier alpha.
    for (DWORD& p : m_pixels) p |= 0xFF000000;
    m_hasAlpha = true;
    DropDrawBitmap();
}

void CPicture::AlphaSet(BYTE level)
{
    if (!IsValid()) return;
    for (DWORD& p : m_pixels) p = (p & 0x00FFFFFF) | (DWORD(level) << 24);
    m_hasAlpha = true;
    DropDrawBitmap();
}

void CPicture::AlphaDelete()
{
    if (!m_hasAlpha) return;
    m_hasAlpha = false;
    DropDrawBitmap();
}

void CPicture::DropDrawBitmap() const
{
    if (m_drawBitmap) DeleteObject(m_drawBitmap);
    m_drawBitmap = nullptr;
}

bool CPicture::PrepareDrawBitmap() const
{
    if (m_drawBitmap) return true;
    BITMAPINFO info = TopDownInfo(m_width, m_height);
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap) return false;
    DWORD* out = static_cast<DWORD*>(bits);
    // Rows of 32-bit pixels have no padding, so one index runs through both arrays.
    for (size_t i = 0; i < m_pixels.size(); ++i) {
        DWORD p = m_pixels[i];
        DWORD a = m_hasAlpha ? (p >> 24) : 255;
        // Premultiplied, rounded: c * a / 255.
        auto mul = [a](DWORD c) { DWORD t = c * a + 128; return (t + (t >> 8)) >> 8; };
        out[i] = (a << 24) | (mul((p >> 16) & 0xFF) << 16) | (mul((p >> 8) & 0xFF) << 8) | mul(p & 0xFF);
    }
    m_drawBitmap = bitmap;
    return true;
}

bool CPicture::Draw(HDC dc, int x, int y, int cx, int cy, int translucency) const
{
    if (!dc || !IsValid()) return false;
    if (cx <= 0) cx = m_width;
    if (cy <= 0) cy = m_height;
    if (!PrepareDrawBitmap()) return false;
    HDC source = CreateCompatibleDC(dc);
    if (!source) return false;
    // A bitmap can be in only one device context at a time and cannot be deleted while selected,
    // so it is taken out again below before the context goes.
    HGDIOBJ old = SelectObject(source, m_drawBitmap);
    bool translucent = translucency >= 0 && translucency <= 255;
    BOOL ok;
    if (!m_hasAlpha && !translucent) {
        // COLORONCOLOR drops surplus rows and columns when shrinking instead of combining their
        // colours. The caller's mode is put back afterwards.
        int oldMode = SetStretchBltMode(dc, COLORONCOLOR);
        ok = StretchBlt(dc, x, y, cx, cy, source, 0, 0, m_width, m_height, SRCCOPY);
        SetStretchBltMode(dc, oldMode);
    } else {
        // AC_SRC_ALPHA expects premultiplied colours, which PrepareDrawBitmap supplies. The two
        // alphas multiply: a pixel alpha of 128 with translucency 128 draws at about 64.
        BLENDFUNCTION blend = {AC_SRC_OVER, 0, BYTE(translucent ? translucency : 255),
                               BYTE(m_hasAlpha ? AC_SRC_ALPHA : 0)};
        ok = AlphaBlend(dc, x, y, cx, cy, source, 0, 0, m_width, m_height, blend);
    }
    SelectObject(source, old);
    DeleteDC(source);
    return ok != FALSE;
}
