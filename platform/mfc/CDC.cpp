/*
 * Holds the DC work that takes more than one plain GDI call, and the release of the handles. A
 * plain CDC detaches its handle from the map and deletes it, while the scoped classes fetch a
 * window's DC in the constructor and give it back in the destructor.
 */
#include "platform/mfc/CDC.h"

#include "platform/mfc/CWnd.h"

CDC::~CDC()
{
    DeleteDC();
}

BOOL CDC::Attach(HDC hDC)
{
    return HandleMap::Attach(this, hDC);
}

HDC CDC::Detach()
{
    return HandleMap::Detach(this);
}

BOOL CDC::DeleteDC()
{
    // Detaching first keeps the map from pairing this object with a handle value that Windows may
    // reuse.
    HDC hDC = Detach();
    return hDC ? ::DeleteDC(hDC) : FALSE;
}

CPoint CDC::MoveTo(int x, int y) const
{
    POINT old = {0, 0};
    ::MoveToEx(m_hDC, x, y, &old);
    return CPoint(old);
}

void CDC::FillSolidRect(LPCRECT r, COLORREF crColor) const
{
    // The background colour and an opaque empty text fill the rectangle without a brush.
    const COLORREF old = ::SetBkColor(m_hDC, crColor);
    ::ExtTextOutA(m_hDC, 0, 0, ETO_OPAQUE, r, nullptr, 0, nullptr);
    ::SetBkColor(m_hDC, old);
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF crColor) const
{
    const RECT r = {x, y, x + cx, y + cy};
    FillSolidRect(&r, crColor);
}

void CDC::Draw3dRect(LPCRECT r, COLORREF clrTopLeft, COLORREF clrBottomRight) const
{
    const int cx = r->right - r->left, cy = r->bottom - r->top;
    // The right and bottom edges own the shared corners: for (0, 0, 10, 5) the top edge is 9 wide
    // and the left one 4 high, but the right one (x = 9) is 5 high and the bottom one (y = 4) 10
    // wide.
    FillSolidRect(r->left, r->top, cx - 1, 1, clrTopLeft);
    FillSolidRect(r->left, r->top, 1, cy - 1, clrTopLeft);
    FillSolidRect(r->left + cx - 1, r->top, 1, cy, clrBottomRight);
    FillSolidRect(r->left, r->top + cy - 1, cx, 1, clrBottomRight);
}

CSize CDC::GetTextExtent(LPCSTR lpszString, int nCount) const
{
    SIZE size = {0, 0};
    ::GetTextExtentPoint32A(m_hDC, lpszString, nCount, &size);
    return CSize(size);
}

CSize CDC::TabbedTextOut(int x, int y, LPCSTR lpszString, int nCount, int nTabPositions, const INT* lpnTabStopPositions,
                          int nTabOrigin) const
{
    // The extent drawn: width in the low word, height in the high one.
    const LONG extent = ::TabbedTextOutA(m_hDC, x, y, lpszString, nCount, nTabPositions, lpnTabStopPositions, nTabOrigin);
    // An extent of 0x00100040 is 64 wide and 16 high.
    return CSize(LOWORD(extent), HIWORD(extent));
}

// The scoped DCs are not in the handle map: they are theirs only for the scope.
CPaintDC::CPaintDC(CWnd* pWnd) : m_hWnd(pWnd->m_hWnd)
{
    m_hDC = ::BeginPaint(m_hWnd, &m_ps);
}

CPaintDC::~CPaintDC()
{
    ::EndPaint(m_hWnd, &m_ps);
    // ~CDC runs next and deletes the handle it finds; a DC from BeginPaint must not be deleted.
    m_hDC = nullptr;
}

CClientDC::CClientDC(CWnd* pWnd) : m_hWnd(pWnd ? pWnd->m_hWnd : nullptr)
{
    m_hDC = ::GetDC(m_hWnd);
}

CClientDC::~CClientDC()
{
    ::ReleaseDC(m_hWnd, m_hDC);
    m_hDC = nullptr;
}

CWindowDC::CWindowDC(CWnd* pWnd) : m_hWnd(pWnd ? pWnd->m_hWnd : nullptr)
{
    m_hDC = ::GetWindowDC(m_hWnd);
}

CWindowDC::~CWindowDC()
{
    ::ReleaseDC(m_hWnd, m_hDC);
    m_hDC = nullptr;
}
