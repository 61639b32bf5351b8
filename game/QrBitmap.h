#pragma once
// The QR code of a text as a bitmap: the smallest version that holds the text in 8-bit mode at
// error-correction level L, each module an 8 x 8 square, black on white, no quiet zone.
// Any thread; the bitmap belongs to the caller.
#include <windows.h>

constexpr int QR_MODULE_PIXELS = 8;

// A bitmap compatible with dc of 8w x 8w pixels for a code of w modules a side (w stored in
// modules when given); null when the text cannot be encoded or GDI refuses.
HBITMAP RenderQrBitmap(HDC dc, const char* text, int* modules = nullptr);
