#include "platform/mfc/CWnd.h"

#include "platform/mfc/AfxThreadState.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CFrameWnd.h"
#include "platform/mfc/CGdiObject.h"
#include "platform/mfc/CMenu.h"
#include "platform/mfc/CWinApp.h"
#include "platform/mfc/DDX.h"

IMPLEMENT_DYNCREATE(CWnd, CCmdTarget)

const CWnd CWnd::wndTop(HWND_TOP);
// These objects only carry a pseudo handle. They are never attached to the handle map, so the
// permanent-map test in the destructor keeps them from destroying anything.
const CWnd CWnd::wndBottom(HWND_BOTTOM);
const CWnd CWnd::wndTopMost(HWND_TOPMOST);
const CWnd CWnd::wndNoTopMost(HWND_NOTOPMOST);

// These three entries are the fallback for derived windows: they pass owner drawing and colours on
// to menus and controls when no derived map handles the message.
BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
    ON_WM_DRAWITEM()
    ON_WM_MEASUREITEM()
    ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

CWnd::~CWnd()
{
    // Only the permanently attached object owns its window. A temporary object for the same handle
    // fails this test and leaves the window alone.
    if (m_hWnd && FromHandlePermanent(m_hWnd) == this) {
        // The object goes before its window: the window goes too, without the object's handlers.
        HWND hWnd = m_hWnd;
        // This has to come before DestroyWindow: the derived part of the object is already gone,
        // so messages sent during destruction must not reach it.
        UnsubclassWindow();
        ::DestroyWindow(hWnd);
    }
}

BOOL CWnd::Attach(HWND hWndNew)
{
    return HandleMap::Attach(this, hWndNew);
}

HWND CWnd::Detach()
{
    return HandleMap::Detach(this);
}

// Attaching comes first, so that the object can be found from the handle as soon as AfxWndProc
// receives messages. If attaching fails, the window keeps its procedure.
BOOL CWnd::SubclassWindow(HWND hWnd)
{
    if (!Attach(hWnd)) return FALSE;
    // The object has its handle here, but the window still runs its old procedure.
    PreSubclassWindow();
    auto old = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrA(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AfxWndProc)));
    // A window that already runs AfxWndProc gets no previous procedure. Storing AfxWndProc here
    // would make DefWindowProc call back into it without end.
    if (old != &AfxWndProc) m_pfnSuper = old;
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT nID, CWnd* pParent)
{
    // A null parent or an id without a control gives FALSE, with nothing attached.
    HWND hWndControl = pParent ? ::GetDlgItem(pParent->m_hWnd, static_cast<int>(nID)) : nullptr;
    return hWndControl && SubclassWindow(hWndControl);
}

HWND CWnd::UnsubclassWindow()
{
    // The old procedure is put back only while AfxWndProc is still the current one. If other code
    // has subclassed the window since, its procedure stays in place, because overwriting it would
    // cut that code out.
    if (m_pfnSuper && reinterpret_cast<WNDPROC>(::GetWindowLongPtrA(m_hWnd, GWLP_WNDPROC)) == &AfxWndProc)
        ::SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
    m_pfnSuper = nullptr;
    return Detach();
}

void CWnd::OnNcDestroyed()
{
    // The thread's pointers to this window are cleared while the object still exists, so they
    // don't dangle after PostNcDestroy.
    if (CWinThread* pThread = AfxGetThread()) {
        if (pThread->m_pMainWnd == this) {
            ::PostQuitMessage(0);  // the thread's main window is gone: so is the thread
            pThread->m_pMainWnd = nullptr;
        }
        if (pThread->m_pActiveWnd == this) pThread->m_pActiveWnd = nullptr;
    }
    UnsubclassWindow();
    // This must stay the last step: an override may delete the object, so no member can be touched
    // afterwards.
    PostNcDestroy();
}

