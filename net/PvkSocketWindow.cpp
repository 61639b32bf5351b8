/*
 * Registers the window class that the socket worker needs before it starts, since Run returns at
 * once when CreateNotifyWindow fails.
 */
#include "net/PvkSocketWindow.h"

LRESULT CALLBACK PvkSocketWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(window, message, wParam, lParam);
}

BOOL PvkRegisterSocketWindowClass()
{
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = PvkSocketWindowProc;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    windowClass.lpszClassName = PVK_SOCKET_WINDOW_CLASS;
    return RegisterClassA(&windowClass) != 0;
}

BOOL PvkUnregisterSocketWindowClass()
{
    // Windows refuses this while a window of the class still exists, so the workers must have
    // destroyed theirs first.
    return UnregisterClassA(PVK_SOCKET_WINDOW_CLASS, GetModuleHandleA(nullptr));
}
