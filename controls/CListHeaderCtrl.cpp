/*
 * Draws one header item from the text and alignment the control holds for it, inside a saved
 * device context whose clipping and colours are restored at the end.
 */
#include "controls/CListHeaderCtrl.h"

#include "platform/mfc/CDC.h"

void CListHeaderCtrl::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    CDC* pDC = CDC::FromHandle(lpDrawItemStruct->hDC);
    const int saved = pDC->SaveDC();
    CRect rect(lpDrawItemStruct->rcItem);
    pDC->IntersectClipRect(&rect);
    pDC->FillSolidRect(&rect, ::GetSysColor(COLOR_BTNFACE));
    const int blank = pDC->GetTextExtent(" ", 1).cx;

    char text[256] = "";
    HDITEMA item = {};
    item.mask = HDI_TEXT | HDI_FORMAT;
    item.pszText = text;
    item.cchTextMax = sizeof text;
    GetItem(static_cast<int>(lpDrawItemStruct->itemID), &item);
    UINT format = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_NOCLIP | DT_END_ELLIPSIS;
    if (item.fmt & HDF_CENTER) format |= DT_CENTER;
    else if (item.fmt & HDF_RIGHT) format |= DT_RIGHT;
    else format |= DT_LEFT;

    if (lpDrawItemStruct->itemState & ODS_SELECTED) {  // pressed: the text moves with the edge
        rect.top += 2;
        rect.left += 1;
        rect.right += 1;
    }
    // Leaves two blanks' width free on each side: a blank of 4 pixels takes 16 from the width, and
    // an item too narrow for that gets no text.
    rect.DeflateRect(2 * blank, 0);
    if (rect.Width() > 0) pDC->DrawText(text, -1, &rect, format);
    pDC->RestoreDC(saved);
}