BOOL CWnd::PreCreateWindow(CREATESTRUCTA& cs)
{
    // Fills in the default class only when the caller gave none. An override that sets its own
    // class before calling this keeps it.
    if (!cs.lpszClass) cs.lpszClass = AfxWndClassName();
    return TRUE;
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, int x, int y,
                    int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu, LPVOID lpParam)
{
    // CREATESTRUCTA lists its fields in nearly the reverse order of the parameters: height before
    // width, y before x. The creation call below reads only cs, so whatever PreCreateWindow
    // changes there takes effect.
    CREATESTRUCTA cs = {lpParam, AfxGetInstanceHandle(), nIDorHMenu, hWndParent, nHeight, nWidth, y, x,
                        static_cast<LONG>(dwStyle), lpszWindowName, lpszClassName, dwExStyle};
    if (!PreCreateWindow(cs)) {
        // A refused creation still ends in PostNcDestroy, so an object that frees itself there is
        // not leaked. Such an object must not be used after FALSE comes back.
        PostNcDestroy();
        return FALSE;
    }
    // Nothing in this method attaches the new handle; that is left to the hook, so that the object
    // already receives the messages sent during creation. The unhook follows directly, so later
    // windows are not tied to this object.
    AfxHookWindowCreate(this);
    HWND hWnd = ::CreateWindowExA(cs.dwExStyle, cs.lpszClass, cs.lpszName, static_cast<DWORD>(cs.style), cs.x, cs.y,
                                  cs.cx, cs.cy, cs.hwndParent, cs.hMenu, cs.hInstance, cs.lpCreateParams);
    AfxUnhookWindowCreate();
    return hWnd != nullptr;
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                    CWnd* pParentWnd, UINT nID, LPVOID lpParam)
{
    // Turns the edges into a size: a rect of 10, 20, 110, 70 gives position 10, 20 and size 100 by
    // 50. The id travels in the menu parameter, which Windows reads as the control id for a child
    // window.
    return CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect.left, rect.top, rect.right - rect.left,
                    rect.bottom - rect.top, pParentWnd ? pParentWnd->m_hWnd : nullptr,
                    reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID)), lpParam);
}

BOOL CWnd::Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                  UINT nID, CCreateContext* pContext)
{
    // WS_CHILD is always added, so a parent window is required. The context reaches the window as
    // its creation parameter.
    return CreateEx(0, lpszClassName, lpszWindowName, dwStyle | WS_CHILD, rect, pParentWnd, nID, pContext);
}

BOOL CWnd::DestroyWindow()
{
    if (!m_hWnd) return FALSE;
    // This is found out before the call, since afterwards the object may no longer exist. A
    // temporary object gets no cleanup through the message path, so its handle is cleared by hand.
    const bool permanent = FromHandlePermanent(m_hWnd) == this;
    HWND hWnd = m_hWnd;
    const BOOL result = ::DestroyWindow(hWnd);  // a permanent object may be deleted by now
    if (!permanent) m_hWnd = nullptr;
    return result;
}

BOOL CWnd::PreTranslateMessage(MSG*)
{
    return FALSE;
}

BOOL CWnd::PreTranslateInput(MSG* pMsg)
{
    // Mouse and other messages stay out, as do keys meant for windows outside this one. TRUE from
    // IsDialogMessageA means the key was already processed and must not be dispatched again.
    if (pMsg->message < WM_KEYFIRST || pMsg->message > WM_KEYLAST) return FALSE;
    if (pMsg->hwnd != m_hWnd && !::IsChild(m_hWnd, pMsg->hwnd)) return FALSE;
    return ::IsDialogMessageA(m_hWnd, pMsg);
}

BOOL CWnd::WalkPreTranslateTree(HWND hWndStop, MSG* pMsg)
{
    for (HWND hWnd = pMsg->hwnd; hWnd; hWnd = ::GetParent(hWnd)) {
        // Windows without a permanent object are passed over, but the walk goes on to their
        // parents.
        CWnd* pWnd = FromHandlePermanent(hWnd);
        if (pWnd && pWnd->PreTranslateMessage(pMsg)) return TRUE;
        // Tested after the window had its turn, so hWndStop is asked too. If it is not among the
        // ancestors, the walk runs to the top; a message without a window gives FALSE at once.
        if (hWnd == hWndStop) break;
    }
    return FALSE;
}

