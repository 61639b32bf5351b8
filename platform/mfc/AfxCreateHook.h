#pragma once
// The creation hook: CWnd::CreateEx and dialog creation hand the window being made to its
// object this way, so that the object sees the window's first message. Per thread.
#include <windows.h>

class CWnd;

// The next window created on this thread becomes pWnd's (subclassed before its first message).
void AfxHookWindowCreate(CWnd* pWnd);
// Whether the hook was taken; clears it.
BOOL AfxUnhookWindowCreate();
