#pragma once
// Waiting in tests that run windows or window-bound sockets on the calling thread: its messages
// are run as the application's loop runs them (the class layer's pre-translation first) until a
// condition holds or the time is up, or for a quiet period in which nothing is expected to happen.
#include <windows.h>

#include <algorithm>

#include "platform/mfc/CWinThread.h"

// Runs every message waiting on the calling thread's queue.
inline void PumpPending()
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (!AfxPreTranslateMessage(&msg)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
}

// Runs the messages until done() holds or timeoutMs have passed; done()'s last value. done() is
// asked again at least every 10 ms, so conditions set by other threads are seen too.
template <class Condition>
bool PumpUntil(Condition done, DWORD timeoutMs = 3000)
{
    const ULONGLONG deadline = GetTickCount64() + timeoutMs;
    while (!done()) {
        PumpPending();
        if (done()) break;
        const ULONGLONG now = GetTickCount64();
        if (now >= deadline) return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(std::min<ULONGLONG>(deadline - now, 10)),
                                  QS_ALLINPUT);
    }
    return true;
}

// Runs the messages for a quiet period of milliseconds: what the period lets happen has happened.
inline void PumpFor(DWORD milliseconds)
{
    PumpUntil([] { return false; }, milliseconds);
}
