/*
 * Encodes a text with libqrencode, paints the dark modules into a pixel buffer and copies that
 * buffer into a bitmap made for the given device context. The code object and the buffer free
 * themselves on every return; the bitmap is deleted here only when the copy fails.
 */
#include "game/QrBitmap.h"

#include <qrencode.h>

#include <memory>
#include <vector>

namespace {

struct QrFree {
    void operator()(QRcode* code) const { QRcode_free(code); }
};

}  // namespace

HBITMAP RenderQrBitmap(HDC dc, const char* text, int* modules)
{
    if (!text) return nullptr;
    const std::unique_ptr<QRcode, QrFree> code(QRcode_encodeString(text, 0, QR_ECLEVEL_L, QR_MODE_8, 1));
    if (!code) return nullptr;
    const int w = code->width;
    // A code of 21 modules gives a side of 168 pixels and rows of 504 bytes.
    const int side = w * QR_MODULE_PIXELS;
    // 24-bit rows from the top, each padded to four bytes; white to begin with.
    const int stride = (side * 3 + 3) & ~3;
    std::vector<BYTE> pixels(static_cast<size_t>(stride) * side, 0xff);
    for (int row = 0; row < w; ++row) {
        for (int column = 0; column < w; ++column) {
            // Only the lowest bit of a module's byte says dark or light; the others describe its
            // role in the code.
            if (!(code->data[row * w + column] & 1)) continue;
            for (int y = row * QR_MODULE_PIXELS; y < (row + 1) * QR_MODULE_PIXELS; ++y) {
                BYTE* line = pixels.data() + static_cast<size_t>(y) * stride;
                std::fill(line + column * QR_MODULE_PIXELS * 3, line + (column + 1) * QR_MODULE_PIXELS * 3, 0);
            }
        }
    }
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = side;
    // The negative height declares the rows as top-down, as the buffer holds them; a positive one
    // would turn the code upside down.
    info.bmiHeader.biHeight = -side;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    HBITMAP bitmap = CreateCompatibleBitmap(dc, side, side);
    if (!bitmap) return nullptr;
    if (SetDIBits(dc, bitmap, 0, side, pixels.data(), &info, DIB_RGB_COLORS) != side) {
        DeleteObject(bitmap);
        return nullptr;
    }
    if (modules) *modules = w;
    return bitmap;
}
