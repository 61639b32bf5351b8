/*
 * Wraps a Windows device context so that drawing code can pass rectangles, strings and GDI objects
 * instead of raw handles. The inline methods hand m_hDC to GDI and mostly return its result
 * unchanged, so a failure shows only in that value. A DC created here goes through the handle map
 * and is deleted by the destructor; the three derived classes set m_hDC themselves and clear it
 * before the base destructor runs. Selected objects are not owned by the DC: callers put the
 * previous one back before they destroy their own.
 */
#pragma once
// Device contexts. CDC owns a DC it created (CreateCompatibleDC); CPaintDC, CClientDC and
// CWindowDC hold the DC of a window for one scope.
#include <windows.h>

#include "platform/mfc/CGdiObject.h"
#include "platform/mfc/CHandleMap.h"
#include "platform/mfc/CRect.h"
#include "platform/mfc/CString.h"

class CWnd;

class CDC : public CObject {
public:
    CDC() = default;
    ~CDC() override;
    // A copy would hold the same handle, and both destructors would delete it.
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    // Null while no DC is held. Attach and Detach work on it through the handle map, whereas the
    // scoped classes assign it directly.
    HDC m_hDC = nullptr;
    HDC GetSafeHdc() const { return m_hDC; }
    operator HDC() const { return m_hDC; }

    using HandleMap = CHandleMap<CDC, HDC, &CDC::m_hDC>;
    static CDC* FromHandle(HDC hDC) { return HandleMap::FromHandle(hDC); }
    static void DeleteTempMap() { HandleMap::DeleteTemp(); }
    static void FreeTempMap() { HandleMap::FreeTemp(); }

    BOOL Attach(HDC hDC);
    HDC Detach();
    // Makes a memory DC that matches pDC, or the screen when pDC is null. It starts with a 1 by 1
    // monochrome bitmap, so a larger bitmap has to be selected before drawing into it is of use.
    BOOL CreateCompatibleDC(CDC* pDC) { return Attach(::CreateCompatibleDC(pDC ? pDC->m_hDC : nullptr)); }
    BOOL DeleteDC();
    int SaveDC() const { return ::SaveDC(m_hDC); }
    // A positive nSavedDC is a value from SaveDC; a negative one counts back from the current
    // state, so -1 undoes the latest save.
    BOOL RestoreDC(int nSavedDC) const { return ::RestoreDC(m_hDC, nSavedDC); }
    // This can only shrink the clip region; to widen it again, restore a saved state or select
    // another region.
    int IntersectClipRect(LPCRECT r) const { return ::IntersectClipRect(m_hDC, r->left, r->top, r->right, r->bottom); }
    BOOL PtVisible(int x, int y) const { return ::PtVisible(m_hDC, x, y); }
    BOOL PtVisible(POINT pt) const { return PtVisible(pt.x, pt.y); }
    BOOL RectVisible(LPCRECT r) const { return ::RectVisible(m_hDC, r); }
    int GetDeviceCaps(int nIndex) const { return ::GetDeviceCaps(m_hDC, nIndex); }
    int Escape(int nEscape, int nCount, LPCSTR lpszInData, LPVOID lpOutData) const
    { return ::Escape(m_hDC, nEscape, nCount, lpszInData, lpOutData); }

    // Selection: the previous object, as a temporary object of its type.
    CPen* SelectObject(CPen* pPen) { return CPen::FromHandle(static_cast<HPEN>(Select(pPen))); }
    // GDI hands back the previous object of the same kind as the one selected, which is why each
    // overload can cast the handle to its own type.
    CBrush* SelectObject(CBrush* pBrush) { return CBrush::FromHandle(static_cast<HBRUSH>(Select(pBrush))); }
    CFont* SelectObject(CFont* pFont) { return CFont::FromHandle(static_cast<HFONT>(Select(pFont))); }
    CBitmap* SelectObject(CBitmap* pBitmap) { return CBitmap::FromHandle(static_cast<HBITMAP>(Select(pBitmap))); }
    CGdiObject* SelectObject(CGdiObject* pObject) { return CGdiObject::FromHandle(Select(pObject)); }
    // Works on raw handles and makes no wrapper for the previous object.
    HGDIOBJ SelectObject(HGDIOBJ hObject) { return ::SelectObject(m_hDC, hObject); }
    // A null region removes the clip region. GDI works on a copy, so pRgn may be destroyed
    // afterwards.
    int SelectClipRgn(CRgn* pRgn) { return ::SelectClipRgn(m_hDC, pRgn ? static_cast<HRGN>(*pRgn) : nullptr); }
    // Stock objects need no deletion, so selecting one is a way to free a pen, brush or font from
    // the DC before destroying it.
    CGdiObject* SelectStockObject(int nIndex) { return CGdiObject::FromHandle(::SelectObject(m_hDC, ::GetStockObject(nIndex))); }

