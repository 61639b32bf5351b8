/*
 * Paints an owner-drawn button and tracks the state that decides its look. The setters change
 * stored icons, colours, offsets and check state, then ask for a repaint. Mouse, focus and enable
 * messages maintain the hover flag. The system's draw request reaches DrawItem, which first turns
 * the item state into the pressed, focused and disabled flags and then calls the background,
 * border, image and caption drawers. Those drawers read the flags rather than the draw request, so
 * the flags must be set before any of them runs.
 */
#include "controls/CPictureButton.h"

#include <algorithm>

// The _EX form of the click entry lets OnClicked's return value decide whether the parent is
// notified as well.
BEGIN_MESSAGE_MAP(CPictureButton, CButton)
    ON_WM_GETDLGCODE()
    ON_MESSAGE(BM_SETSTYLE, OnSetStyle)
    ON_MESSAGE(BM_SETCHECK, OnSetCheck)
    ON_MESSAGE(BM_GETCHECK, OnGetCheck)
    ON_WM_CTLCOLOR_REFLECT()
    ON_WM_SYSCOLORCHANGE()
    ON_WM_ENABLE()
    ON_WM_KILLFOCUS()
    ON_WM_CANCELMODE()
    ON_WM_MOUSELEAVE()
    ON_WM_ACTIVATE()
    ON_WM_MOUSEMOVE()
    ON_CONTROL_REFLECT_EX(BN_CLICKED, OnClicked)
END_MESSAGE_MAP()

namespace {

constexpr DWORD kTypeMask = 0x1F;  // the low five style bits: the button type

}  // namespace

CPictureButton::CPictureButton()
{
    // No window is attached yet, so the colours are filled in without a repaint.
    ResetColors(FALSE);
}

CPictureButton::~CPictureButton()
{
    FreeIcons();
}

void CPictureButton::Redraw(BOOL bRedraw) const
{
    // The window test lets the setters run before the button is attached; they then only store
    // their values.
    if (bRedraw && IsWindow()) Invalidate();
}

// With no arguments, as in the destructor, nothing is spared. The bitmap image is left alone
// because the button does not own it.
void CPictureButton::FreeIcons(HICON hKeep, HICON hKeepToo)
{
    auto release = [&](HICON hIcon) {
        if (hIcon && hIcon != hKeep && hIcon != hKeepToo) ::DestroyIcon(hIcon);
    };
    release(m_active.hIcon);
    // One handle may serve as both icons; the comparison keeps it from being destroyed twice.
    if (m_inactive.hIcon != m_active.hIcon) release(m_inactive.hIcon);
    m_active = m_inactive = Icon();
}

// An icon's size is twice its hot spot.
bool CPictureButton::ReadIconSize(HICON hIcon, Icon& icon)
{
    // For an icon, GetIconInfo reports the centre as the hot spot: a 32 by 32 icon gives (16, 16),
    // hence 32 by 32 here.
    ICONINFO info = {};
    if (!hIcon || !::GetIconInfo(hIcon, &info)) return false;
    // GetIconInfo hands out new copies of the bitmaps, which would leak if they were not deleted
    // on each call.
    if (info.hbmColor) ::DeleteObject(info.hbmColor);
    if (info.hbmMask) ::DeleteObject(info.hbmMask);
    icon = {hIcon, static_cast<int>(info.xHotspot) * 2, static_cast<int>(info.yHotspot) * 2};
    return true;
}

// Takes ownership of both handles, even on failure. A null active icon counts as a failure: the
// icons held are dropped and the answer is 1. An inactive icon therefore never exists without an
// active one, which DrawItem relies on when it tests the active icon alone.
int CPictureButton::SetIcon(HICON hActive, HICON hInactive)
{
    // The grey copy is made before the icons held go: the first may be one of them.
    if (hInactive == GRAY_COPY) hInactive = CreateGrayIcon(hActive);
    // Handles passed in again are spared here, since they are about to be stored once more.
    FreeIcons(hActive, hInactive);
    int result = 0;
    if (!ReadIconSize(hActive, m_active) || (hInactive && !ReadIconSize(hInactive, m_inactive))) {
        // Both are the button's now: neither is kept.
        if (hActive) ::DestroyIcon(hActive);
        if (hInactive && hInactive != hActive) ::DestroyIcon(hInactive);
        m_active = m_inactive = Icon();
        result = 1;
    }
    Redraw(TRUE);
    return result;
}

