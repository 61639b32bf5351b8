#pragma once
// Where the panes set and kill their window timers: the windows' own timers in the client, a
// stand-in in tests that records them and decides when they fire.
// Threads: user-interface thread only. Ownership: the default object lives for the process.
#include <windows.h>

class IPaneTimers {
public:
    virtual ~IPaneTimers() = default;
    // The timer's id, 0 when it could not be set.
    virtual UINT_PTR Set(HWND window, UINT_PTR id, UINT elapseMs) = 0;
    virtual void Kill(HWND window, UINT_PTR id) = 0;

    // The windows' own timers.
    static IPaneTimers& Window();
};
