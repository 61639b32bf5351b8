/*
 * Builds a frame window, lays out its children and passes commands on. LoadFrame gathers title,
 * icon and menu for Create; during window creation OnCreate makes the view from the context in the
 * creation parameter and runs a first layout. InitialUpdateFrame has to come later, since it needs
 * the views to exist: it picks the active view, has the views updated and shows the frame. Command
 * routing then asks that active view first.
 */
#include "platform/mfc/CFrameWnd.h"

#include "platform/mfc/CControlBar.h"
#include "platform/mfc/CCreateContext.h"
#include "platform/mfc/CView.h"
#include "platform/mfc/CMenu.h"
#include "platform/mfc/CWinApp.h"

IMPLEMENT_DYNCREATE(CFrameWnd, CWnd)

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_CLOSE()
    ON_WM_SIZE()
END_MESSAGE_MAP()

const CRect CFrameWnd::rectDefault(CW_USEDEFAULT, CW_USEDEFAULT, 0, 0);

BOOL CFrameWnd::Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                       CWnd* pParentWnd, LPCSTR lpszMenuName, DWORD dwExStyle, CCreateContext* pContext)
{
    HMENU hMenu = lpszMenuName ? ::LoadMenuA(AfxGetResourceHandle(), lpszMenuName) : nullptr;
    // With rectDefault, right - left would be 0 - CW_USEDEFAULT, which overflows an int, so the
    // size is passed as CW_USEDEFAULT too. A rectangle (10, 20, 210, 120) gives 200 by 100.
    const bool useDefault = rect.left == CW_USEDEFAULT;
    if (!CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect.left, rect.top,
                  useDefault ? CW_USEDEFAULT : rect.right - rect.left, useDefault ? CW_USEDEFAULT : rect.bottom - rect.top,
                  pParentWnd ? pParentWnd->m_hWnd : nullptr, hMenu, pContext)) {
        if (hMenu) ::DestroyMenu(hMenu);  // the frame's object is gone with its failed window
        return FALSE;
    }
    return TRUE;
}

BOOL CFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext)
{
    HINSTANCE hInst = AfxGetResourceHandle();
    CString title;
    ::LoadStringA(hInst, nIDResource, title.GetBuffer(255), 256);
    title.ReleaseBuffer();
    const int newline = title.Find('\n');
    // "Draw\nDoc" has its newline at 4 and becomes "Draw".
    if (newline >= 0) title = title.Left(newline);

    HICON hIcon = ::LoadIconA(hInst, MAKEINTRESOURCEA(nIDResource));
    LPCSTR lpszClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursorA(nullptr, IDC_ARROW),
                                           reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1),
                                           hIcon ? hIcon : ::LoadIconA(nullptr, IDI_APPLICATION));
    // A resource id without a menu is allowed: the name stays null and Create loads none.
    const bool hasMenu = ::FindResourceA(hInst, MAKEINTRESOURCEA(nIDResource), reinterpret_cast<LPCSTR>(RT_MENU));
    return Create(lpszClass, title, dwDefaultStyle, rectDefault, pParentWnd,
                  hasMenu ? MAKEINTRESOURCEA(nIDResource) : nullptr, 0, pContext);
}

BOOL CFrameWnd::PreCreateWindow(CREATESTRUCTA& cs)
{
    if (!cs.lpszClass) cs.lpszClass = AfxFrameOrViewClassName();
    return TRUE;
}

int CFrameWnd::OnCreate(LPCREATESTRUCTA lpcs)
{
    if (CWnd::OnCreate(lpcs) == -1) return -1;
    // Returning -1 from WM_CREATE makes Windows destroy the window, so a failed view fails the
    // whole frame.
    if (!OnCreateClient(lpcs, static_cast<CCreateContext*>(lpcs->lpCreateParams))) return -1;
    RecalcLayout();
    return 0;
}

BOOL CFrameWnd::OnCreateClient(LPCREATESTRUCTA, CCreateContext* pContext)
{
    // Having no context or no view class is not an error; the frame is then made without a view.
    if (pContext && pContext->m_pNewViewClass) return CreateView(pContext) != nullptr;
    return TRUE;
}

CView* CFrameWnd::CreateView(CCreateContext* pContext, UINT nID)
{
    CRuntimeClass* pClass = pContext->m_pNewViewClass;
    // This check is what makes the static_cast below valid.
    if (!pClass || !pClass->IsDerivedFrom(RUNTIME_CLASS(CView))) return nullptr;
    auto* pView = static_cast<CView*>(pClass->CreateObject());
    if (!pView) return nullptr;
    // A failed view has deleted itself already when its window was made (PostNcDestroy): it is
    // not touched again.
    return pView->Create(nullptr, nullptr, AFX_WS_DEFAULT_VIEW, CRect(0, 0, 0, 0), this, nID, pContext) ? pView : nullptr;
}