int CPictureButton::SetIconResources(UINT nActiveID, UINT nInactiveID)
{
    HINSTANCE hInst = AfxGetInstanceHandle();
    // Without LR_SHARED each load gives a separate icon, which the button may destroy later.
    auto load = [hInst](UINT id) {
        return static_cast<HICON>(::LoadImageA(hInst, MAKEINTRESOURCEA(id), IMAGE_ICON, 0, 0, LR_DEFAULTCOLOR));
    };
    HICON hActive = load(nActiveID);
    // An id that cannot be loaded becomes null. For the active icon that makes SetIcon fail; for
    // the inactive one it means no inactive icon.
    HICON hInactive = nInactiveID == GRAY_COPY_ID ? GRAY_COPY : nInactiveID ? load(nInactiveID) : nullptr;
    return SetIcon(hActive, hInactive);
}

int CPictureButton::SetColor(int nIndex, COLORREF crColor, BOOL bRedraw)
{
    if (nIndex < 0 || nIndex >= PBCOLOR_COUNT) return 3;
    m_colors[nIndex] = crColor;
    Redraw(bRedraw);
    return 0;
}

// One amount is used for the three channels, so their differences survive the limit. Shading (200,
// 100, 50) by 100 is cut to 55 and gives (255, 155, 105); by -80 it is cut to -50 and gives (150,
// 50, 0).
int CPictureButton::ShadeColor(int nIndex, short nShade, BOOL bRedraw)
{
    if (nIndex < 0 || nIndex >= PBCOLOR_COUNT) return 3;
    if (nShade < -255 || nShade > 255) return 5;
    const COLORREF c = m_colors[nIndex];
    const int r = GetRValue(c), g = GetGValue(c), b = GetBValue(c);
    int amount = nShade;
    if (amount > 0) amount = std::min(amount, 255 - std::max({r, g, b}));
    else amount = std::max(amount, -std::min({r, g, b}));
    m_colors[nIndex] = RGB(r + amount, g + amount, b + amount);
    Redraw(bRedraw);
    return 0;
}

int CPictureButton::ResetColors(BOOL bRedraw)
{
    for (int i : {PBCOLOR_BK_ACTIVE, PBCOLOR_BK_NORMAL, PBCOLOR_BK_FOCUS}) m_colors[i] = ::GetSysColor(COLOR_BTNFACE);
    for (int i : {PBCOLOR_FG_ACTIVE, PBCOLOR_FG_NORMAL, PBCOLOR_FG_FOCUS}) m_colors[i] = ::GetSysColor(COLOR_BTNTEXT);
    Redraw(bRedraw);
    return 0;
}

int CPictureButton::SetPressOffset(int nStyle, BOOL bRedraw)
{
    if (nStyle == 0) m_ptPressOffset = CPoint(1, 1);
    else if (nStyle == 1) m_ptPressOffset = CPoint(0, 2);
    else return 6;
    Redraw(bRedraw);
    return 0;
}

int CPictureButton::SetCheck(BOOL bChecked, BOOL bRedraw)
{
    // Outside check-box mode the call changes nothing and still answers 0.
    if (!m_bCheckBox) return 0;
    m_bChecked = bChecked ? TRUE : FALSE;
    Redraw(bRedraw);
    return 0;
}

void CPictureButton::CreateToolTip()
{
    // Called again for each translated message, so it returns at once when the tooltip exists or
    // the button has no window yet.
    if (m_toolTip.IsWindow() || !IsWindow()) return;
    if (!m_toolTip.Create(this)) return;
    // The tip stays inactive until SetHintText supplies a text and activates it.
    m_toolTip.Activate(FALSE);
    m_toolTip.SetMaxTipWidth(400);
}

// A null text leaves the present hint as it is. The button needs its window first; without one the
// text is not stored.
int CPictureButton::SetHintText(LPCSTR lpszText, BOOL bActivate)
{
    if (!lpszText) return 0;
    CreateToolTip();
    if (!m_toolTip.IsWindow()) return 0;
    // The tool is registered once, under id 1; later calls only replace its text.
    if (m_toolTip.GetToolCount() == 0) {
        CRect client;
        GetClientRect(&client);
        m_toolTip.AddTool(this, lpszText, &client, 1);
    }
    m_toolTip.UpdateTipText(lpszText, this, 1);
    m_toolTip.Activate(bActivate);
    return 0;
}

