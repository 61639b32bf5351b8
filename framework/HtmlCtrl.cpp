/*
 * Puts an HTML view where a static control stood, under the same id and rectangle.
 */
#include "framework/HtmlCtrl.h"

#include "platform/mfc/CStatic.h"

BEGIN_MESSAGE_MAP(CHtmlCtrl, CFixHtmlView)
    ON_WM_DESTROY()
    ON_WM_MOUSEACTIVATE()
END_MESSAGE_MAP()

BOOL CHtmlCtrl::CreateOverStatic(UINT nID, CWnd* pParent)
{
    if (!pParent) return FALSE;
    CStatic placeholder;
    if (!placeholder.SubclassDlgItem(nID, pParent)) return FALSE;
    CRect rect;
    placeholder.GetWindowRect(&rect);
    // GetWindowRect gives screen coordinates, but a child is created in its parent's client
    // coordinates.
    pParent->ScreenToClient(&rect);
    placeholder.DestroyWindow();
    return Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, rect, pParent, nID, nullptr);
}