void CFrameWnd::InitialUpdateFrame(CDocument*, BOOL bMakeVisible)
{
    // The view is made active without a notice here, because OnActivateView is called at the end,
    // once the frame is shown.
    if (!m_pViewActive) {
        if (auto* pView = dynamic_cast<CView*>(GetDescendantWindow(AFX_IDW_PANE_FIRST)))
            SetActiveView(pView, FALSE);
    }
    SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE);
    if (!bMakeVisible) return;
    int nCmdShow = -1;
    CWinApp* pApp = AfxGetApp();
    if (pApp && AfxGetThread() == pApp && pApp->m_pMainWnd == this) {
        nCmdShow = pApp->m_nCmdShow;  // the program's show state, once
        // With -1 left behind, a later call lets ActivateFrame choose from the window's current
        // state.
        pApp->m_nCmdShow = -1;
    }
    ActivateFrame(nCmdShow);
    if (m_pViewActive) m_pViewActive->OnActivateView(TRUE, m_pViewActive, m_pViewActive);
}

void CFrameWnd::SetActiveView(CView* pViewNew, BOOL bNotify)
{
    CView* pViewOld = m_pViewActive;
    if (pViewNew == pViewOld) return;
    // Set before the notices, so that a view asking for the active view from OnActivateView
    // already gets the new one.
    m_pViewActive = pViewNew;
    if (!bNotify) return;
    if (pViewOld) pViewOld->OnActivateView(FALSE, pViewNew, pViewOld);
    if (pViewNew) pViewNew->OnActivateView(TRUE, pViewNew, pViewOld);
}

CDocument* CFrameWnd::GetActiveDocument() const
{
    return m_pViewActive ? m_pViewActive->GetDocument() : nullptr;
}

void CFrameWnd::ActivateFrame(int nCmdShow)
{
    // Hidden windows are shown normally, minimized ones restored, and others keep their size and
    // state.
    if (nCmdShow == -1) nCmdShow = !IsWindowVisible() ? SW_SHOWNORMAL : (IsIconic() ? SW_RESTORE : SW_SHOW);
    ShowWindow(nCmdShow);
    if (!IsIconic()) BringWindowToTop();
}

void CFrameWnd::RecalcLayout(BOOL)
{
    CRect rest;
    GetClientRect(&rest);
    // Children are visited in Z order, and each bar takes its strip from what the earlier ones
    // left. In a 400 by 300 client area a top bar 30 high and then a bottom bar 20 high leave the
    // pane y = 30 to 280.
    for (HWND hChild = ::GetTopWindow(m_hWnd); hChild; hChild = ::GetNextWindow(hChild, GW_HWNDNEXT)) {
        auto* pBar = dynamic_cast<CControlBar*>(FromHandlePermanent(hChild));
        // A bar also counts as invisible while the frame itself is hidden, so it gets no space in
        // such a layout.
        if (!pBar || !pBar->IsWindowVisible()) continue;
        const DWORD align = pBar->m_dwStyle & CBRS_ALIGN_ANY;
        const CSize size = pBar->CalcFixedLayout(FALSE, !(align & (CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT)));
        CRect place = rest;
        // Both rectangles get the new edge, computed from the old rest: the bar ends where the
        // remaining area begins. A bar with no alignment bit is placed at the top.
        if (align & CBRS_ALIGN_BOTTOM) rest.bottom = place.top = rest.bottom - size.cy;
        else if (align & CBRS_ALIGN_LEFT) rest.left = place.right = rest.left + size.cx;
        else if (align & CBRS_ALIGN_RIGHT) rest.right = place.left = rest.right - size.cx;
        else rest.top = place.bottom = rest.top + size.cy;
        pBar->MoveWindow(&place);
    }
    if (CWnd* pPane = GetDlgItem(AFX_IDW_PANE_FIRST)) pPane->MoveWindow(&rest);
}

void CFrameWnd::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    // A minimized frame has no useful client area, so the children keep their last places.
    if (nType != SIZE_MINIMIZED) RecalcLayout();
}

void CFrameWnd::OnClose()
{
    // The frame deletes itself once its window is gone, so nothing may use this object after the
    // call.
    DestroyWindow();
}

BOOL CFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // The first handler that returns TRUE ends the search, so a view can override a command of the
    // frame, and the frame one of the application.
    if (m_pViewActive && m_pViewActive->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
    CWinApp* pApp = AfxGetApp();
    return pApp && pApp->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}
