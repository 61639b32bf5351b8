#pragma once
// Shared pieces of the control tests: a host window on the screen and pixel probes.
#include "platform/mfc/afxwin.h"

#include "tests/support/Pump.h"
#include "tests/platform/TestFiles.h"

// A COLORREF (0x00BBGGRR) as the 0x00RRGGBB of the surfaces' pixels.
inline DWORD ToRgb(COLORREF c)
{
    return (DWORD(GetRValue(c)) << 16) | (DWORD(GetGValue(c)) << 8) | GetBValue(c);
}

// A visible top-most pop-up that holds the controls under test, so they paint on the screen. It
// stands in the lower right of the display, away from the windows of the other test programs
// that share the display while the tests run in parallel.
class CTestHost : public CWnd {
public:
    explicit CTestHost(int width = 400, int height = 300)
    {
        CreateEx(WS_EX_TOPMOST, AfxWndClassName(), "controls", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN,
                 820, 560, width, height, nullptr, nullptr);
    }
    ~CTestHost() override
    {
        if (IsWindow()) DestroyWindow();
    }
};

// The screen's pixel at a client point of the window, as 0x00RRGGBB.
inline DWORD ScreenPixel(const CWnd& wnd, int x, int y)
{
    POINT p = {x, y};
    wnd.ClientToScreen(&p);
    HDC screen = ::GetDC(nullptr);
    const COLORREF c = ::GetPixel(screen, p.x, p.y);
    ::ReleaseDC(nullptr, screen);
    return ToRgb(c);
}

// The screen's pixel once it shows the wanted colour (the display may lag the drawing), or
// what it shows after the wait, for the failure message.
inline DWORD AwaitPixel(const CWnd& wnd, int x, int y, DWORD wanted, DWORD timeoutMs = 2000)
{
    DWORD got = 0;
    PumpUntil([&] { return (got = ScreenPixel(wnd, x, y)) == wanted; }, timeoutMs);
    return got;
}

// Copies what the screen shows of the window's client area, from its top-left corner, into the
// surface (as much as the surface holds).
inline void CaptureClient(const CWnd& wnd, CTestSurface& into, int width, int height)
{
    POINT p = {0, 0};
    wnd.ClientToScreen(&p);
    HDC screen = ::GetDC(nullptr);
    ::BitBlt(into.Dc(), 0, 0, width, height, screen, p.x, p.y, SRCCOPY);
    ::ReleaseDC(nullptr, screen);
    ::GdiFlush();
}
