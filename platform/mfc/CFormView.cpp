/*
 * Creates a view's window from a dialog template, then applies the caller's border, id and
 * position. Create leaves the context in m_pCreateContext, and OnCreate, which runs during
 * CreateDlg, hands it to the base class. The initial update later fills the controls.
 */
#include "platform/mfc/CFormView.h"

IMPLEMENT_DYNAMIC(CFormView, CScrollView)

BEGIN_MESSAGE_MAP(CFormView, CScrollView)
    ON_WM_CREATE()
END_MESSAGE_MAP()

BOOL CFormView::Create(LPCSTR, LPCSTR, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID,
                       CCreateContext* pContext)
{
    CREATESTRUCTA cs = {};
    // This structure exists for PreCreateWindow; of its result only the border, caption, client
    // edge and visible bits are used.
    cs.style = static_cast<LONG>(dwStyle ? dwStyle : AFX_WS_DEFAULT_VIEW);
    if (!PreCreateWindow(cs)) return FALSE;
    m_pCreateContext = pContext;
    // A dialog that failed after its window was made has deleted this view (PostNcDestroy): it
    // is not touched again.
    if (!CreateDlg(m_lpszTemplateName, pParentWnd ? pParentWnd->m_hWnd : nullptr)) return FALSE;
    m_pCreateContext = nullptr;
    // The template's style, with the border the caller asked for.
    ModifyStyle(WS_BORDER | WS_CAPTION, static_cast<DWORD>(cs.style) & (WS_BORDER | WS_CAPTION));
    ModifyStyleEx(WS_EX_CLIENTEDGE, cs.dwExStyle & WS_EX_CLIENTEDGE);
    SetDlgCtrlID(static_cast<int>(nID));
    CRect rectTemplate;
    // Measured before the window is resized below, so the scroll range is the template's size and
    // not the pane's.
    GetWindowRect(&rectTemplate);
    SetScrollSizes(MM_TEXT, rectTemplate.Size());
    SetWindowPos(nullptr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    if (cs.style & WS_VISIBLE) ShowWindow(SW_SHOWNORMAL);
    return TRUE;
}

int CFormView::OnCreate(LPCREATESTRUCTA lpcs)
{
    // A copy, so that the caller's structure stays unchanged.
    CREATESTRUCTA cs = *lpcs;
    cs.lpCreateParams = m_pCreateContext;
    return CScrollView::OnCreate(&cs);
}

void CFormView::OnInitialUpdate()
{
    UpdateData(FALSE);
    CScrollView::OnInitialUpdate();
}

BOOL CFormView::PreTranslateMessage(MSG* pMsg)
{
    return PreTranslateInput(pMsg);
}