    // Colours and modes.
    COLORREF SetTextColor(COLORREF crColor) const { return ::SetTextColor(m_hDC, crColor); }
    COLORREF GetTextColor() const { return ::GetTextColor(m_hDC); }
    COLORREF SetBkColor(COLORREF crColor) const { return ::SetBkColor(m_hDC, crColor); }
    COLORREF GetBkColor() const { return ::GetBkColor(m_hDC); }
    int SetBkMode(int nBkMode) const { return ::SetBkMode(m_hDC, nBkMode); }
    int SetStretchBltMode(int nMode) const { return ::SetStretchBltMode(m_hDC, nMode); }
    COLORREF GetPixel(int x, int y) const { return ::GetPixel(m_hDC, x, y); }
    COLORREF SetPixel(int x, int y, COLORREF crColor) const { return ::SetPixel(m_hDC, x, y, crColor); }

    // Drawing.
    CPoint MoveTo(int x, int y) const;
    // The end point itself is not drawn but becomes the current position, so chained calls
    // continue from there.
    BOOL LineTo(int x, int y) const { return ::LineTo(m_hDC, x, y); }
    BOOL Rectangle(int x1, int y1, int x2, int y2) const { return ::Rectangle(m_hDC, x1, y1, x2, y2); }
    BOOL Rectangle(LPCRECT r) const { return Rectangle(r->left, r->top, r->right, r->bottom); }
    BOOL Ellipse(int x1, int y1, int x2, int y2) const { return ::Ellipse(m_hDC, x1, y1, x2, y2); }
    BOOL RoundRect(int x1, int y1, int x2, int y2, int x3, int y3) const { return ::RoundRect(m_hDC, x1, y1, x2, y2, x3, y3); }
    BOOL Polygon(const POINT* lpPoints, int nCount) const { return ::Polygon(m_hDC, lpPoints, nCount); }
    // Uses pBrush rather than the selected brush and dereferences it, so it must not be null. The
    // right and bottom edges are left unpainted.
    void FillRect(LPCRECT r, CBrush* pBrush) const { ::FillRect(m_hDC, r, *pBrush); }
    void FillSolidRect(LPCRECT r, COLORREF crColor) const;
    void FillSolidRect(int x, int y, int cx, int cy, COLORREF crColor) const;
    void FrameRect(LPCRECT r, CBrush* pBrush) const { ::FrameRect(m_hDC, r, *pBrush); }
    void Draw3dRect(LPCRECT r, COLORREF clrTopLeft, COLORREF clrBottomRight) const;
    BOOL DrawEdge(LPRECT r, UINT nEdge, UINT nFlags) const { return ::DrawEdge(m_hDC, r, nEdge, nFlags); }
    // Drawn with XOR: a second call with the same rectangle erases it.
    BOOL DrawFocusRect(LPCRECT r) const { return ::DrawFocusRect(m_hDC, r); }
    BOOL DrawIcon(int x, int y, HICON hIcon) const { return ::DrawIcon(m_hDC, x, y, hIcon); }
    BOOL PatBlt(int x, int y, int nWidth, int nHeight, DWORD dwRop) const { return ::PatBlt(m_hDC, x, y, nWidth, nHeight, dwRop); }
    // A null pSrcDC suits raster operations that read no source, such as WHITENESS.
    BOOL BitBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, DWORD dwRop) const
    { return ::BitBlt(m_hDC, x, y, nWidth, nHeight, pSrcDC ? pSrcDC->m_hDC : nullptr, xSrc, ySrc, dwRop); }
    // Unlike in BitBlt, pSrcDC is dereferenced and must not be null.
    BOOL StretchBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, int nSrcWidth,
                    int nSrcHeight, DWORD dwRop) const
    { return ::StretchBlt(m_hDC, x, y, nWidth, nHeight, pSrcDC->m_hDC, xSrc, ySrc, nSrcWidth, nSrcHeight, dwRop); }

    // Text.
    BOOL TextOut(int x, int y, LPCSTR lpszString, int nCount) const { return ::TextOutA(m_hDC, x, y, lpszString, nCount); }
    BOOL TextOut(int x, int y, const CString& str) const { return TextOut(x, y, str, str.GetLength()); }
    // An nCount of -1 means that the text ends at its null character. With DT_CALCRECT nothing is
    // drawn and r is changed to fit the text.
    int DrawText(LPCSTR lpszString, int nCount, LPRECT r, UINT nFormat) const
    { return ::DrawTextA(m_hDC, lpszString, nCount, r, nFormat); }
    int DrawText(const CString& str, LPRECT r, UINT nFormat) const { return DrawText(str, str.GetLength(), r, nFormat); }
    BOOL ExtTextOut(int x, int y, UINT nOptions, LPCRECT r, LPCSTR lpszString, UINT nCount, const INT* lpDxWidths) const
    { return ::ExtTextOutA(m_hDC, x, y, nOptions, r, lpszString, nCount, lpDxWidths); }
    // Tab stops are counted from nTabOrigin, so a line drawn in several pieces keeps its columns
    // if each call passes the same origin.
    CSize TabbedTextOut(int x, int y, LPCSTR lpszString, int nCount, int nTabPositions, const INT* lpnTabStopPositions,
                        int nTabOrigin) const;
    // Greyed text through the output callback (null: the text drawn as with TextOut).
    BOOL GrayString(CBrush* pBrush, GRAYSTRINGPROC lpfnOutput, LPARAM lpData, int nCount, int x, int y, int nWidth,
                    int nHeight) const
    { return ::GrayStringA(m_hDC, pBrush ? static_cast<HBRUSH>(*pBrush) : nullptr, lpfnOutput, lpData, nCount, x, y, nWidth, nHeight); }
    // Measures with the font selected at the time, so the font has to be selected first.
    CSize GetTextExtent(LPCSTR lpszString, int nCount) const;
    CSize GetTextExtent(const CString& str) const { return GetTextExtent(str, str.GetLength()); }
    BOOL GetTextMetrics(LPTEXTMETRICA lpMetrics) const { return ::GetTextMetricsA(m_hDC, lpMetrics); }

