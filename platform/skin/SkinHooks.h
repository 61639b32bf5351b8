#pragma once
// The library's message hooks on the windows it paints: per window a chain of hooks in front of the
// window's procedure, the last added called first, each passing a message on with CallNextHook.
// The chains are kept in this process. The common controls' subclassing reads its chain from a
// window property on every message, and under Wine every property read is a round trip to the
// window server: the library's windows get hundreds of messages while the client starts.
// Hooks are added, removed and called on the window's thread; the table has its own lock.
#include <windows.h>

namespace skin_hooks {

using HookProc = LRESULT (*)(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Puts the hook in front of the window's chain; true also when it is there already. False for no
// window or a chain that holds the most hooks a window can have.
bool Add(HWND window, HookProc hook);
// Takes the hook out of the window's chain; the window's own procedure comes back once no hook is
// left, unless another procedure was put in front of the chain since (the library then stays loaded
// for as long as the process runs, since that procedure still calls the chain).
void Remove(HWND window, HookProc hook);
// From inside a hook: the next hook of the chain, or the window's own procedure after the last.
LRESULT CallNextHook(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace skin_hooks
