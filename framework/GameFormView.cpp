#include "framework/GameFormView.h"

#include "framework/GameApp.h"
#include "framework/SkinLibrary.h"

IMPLEMENT_DYNAMIC(CGameFormView, CFormView)

BEGIN_MESSAGE_MAP(CGameFormView, CFormView)
    ON_WM_WINDOWPOSCHANGING()
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
END_MESSAGE_MAP()

void CGameFormView::ShowPane(int show)
{
    if (!show) CSkinLibrary::Get().WindowHiding(m_hWnd);
    ShowWindow(show);
}

void CGameFormView::RedrawPane()
{
    Invalidate(TRUE);
    UpdateWindow();
}

CGameApp* CGameFormView::GetGameApp()
{
    return CGameApp::GetCurrent();
}

BOOL CGameFormView::OnSize(UINT type, int cx, int cy)
{
    const BOOL changed = cx != 0 && cy != 0 && (cx != m_width || cy != m_height);
    if (changed) {
        m_width = cx;
        m_height = cy;
    }
    // The scroll bars' update may size the window again (a bar that goes); that newer size
    // is stored by the nested call and must not be overwritten here.
    CFormView::OnSize(type, cx, cy);
    return changed;
}

void CGameFormView::OnWindowPosChanging(WINDOWPOS* pos)
{
    CFormView::OnWindowPosChanging(pos);
    // The pane's own border lies outside the splitter cell.
    pos->x -= 1;
    pos->y -= 1;
    pos->cx += 2;
    pos->cy += 2;
}