HICON CPictureButton::CreateGrayIcon(HICON hIcon)
{
    ICONINFO info = {};
    if (!hIcon || !::GetIconInfo(hIcon, &info)) return nullptr;
    HICON hGray = nullptr;
    BITMAP bm = {};
    // A monochrome icon has no colour bitmap, so the result stays null and SetIcon goes on without
    // an inactive icon.
    if (info.hbmColor && ::GetObjectA(info.hbmColor, sizeof bm, &bm)) {
        HBITMAP hGrayBits = ::CreateBitmap(bm.bmWidth, bm.bmHeight, bm.bmPlanes, bm.bmBitsPixel, nullptr);
        HDC hSource = ::CreateCompatibleDC(nullptr), hTarget = ::CreateCompatibleDC(nullptr);
        HGDIOBJ oldSource = ::SelectObject(hSource, info.hbmColor), oldTarget = ::SelectObject(hTarget, hGrayBits);
        for (int y = 0; y < bm.bmHeight; ++y) {
            for (int x = 0; x < bm.bmWidth; ++x) {
                const COLORREF c = ::GetPixel(hSource, x, y);
                if (c == 0) {
                    ::SetPixel(hTarget, x, y, 0);
                    continue;
                }
                // Weighted by perceived brightness: pure red (255, 0, 0) gives 76.245, cut to 76.
                const BYTE grey = static_cast<BYTE>(0.299 * GetRValue(c) + 0.587 * GetGValue(c) + 0.114 * GetBValue(c));
                ::SetPixel(hTarget, x, y, RGB(grey, grey, grey));
            }
        }
        ::SelectObject(hSource, oldSource);
        ::SelectObject(hTarget, oldTarget);
        ::DeleteDC(hSource);
        ::DeleteDC(hTarget);
        // The original mask is reused, so the grey copy is transparent in the same places.
        // CreateIconIndirect copies both bitmaps, which is why they can be deleted afterwards.
        ICONINFO grey = {TRUE, info.xHotspot, info.yHotspot, info.hbmMask, hGrayBits};
        hGray = ::CreateIconIndirect(&grey);
        ::DeleteObject(hGrayBits);
    }
    if (info.hbmColor) ::DeleteObject(info.hbmColor);
    if (info.hbmMask) ::DeleteObject(info.hbmMask);
    return hGray;
}

void CPictureButton::PreSubclassWindow()
{
    // Read before ModifyStyle overwrites the type bits with BS_OWNERDRAW; the original type cannot
    // be recovered from the window later.
    const DWORD style = GetStyle();
    if (style & 0x2) m_bCheckBox = true;  // the check-box styles
    if ((style & kTypeMask) == BS_DEFPUSHBUTTON) m_bDefault = true;
    ModifyStyle(kTypeMask, BS_OWNERDRAW, SWP_FRAMECHANGED);
    CButton::PreSubclassWindow();
}

BOOL CPictureButton::PreTranslateMessage(MSG* pMsg)
{
    CreateToolTip();
    // The tooltip sees no mouse messages of its own accord; it times its appearance from those
    // relayed here.
    if (m_toolTip.IsWindow()) m_toolTip.RelayEvent(pMsg);
    // Fast clicks count as clicks, not as a double click.
    if (pMsg->message == WM_LBUTTONDBLCLK) pMsg->message = WM_LBUTTONDOWN;
    return CButton::PreTranslateMessage(pMsg);
}

UINT CPictureButton::OnGetDlgCode()
{
    // An owner-drawn button has no default type in its style, so the dialog learns of it from
    // m_bDefault.
    return CButton::OnGetDlgCode() | (m_bDefault ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
}

// Dialogs send this message when the default button changes. The request is remembered in
// m_bDefault, but BS_OWNERDRAW is put back in the type bits; otherwise the system would draw the
// button and DrawItem would not be called.
LRESULT CPictureButton::OnSetStyle(WPARAM wParam, LPARAM lParam)
{
    const DWORD type = static_cast<DWORD>(wParam) & kTypeMask;
    if (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON) m_bDefault = type == BS_DEFPUSHBUTTON;
    return DefWindowProc(BM_SETSTYLE, (wParam & ~kTypeMask) | BS_OWNERDRAW, lParam);
}

LRESULT CPictureButton::OnSetCheck(WPARAM wParam, LPARAM)
{
    // There is no third state here: an indeterminate check is stored as checked.
    if (m_bCheckBox) m_bChecked = (wParam == BST_CHECKED || wParam == BST_INDETERMINATE) ? TRUE : FALSE;
    Invalidate();
    return 0;
}

LRESULT CPictureButton::OnGetCheck(WPARAM, LPARAM)
{
    return m_bChecked;
}

HBRUSH CPictureButton::CtlColor(CDC*, UINT)
{
    // The null brush keeps the system from painting a background; FillStateBackground does that.
    return static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH));
}

