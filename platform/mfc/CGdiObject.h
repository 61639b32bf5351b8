/*
 * Wraps GDI handles in typed classes that share one base and one handle map. The creating methods
 * pass a new handle to Attach, the base keeps it in m_hObject, and the destructor or DeleteObject
 * ends it. FromHandle goes the other way, from a handle to its permanent object or to a temporary
 * one of the calling thread.
 */
#pragma once
// GDI objects. An object deletes the GDI object it holds when it goes, unless detached.
#include <windows.h>

#include "platform/mfc/CHandleMap.h"
#include "platform/mfc/CObject.h"

class CGdiObject : public CObject {
public:
    CGdiObject() = default;
    // A temporary object arrives here with its handle already set to null by the map, so
    // DeleteObject finds nothing to delete and the real owner keeps its handle.
    ~CGdiObject() override { DeleteObject(); }
    // Two objects holding one handle would delete it twice, so copying is ruled out.
    CGdiObject(const CGdiObject&) = delete;
    CGdiObject& operator=(const CGdiObject&) = delete;

    HGDIOBJ m_hObject = nullptr;
    HGDIOBJ GetSafeHandle() const { return m_hObject; }
    operator HGDIOBJ() const { return m_hObject; }

    using HandleMap = CHandleMap<CGdiObject, HGDIOBJ, &CGdiObject::m_hObject>;
    // The result may be a temporary object, so keep the handle rather than the pointer beyond the
    // current message.
    static CGdiObject* FromHandle(HGDIOBJ h) { return HandleMap::FromHandle(h); }
    static void DeleteTempMap() { HandleMap::DeleteTemp(); }
    static void FreeTempMap() { HandleMap::FreeTemp(); }

    BOOL Attach(HGDIOBJ hObject);
    HGDIOBJ Detach();
    BOOL DeleteObject();
    int GetObject(int nCount, LPVOID lpObject) const { return ::GetObjectA(m_hObject, nCount, lpObject); }
    UINT GetObjectType() const { return ::GetObjectType(m_hObject); }
};

// The typed objects share the one handle map; a temporary of another type is only looked at
// through its handle, so handing it out as the asked type is safe.
template <class T, class H>
class CGdiObjectOf : public CGdiObject {
public:
    operator H() const { return static_cast<H>(m_hObject); }
    static T* FromHandle(H h) { return static_cast<T*>(CGdiObject::FromHandle(h)); }
};

class CPen : public CGdiObjectOf<CPen, HPEN> {
public:
    CPen() = default;
    // A constructor can't report failure: m_hObject stays null when the pen could not be made.
    CPen(int nPenStyle, int nWidth, COLORREF crColor) { CreatePen(nPenStyle, nWidth, crColor); }
    BOOL CreatePen(int nPenStyle, int nWidth, COLORREF crColor) { return Attach(::CreatePen(nPenStyle, nWidth, crColor)); }
};

class CBrush : public CGdiObjectOf<CBrush, HBRUSH> {
public:
    CBrush() = default;
    explicit CBrush(COLORREF crColor) { CreateSolidBrush(crColor); }
    BOOL CreateSolidBrush(COLORREF crColor) { return Attach(::CreateSolidBrush(crColor)); }
    BOOL CreatePatternBrush(class CBitmap* pBitmap);
    // A stock object is deleted like the others when the brush goes; GDI documents that call as
    // harmless for stock objects.
    BOOL CreateStockObject(int nIndex) { return Attach(::GetStockObject(nIndex)); }
};

class CFont : public CGdiObjectOf<CFont, HFONT> {
public:
    BOOL CreateFontIndirect(const LOGFONTA* lpLogFont) { return Attach(::CreateFontIndirectA(lpLogFont)); }
    BOOL CreateFont(int nHeight, int nWidth, int nEscapement, int nOrientation, int nWeight, BYTE bItalic,
                    BYTE bUnderline, BYTE cStrikeOut, BYTE nCharSet, BYTE nOutPrecision, BYTE nClipPrecision,
                    BYTE nQuality, BYTE nPitchAndFamily, LPCSTR lpszFacename);
    int GetLogFont(LOGFONTA* pLogFont) const { return GetObject(sizeof(LOGFONTA), pLogFont); }
};

class CBitmap : public CGdiObjectOf<CBitmap, HBITMAP> {
public:
    BOOL LoadBitmap(UINT nIDResource);
    BOOL LoadBitmap(LPCSTR lpszResourceName);
    BOOL CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitcount, const void* lpBits)
    { return Attach(::CreateBitmap(nWidth, nHeight, nPlanes, nBitcount, lpBits)); }
    BOOL CreateCompatibleBitmap(class CDC* pDC, int nWidth, int nHeight);
    int GetBitmap(BITMAP* pBitMap) const { return GetObject(sizeof(BITMAP), pBitMap); }
};

class CRgn : public CGdiObjectOf<CRgn, HRGN> {
public:
    BOOL CreateRectRgn(int x1, int y1, int x2, int y2) { return Attach(::CreateRectRgn(x1, y1, x2, y2)); }
    BOOL CreateRectRgnIndirect(LPCRECT r) { return Attach(::CreateRectRgnIndirect(r)); }
};
