#pragma once
// Tiling a bitmap over a rectangle, the background of skinned panes, bars and strips.
#include <windows.h>

// Fills the rectangle with the bitmap repeated from the dc's origin (pixel (x, y) shows bitmap
// pixel (x mod width, y mod height)), or with the colour when the bitmap has no width or height.
void TileBitmap(HDC dc, const RECT& rect, HBITMAP bitmap, COLORREF color);
