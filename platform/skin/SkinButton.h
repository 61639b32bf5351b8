#pragma once
// The caption-less push buttons that the library paints from the skin's pictures: which windows
// qualify, which frame a button's state shows, and the drawing of a frame.
#include "platform/skin/SkinTheme.h"

// A plain or default push button; the other button kinds keep the system's drawing.
bool IsPushButton(HWND window);
// The frame of the button's state: disabled, pressed, hot (the mouse is over it) or normal.
SkinButtonFrame GetButtonFrame(HWND button, bool hot);
// Draws that frame of the picture over the button's whole client area.
void DrawButtonPicture(HWND button, HDC dc, HBITMAP picture, SkinButtonFrame frame);
