#pragma once
// Waiting without a message queue, for conditions that other threads make true: asks the
// condition every 5 ms until it holds or the time is up.
#include <windows.h>

template <class Condition>
bool WaitUntil(Condition done, DWORD timeoutMs = 5000)
{
    const ULONGLONG deadline = GetTickCount64() + timeoutMs;
    while (!done()) {
        if (GetTickCount64() >= deadline) return false;
        Sleep(5);
    }
    return true;
}
