/*
 * Binds the timer interface to the Win32 window timers; with no callback given, expiries reach the
 * window as WM_TIMER.
 */
#include "framework/PaneTimers.h"

namespace {

class CWindowTimers : public IPaneTimers {
public:
    UINT_PTR Set(HWND window, UINT_PTR id, UINT elapseMs) override { return ::SetTimer(window, id, elapseMs, nullptr); }
    void Kill(HWND window, UINT_PTR id) override { ::KillTimer(window, id); }
};

}  // namespace

IPaneTimers& IPaneTimers::Window()
{
    static CWindowTimers timers;
    return timers;
}
