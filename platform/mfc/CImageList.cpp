/*
 * Binds image-list handles to their wrapper objects through the handle map and forwards adding and
 * drawing to the common controls.
 */
#include "platform/mfc/CImageList.h"

#include "platform/mfc/CDC.h"
#include "platform/mfc/CGdiObject.h"

BOOL CImageList::Create(int cx, int cy, UINT nFlags, int nInitial, int nGrow)
{
    return Attach(ImageList_Create(cx, cy, nFlags, nInitial, nGrow));
}

BOOL CImageList::Attach(HIMAGELIST hImageList)
{
    return HandleMap::Attach(this, hImageList);
}

HIMAGELIST CImageList::Detach()
{
    return HandleMap::Detach(this);
}

BOOL CImageList::DeleteImageList()
{
    // The handle leaves the map before it is destroyed, so the map never names a dead list; with
    // nothing attached the result is FALSE.
    HIMAGELIST h = Detach();
    return h ? ImageList_Destroy(h) : FALSE;
}

int CImageList::Add(CBitmap* pbmImage, CBitmap* pbmMask)
{
    // The image is required, the mask optional.
    return ImageList_Add(m_hImageList, *pbmImage, pbmMask ? static_cast<HBITMAP>(*pbmMask) : nullptr);
}

int CImageList::Add(CBitmap* pbmImage, COLORREF crMask)
{
    return ImageList_AddMasked(m_hImageList, *pbmImage, crMask);
}

BOOL CImageList::Draw(CDC* pDC, int nImage, POINT pt, UINT nStyle) const
{
    return ImageList_Draw(m_hImageList, nImage, pDC->m_hDC, pt.x, pt.y, nStyle);
}
