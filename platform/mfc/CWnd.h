#pragma once
// A window: the C++ object of one HWND. Windows created through CWnd, and windows subclassed by
// it, send their messages through the object's message map; what no entry handles goes to the
// window's previous procedure (the class procedure, DefWindowProc or the dialog manager).
#include <windows.h>

#include "platform/mfc/AfxCreateHook.h"
#include "platform/mfc/AfxWndClass.h"
#include "platform/mfc/CCmdTarget.h"
#include "platform/mfc/CHandleMap.h"
#include "platform/mfc/CRect.h"
#include "platform/mfc/CString.h"

class CDC;
class CFont;
class CMenu;
class CDataExchange;
class CFrameWnd;
struct CCreateContext;

// Flags of RunModalLoop.
constexpr DWORD MLF_NOIDLEMSG = 0x0001;
constexpr DWORD MLF_NOKICKIDLE = 0x0002;
// Shows a hidden window when the queue first runs empty; it has no effect if the window is already
// visible when the loop starts.
constexpr DWORD MLF_SHOWONIDLE = 0x0004;

class CWnd : public CCmdTarget {
    DECLARE_DYNCREATE(CWnd)
public:
    CWnd() = default;
    // Stores the handle without entering it in the handle map, so the object does not own the
    // window and its destructor leaves it alone.
    explicit CWnd(HWND hWnd) : m_hWnd(hWnd) {}  // the special insert-after values below
    // Destroys the window as well when this object is the permanent one for it. To keep the
    // window, call Detach or UnsubclassWindow first.
    ~CWnd() override;
    // Not copyable: the handle map ties a window to one object, and a copy would hold a handle it
    // does not own.
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    // Null while there is no window. Some Win32 calls give null a meaning of its own: PostMessage
    // then posts to the calling thread, and InvalidateRect repaints the windows of the whole
    // screen.
    HWND m_hWnd = nullptr;
    HWND GetSafeHwnd() const { return m_hWnd; }  // on an existing object only: check the pointer first
    operator HWND() const { return GetSafeHwnd(); }

    // Insert-after values of SetWindowPos.
    static const CWnd wndTop, wndBottom, wndTopMost, wndNoTopMost;

    using HandleMap = CHandleMap<CWnd, HWND, &CWnd::m_hWnd>;
    // May return a temporary object, which DeleteTempMap removes later, so the pointer must not be
    // stored. Code that has to keep it needs an attached object.
    static CWnd* FromHandle(HWND hWnd) { return HandleMap::FromHandle(hWnd); }
    // Finds only attached objects and creates none. Comparing the result with this is how the
    // class tests whether it owns the window.
    static CWnd* FromHandlePermanent(HWND hWnd) { return HandleMap::FromHandlePermanent(hWnd); }
    static void DeleteTempMap() { HandleMap::DeleteTemp(); }
    static void FreeTempMap() { HandleMap::FreeTemp(); }

    // Connects object and handle but leaves the window procedure alone, so by itself it brings no
    // messages to the map. SubclassWindow does both.
    BOOL Attach(HWND hWndNew);
    // Gives up the handle without destroying the window or restoring its procedure;
    // UnsubclassWindow also puts the procedure back.
    HWND Detach();
    BOOL SubclassWindow(HWND hWnd);
    BOOL SubclassDlgItem(UINT nID, CWnd* pParent);
    HWND UnsubclassWindow();