protected:
    // For a null object nothing is selected and null comes back; the DC keeps what it had.
    HGDIOBJ Select(CGdiObject* pObject) { return pObject ? ::SelectObject(m_hDC, pObject->m_hObject) : nullptr; }
};

// The DC of WM_PAINT: BeginPaint for the scope, EndPaint at its end.
class CPaintDC : public CDC {
public:
    // For use while handling WM_PAINT, with a non-null pWnd: BeginPaint validates the update
    // region, without which Windows would keep sending the message.
    explicit CPaintDC(CWnd* pWnd);
    ~CPaintDC() override;
    // Filled by BeginPaint and needed again by EndPaint; rcPaint is the area to redraw.
    PAINTSTRUCT m_ps = {};

protected:
    // The handle is kept rather than the CWnd, so the destructor does not need that object to
    // exist still.
    HWND m_hWnd;
};

// The client-area DC of a window for the scope.
class CClientDC : public CDC {
public:
    // A null pWnd gives the DC of the whole screen.
    explicit CClientDC(CWnd* pWnd);
    ~CClientDC() override;

protected:
    HWND m_hWnd;
};

// The DC of the whole window (frame included) for the scope.
class CWindowDC : public CDC {
public:
    // The origin is the window's top left corner, not that of the client area. A null pWnd gives
    // the screen.
    explicit CWindowDC(CWnd* pWnd);
    ~CWindowDC() override;

protected:
    HWND m_hWnd;
};
