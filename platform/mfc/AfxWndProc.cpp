// The window procedure of every window the layer owns: the message to the object's map.
#include "platform/mfc/CWnd.h"

#include "platform/mfc/AfxThreadState.h"

LRESULT CALLBACK AfxWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
    if (!pWnd) return ::DefWindowProcA(hWnd, message, wParam, lParam);
    AFX_THREAD_STATE& state = AfxGetThreadState();
    const MSG saved = state.lastSent;
    state.lastSent = {hWnd, message, wParam, lParam, 0, {0, 0}};
    const LRESULT result = pWnd->WindowProc(message, wParam, lParam);
    if (message == WM_NCDESTROY) pWnd->OnNcDestroyed();  // may delete the object
    state.lastSent = saved;
    return result;
}