BOOL CWnd::UpdateData(BOOL bSaveAndValidate)
{
    // The exchange object holds the direction, so one DoDataExchange serves both loading the
    // controls and reading them back.
    CDataExchange dx(this, bSaveAndValidate);
    DoDataExchange(&dx);
    return TRUE;
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    // The default procedure runs only when nothing handled the message; a handler that wants it as
    // well has to call Default itself.
    if (!OnWndMsg(message, wParam, lParam, &result)) result = DefWindowProc(message, wParam, lParam);
    return result;
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    LRESULT result = 0;
    if (message == WM_COMMAND) {
        if (!OnCommand(wParam, lParam)) return FALSE;
        result = 1;
    } else if (message == WM_NOTIFY) {
        const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
        // On FALSE, *pResult is left untouched and WindowProc goes on to the default procedure.
        if (!header || !header->hwndFrom || !OnNotify(wParam, lParam, &result)) return FALSE;
    } else {
        // Every control-colour message has the one key WM_CTLCOLOR, the type goes with it.
        const UINT base = message >= WM_REFLECT_BASE ? WM_REFLECT_BASE : 0;
        UINT key = message, id = 0;
        // For example, WM_CTLCOLORSTATIC is 0x0138 and WM_CTLCOLORMSGBOX 0x0132, so id becomes 6,
        // which is CTLCOLOR_STATIC. A reflected message has its base taken off first and put back
        // into the key, so control and parent entries stay apart.
        if (message - base >= WM_CTLCOLORMSGBOX && message - base <= WM_CTLCOLORSTATIC) {
            key = base + WM_CTLCOLOR;
            id = message - base - WM_CTLCOLORMSGBOX;
        }
        const AFX_MSGMAP_ENTRY* entry = FindMessageEntry(AfxEntryMessage, key, 0, 0);
        if (!entry) return FALSE;
        result = CallEntry(entry, message, wParam, lParam, id, nullptr);
    }
    if (pResult) *pResult = result;
    return TRUE;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // A previous procedure must be called through CallWindowProcA, because the stored value may be
    // a handle for converting between ANSI and Unicode rather than a plain function address.
    if (m_pfnSuper) return ::CallWindowProcA(m_pfnSuper, m_hWnd, message, wParam, lParam);
    return ::DefWindowProcA(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::Default()
{
    // The message comes from the thread state, not from the handler's arguments. A handler that
    // changes its own copies of the arguments does not change what the previous procedure sees.
    const MSG& msg = AfxGetThreadState().lastSent;
    return DefWindowProc(msg.message, msg.wParam, msg.lParam);
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT nID = LOWORD(wParam);
    HWND hWndCtrl = reinterpret_cast<HWND>(lParam);
    int nCode = HIWORD(wParam);
    if (!hWndCtrl) {
        // The high word is 0 for a menu and 1 for an accelerator; replacing both with CN_COMMAND
        // lets one map entry serve the two.
        nCode = CN_COMMAND;  // a menu item or an accelerator
    } else {
        LRESULT result = 0;
        // The control gets the first chance; if it handles the notification, the parent's map is
        // not searched.
        if (ReflectMessage(hWndCtrl, WM_COMMAND, wParam, lParam, &result)) return TRUE;
    }
    return OnCmdMsg(nID, nCode, nullptr, nullptr);
}

BOOL CWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    NMHDR* header = reinterpret_cast<NMHDR*>(lParam);
    if (ReflectMessage(header->hwndFrom, WM_NOTIFY, wParam, lParam, pResult)) return TRUE;
    AFX_NOTIFY notify = {pResult, header};
    // The low word holds the notification code and the high word WM_NOTIFY, which keeps these
    // codes apart from those of WM_COMMAND. NM_CLICK is -2, so with WM_NOTIFY 0x004E the value is
    // 0x004EFFFE. The handler's result goes back through the notify structure.
    return OnCmdMsg(static_cast<UINT>(header->idFrom), static_cast<int>(MAKELONG(header->code, WM_NOTIFY)), &notify,
                    nullptr);
}

BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    return ReflectChildNotify(message, wParam, lParam, pResult);
}

