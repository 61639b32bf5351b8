/*
 * Paints a rectangle with whole or clipped copies of a bitmap on a grid that starts at the device
 * origin, or with a plain colour when no bitmap can be used.
 */
#include "controls/TileBitmap.h"

namespace {

int FloorToStep(int value, int step)
{
    // Division rounds toward zero, so a negative remainder takes one cell less: with step 16, -5
    // gives -16 and 20 gives 16.
    const int cell = value / step;
    return (value % step < 0 ? cell - 1 : cell) * step;
}

}  // namespace

void TileBitmap(HDC dc, const RECT& rect, HBITMAP bitmap, COLORREF color)
{
    BITMAP info = {};
    if (!bitmap || !GetObjectA(bitmap, sizeof info, &info) || info.bmWidth <= 0 || info.bmHeight <= 0) {
        HBRUSH brush = CreateSolidBrush(color);
        FillRect(dc, &rect, brush);
        DeleteObject(brush);
        return;
    }
    HDC tile = CreateCompatibleDC(dc);
    const HGDIOBJ old = SelectObject(tile, bitmap);
    const int w = info.bmWidth;
    const int h = info.bmHeight;
    for (int top = FloorToStep(rect.top, h); top < rect.bottom; top += h) {
        for (int left = FloorToStep(rect.left, w); left < rect.right; left += w) {
            const RECT cell = {left, top, left + w, top + h};
            RECT part;
            if (!IntersectRect(&part, &cell, &rect)) continue;
            // The source offset skips what clipping cut off: cell left 0 and part left 5 start at
            // bitmap column 5.
            BitBlt(dc, part.left, part.top, part.right - part.left, part.bottom - part.top, tile, part.left - left,
                   part.top - top, SRCCOPY);
        }
    }
    SelectObject(tile, old);
    DeleteDC(tile);
}