    // Overridables: what a derived window may change.
    virtual BOOL Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                        CWnd* pParentWnd, UINT nID, CCreateContext* pContext = nullptr);
    virtual BOOL CreateEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle,
                          int x, int y, int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu,
                          LPVOID lpParam = nullptr);
    // Returns FALSE when there is no window. A permanent object may have deleted itself in
    // PostNcDestroy by the time this returns.
    virtual BOOL DestroyWindow();
    // The last chance to change class, style, position or size. Returning FALSE stops the
    // creation.
    virtual BOOL PreCreateWindow(CREATESTRUCTA& cs);
    // SubclassWindow calls this after attaching and before it replaces the procedure.
    virtual void PreSubclassWindow() {}
    // The last call made on the object for a window, and the place where one allocated with new
    // can delete itself. It also runs when PreCreateWindow refuses the creation.
    virtual void PostNcDestroy() {}
    // TRUE means the message is used up: the walk up the parents stops there.
    virtual BOOL PreTranslateMessage(MSG* pMsg);
    virtual void DoDataExchange(CDataExchange*) {}
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // TRUE means handled, with the result in *pResult if that pointer is not null. FALSE sends the
    // message on to DefWindowProc.
    virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    // A parent hands a control its own notification first (reflection).
    virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);

    // Creation and data exchange.
    BOOL CreateEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle,
                  const RECT& rect, CWnd* pParentWnd, UINT nID, LPVOID lpParam = nullptr);
    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);

    // Gives each window from hWndStop's descendant pMsg->hwnd up to hWndStop its PreTranslateMessage.
    static BOOL WalkPreTranslateTree(HWND hWndStop, MSG* pMsg);

    // Messages.
    LRESULT Default();  // the message being handled, to the previous procedure
    // Called on the control, not on the parent. OnChildNotify leads here unless it is overridden.
    BOOL ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    static BOOL ReflectMessage(HWND hWndChild, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);

    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const
    { return ::SendMessageA(m_hWnd, message, wParam, lParam); }
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const
    { return ::PostMessageA(m_hWnd, message, wParam, lParam); }
    // Sent, not posted: the call returns after the windows have handled the message.
    void SendMessageToDescendants(UINT message, WPARAM wParam = 0, LPARAM lParam = 0, BOOL bDeep = TRUE);

    // Relations.
    CWnd* GetParent() const { return FromHandle(::GetParent(m_hWnd)); }
    // Windows keeps no owner for a WS_CHILD window, so use GetParent for those.
    CWnd* GetOwner() const { return FromHandle(::GetWindow(m_hWnd, GW_OWNER)); }
    CWnd* GetTopLevelParent() const;
    CFrameWnd* GetParentFrame() const;
    CWnd* GetDlgItem(int nID) const { return FromHandle(::GetDlgItem(m_hWnd, nID)); }
    CWnd* GetDescendantWindow(int nID) const;
    int GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }
    // Returns the previous id; 0 can also mean failure.
    int SetDlgCtrlID(int nID) { return static_cast<int>(::SetWindowLongPtrA(m_hWnd, GWLP_ID, nID)); }
    // Knows only the calling thread's windows: if another thread's window has the focus, the
    // handle is null.
    static CWnd* GetFocus() { return FromHandle(::GetFocus()); }
    // Returns the window that had the focus before, not this one.
    CWnd* SetFocus() const { return FromHandle(::SetFocus(m_hWnd)); }
    static CWnd* GetActiveWindow() { return FromHandle(::GetActiveWindow()); }
    static CWnd* GetDesktopWindow() { return FromHandle(::GetDesktopWindow()); }
    CWnd* SetCapture() const { return FromHandle(::SetCapture(m_hWnd)); }

    // State and geometry.
    BOOL IsWindow() const { return ::IsWindow(GetSafeHwnd()); }
    BOOL ShowWindow(int nCmdShow) const { return ::ShowWindow(m_hWnd, nCmdShow); }
    BOOL IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
    BOOL EnableWindow(BOOL bEnable = TRUE) const { return ::EnableWindow(m_hWnd, bEnable); }
    BOOL IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }
    BOOL IsIconic() const { return ::IsIconic(m_hWnd); }
    BOOL IsZoomed() const { return ::IsZoomed(m_hWnd); }
    DWORD GetStyle() const { return static_cast<DWORD>(::GetWindowLongA(m_hWnd, GWL_STYLE)); }
    DWORD GetExStyle() const { return static_cast<DWORD>(::GetWindowLongA(m_hWnd, GWL_EXSTYLE)); }
    BOOL ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags = 0);
    BOOL ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT nFlags = 0);
    // A window already at the place is not moved: nothing would change, and a move is a round
    // trip to the window server.
    void MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint = TRUE) const;
    void MoveWindow(LPCRECT r, BOOL bRepaint = TRUE) const
    { MoveWindow(r->left, r->top, r->right - r->left, r->bottom - r->top, bRepaint); }
    BOOL SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags) const
    { return ::SetWindowPos(m_hWnd, pWndInsertAfter ? pWndInsertAfter->m_hWnd : nullptr, x, y, cx, cy, nFlags); }
    void GetWindowRect(LPRECT r) const { ::GetWindowRect(m_hWnd, r); }
    void GetClientRect(LPRECT r) const { ::GetClientRect(m_hWnd, r); }
    void ClientToScreen(LPPOINT p) const { ::ClientToScreen(m_hWnd, p); }
    void ClientToScreen(LPRECT r) const;
    void ScreenToClient(LPPOINT p) const { ::ScreenToClient(m_hWnd, p); }
    void ScreenToClient(LPRECT r) const;
    void CenterWindow(CWnd* pAlternateOwner = nullptr);
    void BringWindowToTop() const { ::BringWindowToTop(m_hWnd); }
    BOOL SetForegroundWindow() const { return ::SetForegroundWindow(m_hWnd); }

    // Painting.
    void Invalidate(BOOL bErase = TRUE) const { ::InvalidateRect(m_hWnd, nullptr, bErase); }
    // A null rectangle means the whole client area. Painting happens later, when WM_PAINT arrives.
    void InvalidateRect(LPCRECT r, BOOL bErase = TRUE) const { ::InvalidateRect(m_hWnd, r, bErase); }
    void ValidateRect(LPCRECT r) const { ::ValidateRect(m_hWnd, r); }
    // Sends WM_PAINT at once, past the queue, but only if some area is invalid.
    void UpdateWindow() const { ::UpdateWindow(m_hWnd); }
    // With the defaults the whole client area is erased and painted before the call returns.
    BOOL RedrawWindow(LPCRECT r = nullptr, HRGN hRgn = nullptr,
                      UINT flags = RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE) const
    { return ::RedrawWindow(m_hWnd, r, hRgn, flags); }
    // After switching redraw back on, the window has to be invalidated, since changes made
    // meanwhile were not drawn.
    void SetRedraw(BOOL bRedraw = TRUE) const { ::SendMessageA(m_hWnd, WM_SETREDRAW, bRedraw, 0); }
    // The DC has to be given back with ReleaseDC on the same window.
    CDC* GetDC() const;
    CDC* GetWindowDC() const;
    int ReleaseDC(CDC* pDC) const;

    // Texts and fonts.
    void SetWindowText(LPCSTR lpszString) const { ::SetWindowTextA(m_hWnd, lpszString); }
    // nMaxCount includes the terminator: 10 leaves room for 9 characters, and longer text is cut.
    int GetWindowText(LPSTR lpszString, int nMaxCount) const { return ::GetWindowTextA(m_hWnd, lpszString, nMaxCount); }
    void GetWindowText(CString& rString) const;
    int GetWindowTextLength() const { return ::GetWindowTextLengthA(m_hWnd); }
    void SetDlgItemText(int nID, LPCSTR lpszString) const { ::SetDlgItemTextA(m_hWnd, nID, lpszString); }
    int GetDlgItemText(int nID, CString& rString) const;
    void SetDlgItemInt(int nID, UINT nValue, BOOL bSigned = TRUE) const { ::SetDlgItemInt(m_hWnd, nID, nValue, bSigned); }
    // A text that is not a number gives 0, the same as a real zero; only lpTrans tells them apart.
    UINT GetDlgItemInt(int nID, BOOL* lpTrans = nullptr, BOOL bSigned = TRUE) const
    { return ::GetDlgItemInt(m_hWnd, nID, lpTrans, bSigned); }
    void CheckDlgButton(int nID, UINT nCheck) const { ::CheckDlgButton(m_hWnd, nID, nCheck); }
    UINT IsDlgButtonChecked(int nID) const { return ::IsDlgButtonChecked(m_hWnd, nID); }
    void SetFont(CFont* pFont, BOOL bRedraw = TRUE) const;
    CFont* GetFont() const;
    // TRUE is ICON_BIG (1) and FALSE is ICON_SMALL (0). The previous icon is returned, and the
    // window does not destroy either.
    HICON SetIcon(HICON hIcon, BOOL bBigIcon) const
    { return reinterpret_cast<HICON>(::SendMessageA(m_hWnd, WM_SETICON, bBigIcon, reinterpret_cast<LPARAM>(hIcon))); }
    int MessageBox(LPCSTR lpszText, LPCSTR lpszCaption = nullptr, UINT nType = MB_OK) const
    { return ::MessageBoxA(GetSafeHwnd(), lpszText, lpszCaption, nType); }

    // Timers and menus.
    UINT_PTR SetTimer(UINT_PTR nIDEvent, UINT nElapse, TIMERPROC lpfnTimer = nullptr) const
    { return ::SetTimer(m_hWnd, nIDEvent, nElapse, lpfnTimer); }
    // A WM_TIMER already in the queue is not removed, so the handler may run once more.
    BOOL KillTimer(UINT_PTR nIDEvent) const { return ::KillTimer(m_hWnd, nIDEvent); }
    CMenu* GetMenu() const;
    BOOL SetMenu(CMenu* pMenu) const;
    // With bRevert TRUE the system menu is reset to its default and Windows returns null.
    CMenu* GetSystemMenu(BOOL bRevert) const;

    // Modal loops (dialogs): runs until EndModalLoop, dispatching the thread's own messages too.
    int RunModalLoop(DWORD dwFlags = 0);
    BOOL ContinueModal() const { return (m_nFlags & WF_CONTINUEMODAL) != 0; }
    // The result is stored even when no loop is running. The window must still exist for the
    // wake-up message to be posted.
    void EndModalLoop(int nResult);

    // Default handlers: the previous procedure's behaviour.
    int OnCreate(LPCREATESTRUCTA) { return static_cast<int>(Default()); }
    void OnDestroy() { Default(); }
    void OnClose() { Default(); }
    void OnPaint() { Default(); }
    // The arguments of these handlers are left unnamed because Default takes the message from the
    // thread state. An override that calls the base version with other values does not change what
    // is passed on.
    BOOL OnEraseBkgnd(CDC*) { return static_cast<BOOL>(Default()); }
    void OnTimer(UINT_PTR) { Default(); }
    void OnSize(UINT, int, int) { Default(); }
    void OnMove(int, int) { Default(); }
    void OnShowWindow(BOOL, UINT) { Default(); }
    void OnWindowPosChanging(WINDOWPOS*) { Default(); }
    void OnWindowPosChanged(WINDOWPOS*) { Default(); }
    void OnGetMinMaxInfo(MINMAXINFO*) { Default(); }
    void OnMouseMove(UINT, CPoint) { Default(); }
    void OnLButtonDown(UINT, CPoint) { Default(); }
    void OnLButtonUp(UINT, CPoint) { Default(); }
    void OnLButtonDblClk(UINT, CPoint) { Default(); }
    void OnRButtonDown(UINT, CPoint) { Default(); }
    void OnRButtonUp(UINT, CPoint) { Default(); }
    void OnMouseLeave() { Default(); }
    void OnCaptureChanged(CWnd*) { Default(); }
    UINT OnGetDlgCode() { return static_cast<UINT>(Default()); }
    void OnEnable(BOOL) { Default(); }
    void OnCancelMode() { Default(); }
    void OnSysColorChange() { Default(); }
    int OnMouseActivate(CWnd*, UINT, UINT) { return static_cast<int>(Default()); }
    BOOL OnSetCursor(CWnd*, UINT, UINT) { return static_cast<BOOL>(Default()); }
    void OnSetFocus(CWnd*) { Default(); }
    void OnKillFocus(CWnd*) { Default(); }
    void OnKeyDown(UINT, UINT, UINT) { Default(); }
    void OnChar(UINT, UINT, UINT) { Default(); }
    void OnActivate(UINT, CWnd*, BOOL) { Default(); }
    void OnContextMenu(CWnd*, CPoint) { Default(); }
    void OnSysCommand(UINT, LPARAM) { Default(); }
    void OnInitMenuPopup(CMenu*, UINT, BOOL) { Default(); }
    BOOL OnCopyData(CWnd*, COPYDATASTRUCT*) { return static_cast<BOOL>(Default()); }
    // The full LRESULT is returned; the handlers above that have a narrower type cut it to the
    // size their message needs.
    LRESULT OnNcHitTest(CPoint) { return Default(); }
    // Owner drawing and control colours: menu items go to their CMenu, controls get the message
    // reflected, then the previous procedure.
    void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
    void OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMeasureItemStruct);
    // A brush returned by the control or the handler is not freed by Windows, so whoever made it
    // must keep it alive and delete it.
    HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);

    // Flags of m_nFlags.
    static constexpr UINT WF_CONTINUEMODAL = 0x0001;
    // Set while RunModalLoop runs and cleared on both of its exits. The loop's condition is
    // WF_CONTINUEMODAL, not this flag.
    static constexpr UINT WF_MODALLOOP = 0x0002;

