#pragma once
// Small GDI helpers shared by the panes: text extent, lines, transparent copies and tiling.
#include <windows.h>

#include "controls/TileBitmap.h"

SIZE GetTextSize(HDC dc, HFONT font, const char* text);
void DrawHorizontalLine(HDC dc, COLORREF color, int x1, int x2, int y);
// Copies the area, leaving every pixel of the key colour transparent.
void TransparentBlit(HDC dc, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
                     COLORREF key);
// Copies the area through a monochrome mask whose set bits mark transparent pixels.
void MaskedBlit(HDC dc, int x, int y, int width, int height, HDC source, HDC mask, int sourceX, int sourceY);
