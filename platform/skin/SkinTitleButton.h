#pragma once
// The skin button that the library adds to a registered frame's title bar, left of the
// system's caption buttons.
#include <windows.h>

// The button's rectangle in window coordinates (origin at the window's top-left corner); false
// when the window has no caption.
bool GetSkinButtonRect(HWND frame, RECT* rect);
// Paints the button into the window's non-client area.
void PaintSkinButton(HWND frame, COLORREF face);