protected:
    // The dialog keys (tab order, default button, Escape) of this window and its controls.
    BOOL PreTranslateInput(MSG* pMsg);
    // Creates this window as a dialog from the template resource (dialogs, dialog bars).
    BOOL CreateDlg(LPCSTR lpszTemplateName, HWND hWndParent);
    // The template only has to be readable during the call. The window is modeless by itself;
    // RunModalLoop makes it modal.
    BOOL CreateDlgIndirect(LPCDLGTEMPLATEA lpDialogTemplate, HWND hWndParent);

    UINT m_nFlags = 0;
    // Written by EndModalLoop and returned by RunModalLoop, except after WM_QUIT, when the loop
    // returns -1.
    int m_nModalResult = 0;
    // The procedure replaced by SubclassWindow. Null means unhandled messages go straight to
    // DefWindowProcA.
    WNDPROC m_pfnSuper = nullptr;

    DECLARE_MESSAGE_MAP()

private:
    // OnNcDestroyed is private, so outside the class only this procedure can call it.
    friend LRESULT CALLBACK AfxWndProc(HWND, UINT, WPARAM, LPARAM);
    // Must be the last use of the object for a window, because PostNcDestroy at its end may delete
    // it.
    void OnNcDestroyed();
};

LRESULT CALLBACK AfxWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

// The ON_WM_xxx entries of message maps.
#include "platform/mfc/AfxWindowMessages.h"
