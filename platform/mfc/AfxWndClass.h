#pragma once
// Window classes of the layer: registered on first use, from any thread.
#include <windows.h>

// A window class with DefWindowProc as its procedure, registered once; the name stays valid.
LPCSTR AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor = nullptr, HBRUSH hbrBackground = nullptr,
                           HICON hIcon = nullptr);
// The classes of plain windows ("AfxWnd") and of frames and views ("AfxFrameOrView").
LPCSTR AfxWndClassName();
LPCSTR AfxFrameOrViewClassName();
