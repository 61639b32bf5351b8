/*
 * Measures text, draws horizontal lines and copies bitmaps with transparent pixels using plain GDI
 * raster operations. Both transparent copies work on scratch bitmaps, so the source stays
 * unchanged: they take a copy and a monochrome mask whose set bits mean transparent, black out the
 * copy there, then combine both with the target. They differ only in the mask's origin, a key
 * colour or a ready mask.
 */
#include "framework/GameDraw.h"

#include <cstring>

namespace {

// A compatible memory dc with a bitmap of its own, for the steps of the transparent copies.
class CScratchDC {
public:
    // The colour bitmap is made from like, not from m_dc, because a new memory dc holds a
    // monochrome bitmap and would yield another one. The members must stay declared in this order,
    // since each initializer uses the ones before it.
    CScratchDC(HDC like, int width, int height, bool monochrome)
        : m_dc(CreateCompatibleDC(like)),
          m_bitmap(monochrome ? CreateBitmap(width, height, 1, 1, nullptr) : CreateCompatibleBitmap(like, width, height)),
          m_old(SelectObject(m_dc, m_bitmap))
    {
    }
    ~CScratchDC()
    {
        // The old bitmap goes back first, as a bitmap should not be deleted while selected into a
        // dc.
        SelectObject(m_dc, m_old);
        DeleteObject(m_bitmap);
        DeleteDC(m_dc);
    }
    // A copy would delete the same handles a second time.
    CScratchDC(const CScratchDC&) = delete;
    CScratchDC& operator=(const CScratchDC&) = delete;
    HDC Get() const { return m_dc; }

private:
    HDC m_dc;
    HBITMAP m_bitmap;
    HGDIOBJ m_old;
};

// Blacks out the pixels of the copy whose mask bit is set.
void BlackOutMasked(HDC copy, HDC mask, int width, int height)
{
    // A monochrome source is drawn with 0 bits in the text colour and 1 bits in the background
    // colour. Set bits thus AND with black and clear the pixel, while clear bits AND with white
    // and keep it.
    SetBkColor(copy, RGB(0, 0, 0));
    SetTextColor(copy, RGB(255, 255, 255));
    BitBlt(copy, 0, 0, width, height, mask, 0, 0, SRCAND);
}

// Clears the opaque pixels of the target (mask 0 → black) and ORs the prepared copy in.
void CombineThroughMask(HDC dc, int x, int y, int width, int height, HDC copy, HDC mask)
{
    // The colours are the reverse of BlackOutMasked. A transparent pixel becomes target AND white
    // OR black, which is the target; an opaque one becomes target AND black OR copy, which is the
    // copy.
    const COLORREF oldBack = SetBkColor(dc, RGB(255, 255, 255));
    const COLORREF oldText = SetTextColor(dc, RGB(0, 0, 0));
    BitBlt(dc, x, y, width, height, mask, 0, 0, SRCAND);
    BitBlt(dc, x, y, width, height, copy, 0, 0, SRCPAINT);
    // The target dc belongs to the caller, so its colours are put back.
    SetBkColor(dc, oldBack);
    SetTextColor(dc, oldText);
}

}  // namespace

SIZE GetTextSize(HDC dc, HFONT font, const char* text)
{
    SIZE size = {0, 0};
    const HGDIOBJ old = SelectObject(dc, font);
    GetTextExtentPoint32A(dc, text, static_cast<int>(std::strlen(text)), &size);
    SelectObject(dc, old);
    return size;
}

void DrawHorizontalLine(HDC dc, COLORREF color, int x1, int x2, int y)
{
    HPEN pen = CreatePen(PS_SOLID, 1, color);
    const HGDIOBJ old = SelectObject(dc, pen);
    MoveToEx(dc, x1, y, nullptr);
    // LineTo leaves out the end point: from 10 to 20 it draws pixels 10 to 19.
    LineTo(dc, x2, y);
    SelectObject(dc, old);
    DeleteObject(pen);
}

void TransparentBlit(HDC dc, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
                     COLORREF key)
{
    CScratchDC copy(dc, width, height, false);
    BitBlt(copy.Get(), 0, 0, width, height, source, sourceX, sourceY, SRCCOPY);
    // Colour to monochrome: pixels of the background colour become 1.
    CScratchDC mask(dc, width, height, true);
    // The background colour of the source dc decides which pixels turn into 1 bits, so the key is
    // set on the copy and not on the mask.
    const COLORREF oldBack = SetBkColor(copy.Get(), key);
    BitBlt(mask.Get(), 0, 0, width, height, copy.Get(), 0, 0, SRCCOPY);
    SetBkColor(copy.Get(), oldBack);
    BlackOutMasked(copy.Get(), mask.Get(), width, height);
    CombineThroughMask(dc, x, y, width, height, copy.Get(), mask.Get());
}

void MaskedBlit(HDC dc, int x, int y, int width, int height, HDC source, HDC mask, int sourceX, int sourceY)
{
    CScratchDC copy(dc, width, height, false);
    BitBlt(copy.Get(), 0, 0, width, height, source, sourceX, sourceY, SRCCOPY);
    CScratchDC maskCopy(dc, width, height, true);
    // The mask is read at the same offset as the source, so both must share one layout.
    BitBlt(maskCopy.Get(), 0, 0, width, height, mask, sourceX, sourceY, SRCCOPY);
    BlackOutMasked(copy.Get(), maskCopy.Get(), width, height);
    CombineThroughMask(dc, x, y, width, height, copy.Get(), maskCopy.Get());
}