// Runs in the control's object, with the message its parent received. Messages outside these
// branches give FALSE, and *pResult is written only when a handler took the message.
BOOL CWnd::ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    LRESULT result = 0;
    BOOL handled = FALSE;
    if (message == WM_COMMAND) {
        // The qualified call searches only this object's own map and skips OnCmdMsg overrides, so
        // a reflected notification is not routed on to other objects. The id is 0 because the
        // control is its own target.
        handled = CCmdTarget::OnCmdMsg(0, static_cast<int>(MAKELONG(HIWORD(wParam), WM_REFLECT_BASE + WM_COMMAND)),
                                       nullptr, nullptr);
        result = 1;
    } else if (message == WM_NOTIFY) {
        NMHDR* header = reinterpret_cast<NMHDR*>(lParam);
        AFX_NOTIFY notify = {&result, header};
        handled = CCmdTarget::OnCmdMsg(0, static_cast<int>(MAKELONG(header->code, WM_REFLECT_BASE + WM_NOTIFY)),
                                       &notify, nullptr);
    } else if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) {
        // A null brush counts as not handled, so the parent can still choose the colours.
        handled = OnWndMsg(WM_REFLECT_BASE + message, wParam, lParam, &result) && result != 0;
    } else if (message == WM_DRAWITEM || message == WM_MEASUREITEM) {
        handled = OnWndMsg(WM_REFLECT_BASE + message, wParam, lParam, &result);
    }
    if (handled && pResult) *pResult = result;
    return handled;
}

BOOL CWnd::ReflectMessage(HWND hWndChild, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // Only a permanent object can have handlers of its own. For other controls the result is FALSE
    // and the parent goes on as usual.
    CWnd* pChild = FromHandlePermanent(hWndChild);
    return pChild && pChild->OnChildNotify(message, wParam, lParam, pResult);
}

void CWnd::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    // For a menu item, hwndItem holds a menu handle rather than a window, so it must be looked up
    // among the menus.
    if (lpDrawItemStruct->CtlType == ODT_MENU) {
        if (CMenu* pMenu = CMenu::FromHandlePermanent(reinterpret_cast<HMENU>(lpDrawItemStruct->hwndItem))) {
            pMenu->DrawItem(lpDrawItemStruct);
            return;
        }
    } else {
        LRESULT result = 0;
        if (ReflectMessage(lpDrawItemStruct->hwndItem, WM_DRAWITEM, static_cast<WPARAM>(nIDCtl),
                           reinterpret_cast<LPARAM>(lpDrawItemStruct), &result))
            return;
    }
    Default();
}

void CWnd::OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMeasureItemStruct)
{
    if (lpMeasureItemStruct->CtlType == ODT_MENU) {
        // The item is in the popup being tracked for this window, or else in the window's menu.
        const AFX_THREAD_STATE& state = AfxGetThreadState();
        HMENU hMenu = state.hTrackingWindow == m_hWnd ? state.hTrackingMenu : ::GetMenu(m_hWnd);
        if (CMenu* pMenu = CMenu::FindPopupMenuFromID(hMenu, lpMeasureItemStruct->itemID)) {
            pMenu->MeasureItem(lpMeasureItemStruct);
            return;
        }
    } else if (CWnd* pChild = GetDescendantWindow(static_cast<int>(lpMeasureItemStruct->CtlID))) {
        LRESULT result = 0;
        if (ReflectMessage(pChild->m_hWnd, WM_MEASUREITEM, static_cast<WPARAM>(nIDCtl),
                           reinterpret_cast<LPARAM>(lpMeasureItemStruct), &result))
            return;
    }
    Default();
}

HBRUSH CWnd::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    LRESULT result = 0;
    // Rebuilds the original message from the type: 6 added to 0x0132 gives 0x0138,
    // WM_CTLCOLORSTATIC. The control's brush wins over the default one.
    if (pWnd && ReflectMessage(pWnd->m_hWnd, WM_CTLCOLORMSGBOX + nCtlColor, reinterpret_cast<WPARAM>(pDC->m_hDC),
                               reinterpret_cast<LPARAM>(pWnd->m_hWnd), &result))
        return reinterpret_cast<HBRUSH>(result);
    return reinterpret_cast<HBRUSH>(Default());
}

