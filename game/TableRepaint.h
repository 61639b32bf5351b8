#pragma once
// The immediate repaint of one rectangle of the table: the rectangle is invalidated and painted
// at once, the table background and the pieces over it off-screen, and the rectangle alone is
// copied to the window, which then has nothing left to paint there. User-interface thread only.
#include <windows.h>

#include "game/CardAreaHost.h"
#include "platform/mfc/CDC.h"

template <typename Paint>
void RepaintTableArea(ICardAreaHost& host, const RECT& rect, Paint paint)
{
    if (IsRectEmpty(&rect)) return;
    const HWND window = host.GetAreaWindow();
    if (!window) return;
    UpdateWindow(window);  // a pending paint first, so it does not cover this one
    InvalidateRect(window, &rect, TRUE);
    PAINTSTRUCT ps;
    HDC windowDc = BeginPaint(window, &ps);
    if (!windowDc) return;
    const int width = rect.right - rect.left, height = rect.bottom - rect.top;
    CDC dc;
    dc.Attach(CreateCompatibleDC(windowDc));
    HBITMAP bitmap = CreateCompatibleBitmap(windowDc, width, height);
    const HGDIOBJ old = SelectObject(dc, bitmap);
    SetViewportOrgEx(dc, -rect.left, -rect.top, nullptr);
    host.DrawTable(dc, rect);
    paint(dc);
    SetViewportOrgEx(dc, 0, 0, nullptr);
    BitBlt(windowDc, rect.left, rect.top, width, height, dc, 0, 0, SRCCOPY);
    SelectObject(dc, old);
    DeleteObject(bitmap);
    EndPaint(window, &ps);
}
