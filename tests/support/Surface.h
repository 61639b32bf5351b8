#pragma once
// A 32-bit memory surface whose pixels can be read back: the target tests draw on, or copy a
// window's screen into, to see what was painted.
#include <windows.h>

#include <cstdint>

class CSurface {
public:
    CSurface(int width, int height) : m_width(width), m_height(height)
    {
        BITMAPINFO info = {};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        void* bits = nullptr;
        m_bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        m_bits = static_cast<uint32_t*>(bits);
        m_dc = CreateCompatibleDC(nullptr);
        m_old = SelectObject(m_dc, m_bitmap);
    }
    ~CSurface()
    {
        if (m_old != m_bitmap) SelectObject(m_dc, m_old);
        DeleteDC(m_dc);
        DeleteObject(m_bitmap);
    }
    CSurface(const CSurface&) = delete;
    CSurface& operator=(const CSurface&) = delete;

    HDC Dc() const { return m_dc; }
    // The bitmap, free to be selected into another dc (this one draws no more).
    HBITMAP ReleaseBitmap()
    {
        SelectObject(m_dc, m_old);
        m_old = m_bitmap;
        return m_bitmap;
    }
    void Fill(COLORREF color)
    {
        const RECT all = {0, 0, m_width, m_height};
        HBRUSH brush = CreateSolidBrush(color);
        FillRect(m_dc, &all, brush);
        DeleteObject(brush);
    }
    void Set(int x, int y, COLORREF color) { SetPixel(m_dc, x, y, color); }
    COLORREF At(int x, int y) const
    {
        GdiFlush();
        const uint32_t bgr = m_bits[y * m_width + x];
        return RGB((bgr >> 16) & 0xFF, (bgr >> 8) & 0xFF, bgr & 0xFF);
    }
    // Pixels of the colour on the whole surface.
    int Count(COLORREF color) const
    {
        int count = 0;
        for (int y = 0; y < m_height; ++y) {
            for (int x = 0; x < m_width; ++x) count += At(x, y) == color;
        }
        return count;
    }

private:
    int m_width;
    int m_height;
    HBITMAP m_bitmap;
    uint32_t* m_bits;
    HDC m_dc;
    HGDIOBJ m_old;
};