void CPictureButton::OnSysColorChange()
{
    CButton::OnSysColorChange();
    // Colours set through SetColor or ShadeColor are replaced by the system ones too.
    ResetColors(TRUE);
}

void CPictureButton::OnEnable(BOOL bEnable)
{
    CButton::OnEnable(bEnable);
    if (!bEnable) {
        // A disabled button cannot keep the focus: it hands it on, but only when it had it (the
        // system may have taken it away already, just before this message).
        const bool hadFocus = m_bFocusTakenByDisable || ::GetFocus() == m_hWnd;
        m_bFocusTakenByDisable = false;
        if (hadFocus) {
            CWnd* pParent = GetParent();
            HWND hNext = pParent ? ::GetNextDlgTabItem(pParent->m_hWnd, m_hWnd, FALSE) : nullptr;
            if (hNext && hNext != m_hWnd) ::SetFocus(hNext);
            else if (pParent) pParent->SetFocus();
        }
        EndHover();
    }
}

void CPictureButton::EndHover()
{
    if (!m_bHovering) return;
    m_bHovering = false;
    Invalidate();
}

void CPictureButton::OnKillFocus(CWnd* pNewWnd)
{
    CButton::OnKillFocus(pNewWnd);
    // Losing the focus to no window while already disabled means that disabling took it. OnEnable
    // arrives afterwards, when GetFocus can no longer show this, and uses the flag up.
    if (!pNewWnd && !IsWindowEnabled()) m_bFocusTakenByDisable = true;
    EndHover();
}

void CPictureButton::OnCancelMode()
{
    CButton::OnCancelMode();
    EndHover();
}

void CPictureButton::OnMouseLeave()
{
    CButton::OnMouseLeave();
    EndHover();
}

void CPictureButton::OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized)
{
    CButton::OnActivate(nState, pWndOther, bMinimized);
    if (nState == WA_INACTIVE) EndHover();
}

void CPictureButton::OnMouseMove(UINT nFlags, CPoint point)
{
    CButton::OnMouseMove(nFlags, point);
    // A drag that began elsewhere does not light the button up as it passes over.
    if ((nFlags & MK_LBUTTON) && !m_bHovering) return;
    POINT screen = point;
    ClientToScreen(&screen);
    // While pressed, the button has the mouse capture and receives moves from outside its area, so
    // the window under the pointer has to be checked.
    if (::WindowFromPoint(screen) != m_hWnd) {
        EndHover();
        return;
    }
    if (m_bHovering) return;
    m_bHovering = true;
    Invalidate();
    // The leave request serves for one WM_MOUSELEAVE only, so it is made anew at each start of a
    // hover.
    TRACKMOUSEEVENT track = {sizeof track, TME_LEAVE, m_hWnd, 0};
    ::TrackMouseEvent(&track);
}

BOOL CPictureButton::OnClicked()
{
    SetFocus();
    if (m_bCheckBox) {
        // Flipped before the parent is notified, so a parent that asks for the check state gets
        // the new one.
        m_bChecked = !m_bChecked;
        Invalidate();
    }
    return FALSE;  // the parent hears the click too
}

void CPictureButton::FillStateBackground(CDC* pDC, const CRect& rect)
{
    // Hover and press take precedence over focus.
    const int index = (m_bHovering || m_bPressed) ? PBCOLOR_BK_ACTIVE : m_bFocused ? PBCOLOR_BK_FOCUS : PBCOLOR_BK_NORMAL;
    pDC->FillSolidRect(&rect, m_colors[index]);
}

void CPictureButton::DrawBorderHook(CDC*, const CRect&) {}

void CPictureButton::DrawIconImage(CDC* pDC, const CRect& rect)
{
    // In check-box mode hovering alone does not switch the icon, since the active icon stands for
    // the checked state.
    const bool active = m_bCheckBox ? m_bPressed : (m_bPressed || m_bHovering);
    const Icon& icon = (!active && m_inactive.hIcon) ? m_inactive : m_active;
    ::DrawState(pDC->m_hDC, nullptr, nullptr, reinterpret_cast<LPARAM>(icon.hIcon), 0, rect.left, rect.top, icon.cx,
                icon.cy, DST_ICON | (m_bDisabled ? DSS_DISABLED : DSS_NORMAL));
}

void CPictureButton::DrawBitmapImage(CDC* pDC, const CRect& rect)
{
    ::DrawState(pDC->m_hDC, nullptr, nullptr, reinterpret_cast<LPARAM>(m_hBitmap), 0, rect.left, rect.top, rect.Width(),
                rect.Height(), DST_BITMAP | (m_bDisabled ? DSS_DISABLED : DSS_NORMAL));
}

