/*
 * Paints the whole client area white and returns TRUE, which tells Windows that the background
 * needs no further erasing.
 */
#include "game/ChatView2.h"

#include "res/ZelkRes.h"

IMPLEMENT_DYNCREATE(CChatView2, CGameFormView)

BEGIN_MESSAGE_MAP(CChatView2, CGameFormView)
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CChatView2::CChatView2() : CGameFormView(IDD_CHAT_VIEW2) {}

BOOL CChatView2::OnEraseBkgnd(CDC* pDC)
{
    CRect client;
    GetClientRect(&client);
    pDC->FillSolidRect(&client, RGB(255, 255, 255));
    return TRUE;
}
