/*
 * Keeps the skin's bitmap handle and tiles it behind the tabs on each background draw.
 */
#include "controls/CSkinTabCtrl.h"

#include "controls/TileBitmap.h"

void CSkinTabCtrl::LoadSkinBackground(ISkinBitmaps& skin)
{
    m_hBackground = skin.GetBitmapRes("OperateBK");
}

void CSkinTabCtrl::DrawBackground(CDC* pDC, const CRect& client)
{
    TileBitmap(pDC->m_hDC, client, m_hBackground, RGB(0, 0, 0));
}
