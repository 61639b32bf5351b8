#pragma once
// A user's mouse on a window of this process or another: button and move messages posted to it
// at points in its client coordinates, in the order a user makes them. Moves are posted with
// the left button held: the only moves a user makes on the table are drags.
//
// The system makes up moves of its own at the cursor's real place (when windows change under
// it), and takes them from the queue after the posted messages. So the cursor is first parked
// off the window: a move made up there misses the window, or, while a drag holds the mouse,
// lies outside everything the drag can hit.
#include <windows.h>

// Moves the cursor to a screen point beside the window (right, below, left or above it, the
// first that lies on the screen).
inline void ParkCursorOff(HWND wnd)
{
    RECT rect;
    GetWindowRect(wnd, &rect);
    const int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
    const int middleX = (rect.left + rect.right) / 2, middleY = (rect.top + rect.bottom) / 2;
    if (rect.right + 5 < width) SetCursorPos(rect.right + 5, middleY);
    else if (rect.bottom + 5 < height) SetCursorPos(middleX, rect.bottom + 5);
    else if (rect.left - 5 >= 0) SetCursorPos(rect.left - 5, middleY);
    else SetCursorPos(middleX, rect.top - 5);
}

inline void PostMouse(HWND wnd, UINT message, POINT client)
{
    WPARAM keys = 0;
    if (message == WM_LBUTTONDOWN || message == WM_MOUSEMOVE) keys = MK_LBUTTON;
    if (message == WM_RBUTTONDOWN) keys = MK_RBUTTON;
    PostMessageA(wnd, message, keys, MAKELPARAM(client.x, client.y));
}

// A left click at the point: press and release there.
inline void PostClick(HWND wnd, POINT client)
{
    PostMouse(wnd, WM_LBUTTONDOWN, client);
    PostMouse(wnd, WM_LBUTTONUP, client);
}

// A drag with the left button from one point to another: press, one move, release.
inline void PostDrag(HWND wnd, POINT from, POINT to)
{
    PostMouse(wnd, WM_LBUTTONDOWN, from);
    PostMouse(wnd, WM_MOUSEMOVE, to);
    PostMouse(wnd, WM_LBUTTONUP, to);
}
