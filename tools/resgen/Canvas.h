#pragma once
// A 32-bit drawing surface for the build-time picture generator: shapes are sampled 4 x 4 per
// pixel for smooth edges, text comes from GDI, and colours (0xAARRGGBB) are laid over what is
// there with straight alpha. Saved as 24-bit or 16-colour BMP, as a black-and-white mask BMP, as
// PNG or as an icon.
#include <windows.h>

#include <functional>
#include <vector>

class CCanvas {
public:
    CCanvas(int width, int height, DWORD argb = 0);
    CCanvas(const CCanvas&) = delete;
    CCanvas& operator=(const CCanvas&) = delete;

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    DWORD Pixel(int x, int y) const { return m_pixels[size_t(y) * m_width + x]; }

    // Lays argb over the pixel with the given coverage (0..255).
    void Blend(int x, int y, DWORD argb, int coverage = 255);
    // Fills the points (pixel units, y down) for which inside() holds within the box.
    void FillShape(const RECT& box, DWORD argb, const std::function<bool(double, double)>& inside);
    void FillRect(const RECT& box, DWORD argb);
    void FillRoundRect(const RECT& box, double radius, DWORD argb);
    void FillEllipse(double cx, double cy, double rx, double ry, DWORD argb);
    // A vertical gradient from top to bottom colour over the box.
    void FillGradient(const RECT& box, DWORD top, DWORD bottom);
    // Card suit symbols 0..3 (diamond, club, heart, spade) fitted into the box.
    void FillSuit(int suit, const RECT& box, DWORD argb);
    // Text in a box with DrawText's format flags.
    void DrawText(const wchar_t* text, const RECT& box, int height, int weight, DWORD argb,
                  UINT format = DT_CENTER | DT_VCENTER | DT_SINGLELINE);

    bool SaveBmp(const char* path) const;
    // A 4-bit BMP over the 16 standard colours; false when a pixel is none of them.
    bool SaveBmp16(const char* path) const;
    // Black where the picture is at least half opaque, white elsewhere.
    bool SaveMaskBmp(const char* path) const;
    bool SavePng(const char* path) const;
    // A one-image icon file: 32-bit colour with its alpha, and the mask of the transparent pixels.
    bool SaveIco(const char* path) const;

private:
    bool WriteBmp(const char* path, const std::function<DWORD(int, int)>& colour, WORD bits) const;

    int m_width;
    int m_height;
    std::vector<DWORD> m_pixels;
};

// Colour helpers.
constexpr DWORD Argb(int a, int r, int g, int b)
{
    return (DWORD(a) << 24) | (DWORD(r) << 16) | (DWORD(g) << 8) | DWORD(b);
}
constexpr DWORD Rgb(int r, int g, int b) { return Argb(255, r, g, b); }
DWORD WithAlpha(DWORD argb, int alpha);
// Mixes two colours, t = 0 gives a, 1 gives b.
DWORD Mix(DWORD a, DWORD b, double t);
