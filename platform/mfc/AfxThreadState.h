#pragma once
// What the layer keeps per thread: the window being created, the message being handled, and the
// popup menu being tracked (so owner-drawn items find their menu object).
#include <windows.h>

class CWnd;
class CWinThread;

struct AFX_THREAD_STATE {
    CWinThread* pCurrentThread = nullptr;
    CWnd* pWndInit = nullptr;
    HHOOK hHookCbt = nullptr;
    MSG lastSent = {};
    HWND hTrackingWindow = nullptr;
    HMENU hTrackingMenu = nullptr;
};

AFX_THREAD_STATE& AfxGetThreadState();
