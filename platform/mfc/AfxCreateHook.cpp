// The creation hook: the next window created on a thread becomes the waiting CWnd's.
#include "platform/mfc/AfxCreateHook.h"

#include "platform/mfc/AfxThreadState.h"
#include "platform/mfc/CWnd.h"

namespace {

// Runs inside the window's creation, so the CWnd is attached before the creating call returns. A
// longer class name is cut to 7 characters and so cannot be mistaken for "IME".
LRESULT CALLBACK AfxCbtFilterHook(int code, WPARAM wParam, LPARAM lParam)
{
    AFX_THREAD_STATE& state = AfxGetThreadState();
    if (code == HCBT_CREATEWND && state.pWndInit) {
        HWND hWnd = reinterpret_cast<HWND>(wParam);
        char className[8] = {};
        ::GetClassNameA(hWnd, className, sizeof className);
        if (lstrcmpiA(className, "IME") != 0) {  // the system's input-method windows are not ours
            CWnd* pWnd = state.pWndInit;
            // Cleared before subclassing so that only one window is claimed, even if that call
            // creates another.
            state.pWndInit = nullptr;
            pWnd->SubclassWindow(hWnd);
        }
    }
    return ::CallNextHookEx(state.hHookCbt, code, wParam, lParam);
}

}  // namespace

// Pair each call with AfxUnhookWindowCreate after the creation; a hook still in place is reused.
void AfxHookWindowCreate(CWnd* pWnd)
{
    AFX_THREAD_STATE& state = AfxGetThreadState();
    if (!state.hHookCbt)
        state.hHookCbt = ::SetWindowsHookExA(WH_CBT, AfxCbtFilterHook, nullptr, ::GetCurrentThreadId());
    state.pWndInit = pWnd;
}

BOOL AfxUnhookWindowCreate()
{
    AFX_THREAD_STATE& state = AfxGetThreadState();
    if (state.hHookCbt) {
        ::UnhookWindowsHookEx(state.hHookCbt);
        state.hHookCbt = nullptr;
    }
    // A CWnd still waiting means no window was claimed, as when creation failed early. It is
    // forgotten so that a later window does not get it.
    const BOOL taken = state.pWndInit == nullptr;
    state.pWndInit = nullptr;
    return taken;
}
