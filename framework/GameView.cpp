/*
 * Registers the view for run-time creation and keeps window creation standard.
 */
#include "framework/GameView.h"

IMPLEMENT_DYNCREATE(CGameView, CView)

BEGIN_MESSAGE_MAP(CGameView, CView)
END_MESSAGE_MAP()

BOOL CGameView::PreCreateWindow(CREATESTRUCTA& cs)
{
    return CView::PreCreateWindow(cs);
}