void CPictureButton::SetBitmapImage(HBITMAP hBitmap, BOOL bRedraw)
{
    BITMAP info = {};
    const bool readable = hBitmap && ::GetObjectA(hBitmap, sizeof info, &info);
    // An unreadable handle clears the image, and the icons show again. A stored one must outlive
    // its use here, as only the handle is kept.
    m_hBitmap = readable ? hBitmap : nullptr;
    m_bitmapSize = readable ? CSize(info.bmWidth, info.bmHeight) : CSize();
    Redraw(bRedraw);
}

void CPictureButton::DrawCaption(CDC* pDC, CRect rect, const CString& caption)
{
    if (m_bPressed && !m_bCheckBox) rect.OffsetRect(m_ptPressOffset.x, m_ptPressOffset.y);
    CRect measured = rect;
    // DT_CALCRECT only measures. In an area 100 wide, a caption measured at 60 is then moved right
    // by 20 to centre it.
    pDC->DrawText(caption, &measured, DT_WORDBREAK | DT_CENTER | DT_CALCRECT);
    rect.OffsetRect((rect.Width() - measured.Width()) / 2, (rect.Height() - measured.Height()) / 2);
    rect.right = rect.left + measured.Width();
    rect.bottom = rect.top + measured.Height();
    if (m_bDisabled) {
        // The disabled look is embossed: a highlight copy one pixel down and right, then the
        // shadow-coloured text over it.
        rect.OffsetRect(1, 1);
        pDC->SetTextColor(::GetSysColor(COLOR_BTNHIGHLIGHT));
        pDC->DrawText(caption, &rect, DT_WORDBREAK | DT_CENTER);
        rect.OffsetRect(-1, -1);
        pDC->SetTextColor(::GetSysColor(COLOR_BTNSHADOW));
    } else {
        pDC->SetTextColor(m_colors[(m_bHovering || m_bPressed) ? PBCOLOR_FG_ACTIVE : PBCOLOR_FG_NORMAL]);
    }
    pDC->DrawText(caption, &rect, DT_WORDBREAK | DT_CENTER);
}

void CPictureButton::DrawItem(LPDRAWITEMSTRUCT lpDIS)
{
    CDC* pDC = CDC::FromHandle(lpDIS->hDC);
    const bool selected = (lpDIS->itemState & ODS_SELECTED) != 0;
    // A checked box counts as pressed even after the mouse button is released.
    m_bPressed = m_bCheckBox ? (selected || m_bChecked) : selected;
    m_bFocused = (lpDIS->itemState & ODS_FOCUS) != 0;
    m_bDisabled = (lpDIS->itemState & ODS_DISABLED) != 0;

    const CRect item = lpDIS->rcItem;
    pDC->SetBkMode(TRANSPARENT);
    FillStateBackground(pDC, item);
    if (m_bHovering || m_bPressed) DrawBorderHook(pDC, item);

    CString caption;
    GetWindowText(caption);
    // A bitmap image stands in place of the icons while the button holds one.
    const CSize size = m_hBitmap ? m_bitmapSize : CSize(m_active.cx, m_active.cy);
    // With a caption, the image sits at the margin and the text gets the rest: margin 3 and a
    // 32-wide icon put the text area at 35. Without one, the image is centred: in a 100-wide item
    // it starts at 34.
    CRect image = item, text = item;
    if (m_hBitmap || m_active.hIcon) {
        if (!caption.IsEmpty()) {
            image.left = item.left + m_nMargin;
            text.left += m_nMargin + size.cx;
        } else {
            image.left = item.left + (item.Width() - size.cx) / 2;
        }
        image.top = item.top + (item.Height() - size.cy) / 2;
        if (m_bPressed && !m_bCheckBox) image.OffsetRect(m_ptPressOffset.x, m_ptPressOffset.y);
        const int saved = pDC->SaveDC();  // the image is clipped to the item
        ::IntersectClipRect(pDC->m_hDC, item.left, item.top, item.right, item.bottom);
        const CRect place(image.left, image.top, image.left + size.cx, image.top + size.cy);
        if (m_hBitmap) DrawBitmapImage(pDC, place);
        else DrawIconImage(pDC, place);
        pDC->RestoreDC(saved);
    }
    if (!caption.IsEmpty()) {
        CFont* pFont = GetFont();
        // Without a font of its own, the button draws with the one already in the device context.
        CFont* pOld = pFont ? pDC->SelectObject(pFont) : nullptr;
        DrawCaption(pDC, text, caption);
        if (pOld) pDC->SelectObject(pOld);
    }
}
