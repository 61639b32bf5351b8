/*
 * Works out where an extra button fits in a window's caption and paints it there. The painter asks
 * for the rectangle anew on each call and draws nothing without one, so no position is kept that a
 * resize could make stale.
 */
#include "platform/skin/SkinTitleButton.h"

bool GetSkinButtonRect(HWND frame, RECT* rect)
{
    LONG style = GetWindowLongA(frame, GWL_STYLE);
    if ((style & WS_CAPTION) != WS_CAPTION) return false;
    RECT window;
    if (!GetWindowRect(frame, &window)) return false;
    RECT edges = {0, 0, 0, 0};
    // Growing an empty client rectangle to its window gives the frame sizes as negative left and
    // top: {-8, -31, 8, 8} means border 8 and captionBottom 31.
    AdjustWindowRectEx(&edges, style, FALSE, GetWindowLongA(frame, GWL_EXSTYLE));
    int border = -edges.left;
    int captionBottom = -edges.top;
    int caption = GetSystemMetrics(SM_CYCAPTION);
    int size = GetSystemMetrics(SM_CXSIZE);
    int systemButtons = 0;
    if (style & WS_SYSMENU) systemButtons = (style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX)) ? 3 : 1;
    rect->right = (window.right - window.left) - border - systemButtons * size - 4;
    rect->left = rect->right - (size - 2);
    rect->top = captionBottom - caption + 2;
    rect->bottom = captionBottom - 2;
    // A window too narrow for the button also answers false, although rect has been filled in by
    // then.
    return rect->left > border;
}

void PaintSkinButton(HWND frame, COLORREF face)
{
    RECT button;
    if (!GetSkinButtonRect(frame, &button)) return;
    HDC dc = GetWindowDC(frame);
    if (!dc) return;
    HBRUSH brush = CreateSolidBrush(face);
    FillRect(dc, &button, brush);
    DeleteObject(brush);
    FrameRect(dc, &button, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    // A small downward triangle: the button opens the skin menu.
    int cx = (button.left + button.right) / 2, cy = (button.top + button.bottom) / 2;
    POINT arrow[3] = {{cx - 4, cy - 2}, {cx + 4, cy - 2}, {cx, cy + 2}};
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(WHITE_BRUSH));
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(WHITE_PEN));
    Polygon(dc, arrow, 3);
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    ReleaseDC(frame, dc);
}
