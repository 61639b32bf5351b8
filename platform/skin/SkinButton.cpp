/*
 * Decides which windows count as push buttons, turns a button's live state into a frame number,
 * and stretches that frame of a side-by-side picture over the button.
 */
#include "platform/skin/SkinButton.h"

bool IsPushButton(HWND window)
{
    char name[16];
    if (!GetClassNameA(window, name, sizeof name) || _stricmp(name, "Button") != 0) return false;
    // The low style bits hold one kind as a number, not separate flags, so they are masked out and
    // compared whole.
    LONG type = GetWindowLongA(window, GWL_STYLE) & BS_TYPEMASK;
    return type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON;
}

SkinButtonFrame GetButtonFrame(HWND button, bool hot)
{
    // The order ranks the states: disabled beats pressed, and pressed beats hot.
    if (!IsWindowEnabled(button)) return SKIN_BUTTON_DISABLED;
    if (SendMessageA(button, BM_GETSTATE, 0, 0) & BST_PUSHED) return SKIN_BUTTON_PRESSED;
    return hot ? SKIN_BUTTON_HOT : SKIN_BUTTON_NORMAL;
}

void DrawButtonPicture(HWND button, HDC dc, HBITMAP picture, SkinButtonFrame frame)
{
    BITMAP desc = {};
    RECT client;
    if (!GetObject(picture, sizeof desc, &desc) || !GetClientRect(button, &client)) return;
    // A picture 320 wide has four frames of 80, so the pressed frame, number 2, starts at x = 160.
    int frameWidth = desc.bmWidth / SKIN_BUTTON_FRAMES;
    int height = desc.bmHeight < 0 ? -desc.bmHeight : desc.bmHeight;
    HDC source = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(source, picture);
    // The pictures are drawn at the buttons' sizes; a button laid out otherwise gets it stretched.
    int oldMode = SetStretchBltMode(dc, COLORONCOLOR);
    StretchBlt(dc, 0, 0, client.right, client.bottom, source, int(frame) * frameWidth, 0, frameWidth, height, SRCCOPY);
    SetStretchBltMode(dc, oldMode);
    SelectObject(source, old);
    DeleteDC(source);
}