// The child gets the message before its own children do. With bDeep false, only direct children
// are reached.
void CWnd::SendMessageToDescendants(UINT message, WPARAM wParam, LPARAM lParam, BOOL bDeep)
{
    for (HWND hChild = ::GetTopWindow(m_hWnd); hChild; hChild = ::GetNextWindow(hChild, GW_HWNDNEXT)) {
        ::SendMessageA(hChild, message, wParam, lParam);
        if (bDeep) FromHandle(hChild)->SendMessageToDescendants(message, wParam, lParam, TRUE);
    }
}

CWnd* CWnd::GetTopLevelParent() const
{
    // Up through parents and owners alike: an owned pop-up belongs to its owner's window.
    HWND hWnd = m_hWnd;
    // The style decides which link to follow: a WS_CHILD window goes to its parent, another one to
    // its owner. The loop ends at a window that has neither, and a null handle ends it at once.
    while (HWND hUp = hWnd ? ((::GetWindowLongA(hWnd, GWL_STYLE) & WS_CHILD) ? ::GetParent(hWnd)
                                                                          : ::GetWindow(hWnd, GW_OWNER))
                           : nullptr)
        hWnd = hUp;
    return FromHandle(hWnd);
}

CFrameWnd* CWnd::GetParentFrame() const
{
    // The search starts at the parent, so a frame asking for its parent frame does not get itself.
    for (HWND hWnd = ::GetParent(m_hWnd); hWnd; hWnd = ::GetParent(hWnd)) {
        if (auto* pFrame = dynamic_cast<CFrameWnd*>(FromHandlePermanent(hWnd))) return pFrame;
    }
    return nullptr;
}

// Direct children are checked by id first, then each child's subtree in Z order. The object
// returned may be a temporary one.
CWnd* CWnd::GetDescendantWindow(int nID) const
{
    if (HWND hChild = ::GetDlgItem(m_hWnd, nID)) {
        // A child's own child with the same id comes first (a splitter's first pane).
        if (::GetTopWindow(hChild)) {
            if (CWnd* pInner = FromHandle(hChild)->GetDescendantWindow(nID)) return pInner;
        }
        return FromHandle(hChild);
    }
    for (HWND hChild = ::GetTopWindow(m_hWnd); hChild; hChild = ::GetNextWindow(hChild, GW_HWNDNEXT)) {
        if (CWnd* pFound = FromHandle(hChild)->GetDescendantWindow(nID)) return pFound;
    }
    return nullptr;
}

namespace {

BOOL ModifyWindowLong(HWND hWnd, int index, DWORD dwRemove, DWORD dwAdd, UINT nFlags)
{
    const DWORD style = static_cast<DWORD>(::GetWindowLongA(hWnd, index));
    // Bits are removed before others are added, so a bit named in both ends up set: 0x50 without
    // 0x10 and with 0x01 becomes 0x41.
    const DWORD newStyle = (style & ~dwRemove) | dwAdd;
    if (style == newStyle) return FALSE;
    ::SetWindowLongA(hWnd, index, static_cast<LONG>(newStyle));
    // Windows caches frame data, so a change to the borders shows only after a call with
    // SWP_FRAMECHANGED in nFlags. With no change in style this step is not reached.
    if (nFlags)
        ::SetWindowPos(hWnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | nFlags);
    return TRUE;
}

}  // namespace

BOOL CWnd::ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags)
{
    return ModifyWindowLong(m_hWnd, GWL_STYLE, dwRemove, dwAdd, nFlags);
}

BOOL CWnd::ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT nFlags)
{
    return ModifyWindowLong(m_hWnd, GWL_EXSTYLE, dwRemove, dwAdd, nFlags);
}

