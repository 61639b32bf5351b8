// Window classes of the layer, registered once per set of styles.
#include "platform/mfc/AfxWndClass.h"

#include <cstdio>
#include <mutex>
#include <set>
#include <string>

#include "platform/mfc/CWinApp.h"

LPCSTR AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor, HBRUSH hbrBackground, HICON hIcon)
{
    // Finding and registering a class must be one step: two threads asking for the same class
    // could otherwise both try to register it, and the second would fail.
    static std::mutex mutex;
    static std::set<std::string> names;  // nodes never move: the texts stay valid
    HINSTANCE hInst = AfxGetInstanceHandle();
    char name[96];
    // The name spells out every argument, so equal arguments meet in one class. With 16-digit
    // pointers it takes at most 80 characters, which fits the buffer.
    snprintf(name, sizeof name, "Afx:%p:%x:%p:%p:%p", static_cast<void*>(hInst), nClassStyle,
             static_cast<void*>(hCursor), static_cast<void*>(hbrBackground), static_cast<void*>(hIcon));
    std::lock_guard<std::mutex> lock(mutex);
    auto it = names.insert(name).first;
    WNDCLASSA wc;
    if (!::GetClassInfoA(hInst, it->c_str(), &wc)) {
        wc = {};
        wc.style = nClassStyle;
        wc.lpfnWndProc = ::DefWindowProcA;
        wc.hInstance = hInst;
        wc.hIcon = hIcon;
        wc.hCursor = hCursor;
        wc.hbrBackground = hbrBackground;
        wc.lpszClassName = it->c_str();
        // The name stays in the set after a failure, but the next call asks Windows again and
        // retries.
        if (!::RegisterClassA(&wc)) return nullptr;
    }
    return it->c_str();
}

LPCSTR AfxWndClassName()
{
    return AfxRegisterWndClass(CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, ::LoadCursorA(nullptr, IDC_ARROW));
}

LPCSTR AfxFrameOrViewClassName()
{
    // Windows takes a system colour number plus one as a background brush.
    return AfxRegisterWndClass(CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, ::LoadCursorA(nullptr, IDC_ARROW),
                               reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1), ::LoadIconA(nullptr, IDI_APPLICATION));
}
