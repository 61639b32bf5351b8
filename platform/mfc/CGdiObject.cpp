/*
 * Each creating method calls the GDI function of its kind and hands the result to Attach, which
 * enters it in the shared handle map. Attach refuses a null handle, so a failed creation comes
 * back as FALSE.
 */
#include "platform/mfc/CGdiObject.h"

#include "platform/mfc/CDC.h"
#include "platform/mfc/CWinApp.h"

BOOL CGdiObject::Attach(HGDIOBJ hObject)
{
    return HandleMap::Attach(this, hObject);
}

HGDIOBJ CGdiObject::Detach()
{
    return HandleMap::Detach(this);
}

BOOL CGdiObject::DeleteObject()
{
    // Detaching first takes the handle out of the map. GDI may give the value of a deleted handle
    // to a new object, and an entry left behind would still lead to this one.
    HGDIOBJ hObject = Detach();
    return hObject ? ::DeleteObject(hObject) : FALSE;
}

BOOL CBrush::CreatePatternBrush(CBitmap* pBitmap)
{
    return Attach(::CreatePatternBrush(*pBitmap));
}

BOOL CFont::CreateFont(int nHeight, int nWidth, int nEscapement, int nOrientation, int nWeight, BYTE bItalic,
                       BYTE bUnderline, BYTE cStrikeOut, BYTE nCharSet, BYTE nOutPrecision, BYTE nClipPrecision,
                       BYTE nQuality, BYTE nPitchAndFamily, LPCSTR lpszFacename)
{
    return Attach(::CreateFontA(nHeight, nWidth, nEscapement, nOrientation, nWeight, bItalic, bUnderline, cStrikeOut,
                                nCharSet, nOutPrecision, nClipPrecision, nQuality, nPitchAndFamily, lpszFacename));
}

BOOL CBitmap::LoadBitmap(UINT nIDResource)
{
    return LoadBitmap(MAKEINTRESOURCEA(nIDResource));
}

BOOL CBitmap::LoadBitmap(LPCSTR lpszResourceName)
{
    return Attach(::LoadBitmapA(AfxGetResourceHandle(), lpszResourceName));
}

BOOL CBitmap::CreateCompatibleBitmap(CDC* pDC, int nWidth, int nHeight)
{
    return Attach(::CreateCompatibleBitmap(pDC->m_hDC, nWidth, nHeight));
}