// The rectangle is mapped as two points in one call. With a count of 2, Windows also keeps left
// and right in order for mirrored windows.
void CWnd::ClientToScreen(LPRECT r) const
{
    ::MapWindowPoints(m_hWnd, nullptr, reinterpret_cast<LPPOINT>(r), 2);
}

void CWnd::ScreenToClient(LPRECT r) const
{
    ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<LPPOINT>(r), 2);
}

void CWnd::CenterWindow(CWnd* pAlternateOwner)
{
    const bool child = (GetStyle() & WS_CHILD) != 0;
    HWND hWndCenter = pAlternateOwner ? pAlternateOwner->m_hWnd
                                      : (child ? ::GetParent(m_hWnd) : ::GetWindow(m_hWnd, GW_OWNER));
    CRect area, center, window;
    GetWindowRect(&window);
    if (child) {
        ::GetClientRect(hWndCenter, &area);
        // A child is placed in its parent's client coordinates, so its screen rectangle has to be
        // converted to them before the position is worked out.
        center = area;
        ::MapWindowPoints(nullptr, ::GetParent(m_hWnd), reinterpret_cast<LPPOINT>(&window), 2);
    } else {
        ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
        // A hidden or minimised owner gives no useful position, so the work area is used instead.
        if (hWndCenter && ::IsWindowVisible(hWndCenter) && !::IsIconic(hWndCenter)) ::GetWindowRect(hWndCenter, &center);
        else center = area;
    }
    // With a centre area from 0 to 800 and a window 300 wide, x is 400 - 150 = 250.
    int x = (center.left + center.right) / 2 - window.Width() / 2;
    int y = (center.top + center.bottom) / 2 - window.Height() / 2;
    // Keep the whole window inside the area where possible.
    if (x + window.Width() > area.right) x = area.right - window.Width();
    // The left and top edges are corrected last, so they win when the window is too large. In an
    // area from 0 to 800, a width of 1000 first gives -200, then 0, and the caption stays
    // reachable.
    if (x < area.left) x = area.left;
    if (y + window.Height() > area.bottom) y = area.bottom - window.Height();
    if (y < area.top) y = area.top;
    ::SetWindowPos(m_hWnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CWnd::MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint) const
{
    CRect now;
    ::GetWindowRect(m_hWnd, &now);
    if (HWND parent = (GetStyle() & WS_CHILD) ? ::GetParent(m_hWnd) : nullptr)
        ::MapWindowPoints(nullptr, parent, reinterpret_cast<LPPOINT>(&now), 2);
    if (now == CRect(x, y, x + nWidth, y + nHeight)) return;
    ::MoveWindow(m_hWnd, x, y, nWidth, nHeight, bRepaint);
}

CDC* CWnd::GetDC() const
{
    return CDC::FromHandle(::GetDC(m_hWnd));
}

CDC* CWnd::GetWindowDC() const
{
    return CDC::FromHandle(::GetWindowDC(m_hWnd));
}

int CWnd::ReleaseDC(CDC* pDC) const
{
    // Releases a DC from GetDC or GetWindowDC; a null pointer gives 0.
    return pDC ? ::ReleaseDC(m_hWnd, pDC->m_hDC) : 0;
}

void CWnd::GetWindowText(CString& rString) const
{
    // The length may be larger than the real text, so ReleaseBuffer cuts the string at the
    // terminator. The extra 1 is the room for that terminator.
    const int length = ::GetWindowTextLengthA(m_hWnd);
    ::GetWindowTextA(m_hWnd, rString.GetBuffer(length), length + 1);
    rString.ReleaseBuffer();
}

int CWnd::GetDlgItemText(int nID, CString& rString) const
{
    // Emptied first, so a missing control gives an empty string and 0 rather than the old
    // contents.
    rString.Empty();
    if (HWND hItem = ::GetDlgItem(m_hWnd, nID)) FromHandle(hItem)->GetWindowText(rString);
    return rString.GetLength();
}

void CWnd::SetFont(CFont* pFont, BOOL bRedraw) const
{
    ::SendMessageA(m_hWnd, WM_SETFONT, reinterpret_cast<WPARAM>(pFont ? pFont->m_hObject : nullptr), bRedraw);
}

CFont* CWnd::GetFont() const
{
    // The control answers null while it uses the system font.
    return CFont::FromHandle(reinterpret_cast<HFONT>(::SendMessageA(m_hWnd, WM_GETFONT, 0, 0)));
}

CMenu* CWnd::GetMenu() const
{
    return CMenu::FromHandle(::GetMenu(m_hWnd));
}

BOOL CWnd::SetMenu(CMenu* pMenu) const
{
    // A null pointer removes the menu. Windows does not destroy the one replaced, which stays with
    // its owner.
    return ::SetMenu(m_hWnd, pMenu ? pMenu->m_hMenu : nullptr);
}

CMenu* CWnd::GetSystemMenu(BOOL bRevert) const
{
    return CMenu::FromHandle(::GetSystemMenu(m_hWnd, bRevert));
}

// WF_CONTINUEMODAL must be set before the call, as it is not set here. Without it no message is
// pumped and the stored result is returned at once.
int CWnd::RunModalLoop(DWORD dwFlags)
{
    m_nFlags |= WF_MODALLOOP;
    bool showOnIdle = (dwFlags & MLF_SHOWONIDLE) && !(GetStyle() & WS_VISIBLE);
    MSG msg;
    while (ContinueModal()) {
        // The window is shown once, when the queue has run empty, so pending work is done before
        // it appears. PM_NOREMOVE leaves any message found for the pump.
        if (showOnIdle && !::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
            ShowWindow(SW_SHOWNORMAL);
            UpdateWindow();
            showOnIdle = false;
        }
        if (!AfxPumpMessage()) {
            ::PostQuitMessage(0);  // the thread's loop still has to see the quit
            m_nFlags &= ~(WF_MODALLOOP | WF_CONTINUEMODAL);
            return -1;
        }
    }
    m_nFlags &= ~WF_MODALLOOP;
    return m_nModalResult;
}

void CWnd::EndModalLoop(int nResult)
{
    // The result is stored before the flag is cleared, as the loop returns it once the flag is
    // gone.
    m_nModalResult = nResult;
    if (m_nFlags & WF_CONTINUEMODAL) {
        // The pump may be blocked waiting for a message, and clearing the flag alone would not
        // make the loop look at it.
        m_nFlags &= ~WF_CONTINUEMODAL;
        ::PostMessageA(m_hWnd, WM_NULL, 0, 0);  // wakes the loop
    }
}

// The dialog manager's own procedure: everything is left to the default handling, since the
// dialog object already saw the message (WM_INITDIALOG included) through its window procedure.
static INT_PTR CALLBACK AfxDlgProc(HWND, UINT, WPARAM, LPARAM)
{
    return FALSE;
}

BOOL CWnd::CreateDlg(LPCSTR lpszTemplateName, HWND hWndParent)
{
    HINSTANCE hInst = AfxGetResourceHandle();
    // Each step runs only if the one before it succeeded, so a missing template gives FALSE
    // without creating a window. Resource memory needs no release.
    HRSRC hResource = ::FindResourceA(hInst, lpszTemplateName, reinterpret_cast<LPCSTR>(RT_DIALOG));
    HGLOBAL hTemplate = hResource ? ::LoadResource(hInst, hResource) : nullptr;
    auto* lpTemplate = hTemplate ? static_cast<LPCDLGTEMPLATEA>(::LockResource(hTemplate)) : nullptr;
    return lpTemplate && CreateDlgIndirect(lpTemplate, hWndParent);
}

BOOL CWnd::CreateDlgIndirect(LPCDLGTEMPLATEA lpDialogTemplate, HWND hWndParent)
{
    // As in CreateEx, the hook connects this object while the window is being made, which lets it
    // see WM_INITDIALOG.
    AfxHookWindowCreate(this);
    HWND hWnd = ::CreateDialogIndirectParamA(AfxGetResourceHandle(), lpDialogTemplate, hWndParent, &AfxDlgProc, 0);
    AfxUnhookWindowCreate();
    return hWnd != nullptr;
}
