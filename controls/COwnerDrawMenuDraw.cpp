// The owner-drawn menu's measuring and drawing, in the classic and the flat style.
#include "controls/COffscreenDC.h"
#include "controls/COwnerDrawMenu.h"
#include "controls/MenuTextDC.h"

#include <algorithm>

// Measures and paints one menu item per call from the record that its item data points to.
// DrawItem picks the flat or the classic painter; both take their geometry from Layout, paint the
// background first, then the icon or check mark, and the text last. Grayed icons go through
// RenderImageListIcon into a bitmap that DrawDisabledImageMask embosses. The flat style gets its
// soft shades by lightening system colours: a channel of 100 with factor 0.35 becomes 0.35 x 155 +
// 100 = 154.25, cut to 154.
COLORREF LightenColor(COLORREF crColor, double dFactor)
{
    if (dFactor <= 0.0 || dFactor > 1.0) return crColor;
    auto lighten = [dFactor](int c) { return static_cast<BYTE>(dFactor * (255 - c) + c); };
    return RGB(lighten(GetRValue(crColor)), lighten(GetGValue(crColor)), lighten(GetBValue(crColor)));
}

namespace {

// On older shells this is the menu colour itself, so DrawItem then finds no difference between the
// two.
COLORREF FaceColor()
{
    return ::GetSysColor(COwnerDrawMenu::IsShell4OrLater() ? COLOR_3DFACE : COLOR_MENU);
}

// The geometry every style shares.
struct ItemLayout {
    CRect item;
    int o;           // the icon's offset from the top
    CRect iconCell;  // the icon and its frame
    CRect text;
};

// The icon cell is the icon plus two pixels on each side, centred vertically. For an item from (0,
// 0) to (200, 25) and a 16 x 15 icon, o is (25 - 15 - 4) / 2 = 3, the cell runs from (0, 3) to
// (20, 22) and the text from (25, 1) to (200, 24). The lower bound of 0 keeps the cell of a very
// low item from starting above it.
ItemLayout Layout(const RECT& rcItem, int w, int h)
{
    ItemLayout l;
    l.item = rcItem;
    l.o = std::max(0, (l.item.Height() - h - 4) / 2);
    l.iconCell = CRect(l.item.left, l.item.top + l.o, l.item.left + w + 4, l.item.top + l.o + h + 4);
    l.text = CRect(l.item.left + w + 9, l.item.top + 1, l.item.right, l.item.bottom - 1);
    return l;
}

// The label left-aligned with its mnemonic, the accelerator right-aligned, on one line.
void DrawItemText(CDC* pDC, const std::wstring& text, CRect rect, int iconWidth, COLORREF crColor)
{
    pDC->SetTextColor(crColor);
    const size_t first = text.find(L'\t');
    // With an accelerator both parts keep clear of the last icon width.
    if (first != std::wstring::npos) rect.right -= iconWidth;
    const std::wstring label = text.substr(0, first);
    ::DrawTextW(pDC->m_hDC, label.c_str(), static_cast<int>(label.size()), &rect, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
    if (first == std::wstring::npos) return;
    // Taken from the last tab while the label ends at the first, so text between two tabs is not
    // drawn.
    const std::wstring accel = text.substr(text.rfind(L'\t') + 1);
    ::DrawTextW(pDC->m_hDC, accel.c_str(), static_cast<int>(accel.size()), &rect, DT_SINGLELINE | DT_VCENTER | DT_RIGHT);
}

// Whether the item has a checked-state bitmap of its own (a radio item).
bool HasCheckBitmap(HMENU hMenu, UINT id)
{
    MENUITEMINFOA info = {};
    info.cbSize = sizeof info;
    info.fMask = MIIM_CHECKMARKS;
    return ::GetMenuItemInfoA(hMenu, id, FALSE, &info) && info.hbmpChecked;
}

// The default GUI font, in bold for the default item (the caller keeps the bold font).
void SelectItemFont(CDC* pDC, CFont& bold, bool bDefault)
{
    pDC->SelectObject(::GetStockObject(DEFAULT_GUI_FONT));
    if (bDefault) {
        LOGFONTA lf = {};
        ::GetObjectA(::GetStockObject(DEFAULT_GUI_FONT), sizeof lf, &lf);
        // Only the weight changes; face and size stay those of the stock font.
        lf.lfWeight = FW_BOLD;
        bold.CreateFontIndirect(&lf);
        pDC->SelectObject(&bold);
    }
    pDC->SetBkMode(TRANSPARENT);
}

void Frame(CDC* pDC, const CRect& rect, COLORREF crColor)
{
    CBrush brush(crColor);
    pDC->FrameRect(&rect, &brush);
}

}  // namespace

void COwnerDrawMenu::MeasureItem(LPMEASUREITEMSTRUCT lpMIS)
{
    const auto* item = reinterpret_cast<const MenuItemData*>(lpMIS->itemData);
    // A separator asks for no width, so it never widens the menu, and for half the height of a
    // menu line.
    if (!item || (item->nFlags & MF_SEPARATOR)) {
        lpMIS->itemWidth = 0;
        lpMIS->itemHeight = static_cast<UINT>(::GetSystemMetrics(SM_CYMENU) / 2);
        return;
    }
    CMenuTextDC dc(IsShell4OrLater());  // older systems draw menus in the context's own font
    // A text 80 pixels wide with 16-pixel icons gives 80 + 32 + 1 = 113.
    lpMIS->itemWidth = static_cast<UINT>(dc.Extent(item->text) + 2 * m_nIconWidth + 1);
    // The 4 covers the two pixels that Layout puts above and below the icon, so the icon cell fits
    // even where menu lines are low.
    lpMIS->itemHeight = static_cast<UINT>(std::max(::GetSystemMetrics(SM_CYMENU), m_nIconHeight + 4));
}

void COwnerDrawMenu::DrawItem(LPDRAWITEMSTRUCT lpDIS)
{
    if (!lpDIS->itemData) return;  // not an item of this menu's making
    CDC* pDC = CDC::FromHandle(lpDIS->hDC);
    // Palette displays take the classic style whatever the two switches say.
    const bool palette = (pDC->GetDeviceCaps(RASTERCAPS) & RC_PALETTE) != 0;
    const bool distinct = FaceColor() != ::GetSysColor(COLOR_MENU);
    // With the switches at their initial values, the flat style is drawn only where the face and
    // menu colours differ.
    if (!palette && (distinct ? FlatIfMenuColorDiffers : FlatIfMenuColorMatches) == 1) DrawItemFlat(lpDIS);
    else DrawItemClassic(lpDIS);
}

// Seven columns of three pixels each, starting at these rows: the stroke falls to row 4 in the
// third column, then climbs to row 0 in the last. The mark fills 7 x 7 pixels from (x, y).
void COwnerDrawMenu::DrawCheckGlyph(CDC* pDC, int x, int y, COLORREF crColor)
{
    static const int tops[7] = {2, 3, 4, 3, 2, 1, 0};
    for (int i = 0; i < 7; ++i) pDC->FillSolidRect(x + i, y + tops[i], 1, 3, crColor);
}

void COwnerDrawMenu::DrawRadioGlyph(CDC* pDC, int x, int y, COLORREF crColor)
{
    CBrush brush(crColor);
    CPen pen(PS_SOLID, 1, crColor);
    CBrush* pOldBrush = pDC->SelectObject(&brush);
    CPen* pOldPen = pDC->SelectObject(&pen);
    pDC->Ellipse(x, y, x + 6, y + 6);
    // The old objects go back before the brush and pen are destroyed at the end of the scope,
    // since a GDI object must not be deleted while it is selected.
    pDC->SelectObject(pOldBrush);
    pDC->SelectObject(pOldPen);
}

// The caller owns the returned bitmap and must delete it, as DrawIcon does.
HBITMAP COwnerDrawMenu::RenderImageListIcon(CDC* pDC, CImageList* pImageList, int nImage) const
{
    // Made compatible with the target and not with the memory context, which starts out monochrome
    // and would give a monochrome bitmap.
    HBITMAP hBitmap = ::CreateCompatibleBitmap(pDC->m_hDC, m_nIconWidth, m_nIconHeight);
    HDC hDC = ::CreateCompatibleDC(pDC->m_hDC);
    HGDIOBJ old = ::SelectObject(hDC, hBitmap);
    CDC::FromHandle(hDC)->FillSolidRect(0, 0, m_nIconWidth, m_nIconHeight, ::GetSysColor(COLOR_MENU));
    ImageList_DrawEx(*pImageList, nImage, hDC, 0, 0, m_nIconWidth, m_nIconHeight, CLR_NONE, CLR_NONE, ILD_TRANSPARENT);
    ::SelectObject(hDC, old);
    ::DeleteDC(hDC);
    // Already deselected, as it must be: a bitmap can be selected into only one context at a time,
    // and DrawDisabledImageMask selects it next.
    return hBitmap;
}

// The bitmap stays the caller's and must not be selected elsewhere during the call. The highlight
// copy is shifted, so it can reach one pixel past the cx by cy area on the right and at the
// bottom.
void COwnerDrawMenu::DrawDisabledImageMask(CDC* pDC, int x, int y, int cx, int cy, HBITMAP hBitmap, COLORREF crBack)
{
    HDC hImage = ::CreateCompatibleDC(pDC->m_hDC);
    HGDIOBJ oldImage = ::SelectObject(hImage, hBitmap);
    // The mask: 1 for the pixels that are neither face nor highlight.
    HBITMAP hMask = ::CreateBitmap(cx, cy, 1, 1, nullptr);
    HDC hMaskDC = ::CreateCompatibleDC(pDC->m_hDC);
    HGDIOBJ oldMask = ::SelectObject(hMaskDC, hMask);
    const COLORREF face = ::GetSysColor(COLOR_BTNFACE), light = ::GetSysColor(COLOR_BTNHIGHLIGHT);
    for (int j = 0; j < cy; ++j)
        for (int i = 0; i < cx; ++i) {
            // Pixels in the face or highlight colour count as background and are left out of the
            // embossing.
            const COLORREF c = ::GetPixel(hImage, i, j);
            ::SetPixel(hMaskDC, i, j, (c == face || c == light) ? RGB(0, 0, 0) : RGB(255, 255, 255));
        }
    pDC->FillSolidRect(x, y, cx, cy, crBack);
    // Paints one colour wherever the mask is set and leaves the other pixels alone, so the two
    // passes can lie over each other.
    auto paint = [&](int px, int py, COLORREF colour) {
        for (int j = 0; j < cy; ++j)
            for (int i = 0; i < cx; ++i)
                if (::GetPixel(hMaskDC, i, j) != 0) ::SetPixel(pDC->m_hDC, px + i, py + j, colour);
    };
    // The highlight goes first, so the shadow wins where the two overlap. A mask pixel at (4, 4)
    // puts highlight at (5, 5) and shadow at (4, 4).
    paint(x + 1, y + 1, light);
    paint(x, y, ::GetSysColor(COLOR_BTNSHADOW));
    ::SelectObject(hMaskDC, oldMask);
    ::DeleteDC(hMaskDC);
    ::DeleteObject(hMask);
    ::SelectObject(hImage, oldImage);
    ::DeleteDC(hImage);
}

// An item without an image list draws nothing, even if an icon source is set. crBack matters only
// for a grayed icon, whose area is filled with it; a normal icon is drawn transparently over what
// is there.
void COwnerDrawMenu::DrawIcon(CDC* pDC, const MenuItemData& item, int x, int y, bool bGrayed, COLORREF crBack) const
{
    if (!item.pImageList) return;
    if (!bGrayed) {
        ImageList_Draw(*item.pImageList, item.nImageIndex, pDC->m_hDC, x, y, ILD_TRANSPARENT);
        return;
    }
    HBITMAP hIcon = RenderImageListIcon(pDC, item.pImageList.get(), item.nImageIndex);
    DrawDisabledImageMask(pDC, x, y, m_nIconWidth, m_nIconHeight, hIcon, crBack);
    ::DeleteObject(hIcon);
}

void COwnerDrawMenu::DrawItemClassic(LPDRAWITEMSTRUCT lpDIS)
{
    CDC* pDC = CDC::FromHandle(lpDIS->hDC);
    const auto& item = *reinterpret_cast<const MenuItemData*>(lpDIS->itemData);
    const int w = m_nIconWidth, h = m_nIconHeight;
    const ItemLayout l = Layout(lpDIS->rcItem, w, h);
    const COLORREF b = FaceColor();
    const bool shell4 = IsShell4OrLater();
    if (item.nFlags & MF_SEPARATOR) {
        pDC->FillSolidRect(&l.item, b);
        CRect line = l.item;
        // DrawEdge with BF_TOP draws along the top of its rectangle, so the top is moved to the
        // middle of the item.
        line.top += l.item.Height() / 2;
        pDC->DrawEdge(&line, EDGE_ETCHED, BF_TOP);
        return;
    }
    const bool selected = (lpDIS->itemState & ODS_SELECTED) != 0;
    const bool grayed = (lpDIS->itemState & (ODS_GRAYED | ODS_DISABLED)) != 0;
    const bool checked = (lpDIS->itemState & ODS_CHECKED) != 0;
    const bool hasIcon = item.nIconSource != -1;
    COLORREF text = ::GetSysColor(COLOR_MENUTEXT);
    pDC->FillSolidRect(&l.item, b);
    if (selected) {
        CRect bar = l.item;
        // The bar leaves the icon cell free: with 16-pixel icons the cell ends at 20 and the bar
        // starts at 21. Without icon or check mark it covers the whole item.
        if (hasIcon || checked) bar.left += w + 5;
        pDC->FillSolidRect(&bar, ::GetSysColor(COLOR_HIGHLIGHT));
        text = ::GetSysColor(COLOR_HIGHLIGHTTEXT);
    }
    // One pixel inside the icon cell, so the fill leaves room for the frame; the icon itself
    // starts one pixel further in.
    const CRect iconBack(l.item.left + 1, l.item.top + l.o + 1, l.item.left + w + 3, l.item.top + l.o + h + 3);
    const int iconX = l.item.left + 2, iconY = l.item.top + l.o + 2;
    if (hasIcon) {
        if (grayed) {
            DrawIcon(pDC, item, iconX, iconY, true, b);
        } else {
            if (!selected && checked) pDC->FillSolidRect(&iconBack, ::GetSysColor(COLOR_3DLIGHT));
            else pDC->FillSolidRect(&iconBack, b);
            if (shell4 && (selected || checked)) {
                // A checked icon looks pressed in even while selected; one that is only selected
                // looks raised.
                const bool sunken = checked;
                pDC->Draw3dRect(&l.iconCell, ::GetSysColor(sunken ? COLOR_BTNSHADOW : COLOR_BTNHIGHLIGHT),
                                ::GetSysColor(sunken ? COLOR_BTNHIGHLIGHT : COLOR_BTNSHADOW));
            }
            DrawIcon(pDC, item, iconX, iconY, false, b);
        }
    } else if (checked) {
        // An item without an icon shows its check mark or radio dot in the icon's place.
        CRect cell(l.item.left + 1, l.item.top + l.o + 2, l.item.left + w + 1, l.item.top + l.o + h + 2);
        pDC->FillSolidRect(&cell, ::GetSysColor((selected || !shell4) ? COLOR_MENU : COLOR_3DLIGHT));
        if (shell4) pDC->DrawEdge(&cell, BDR_SUNKENOUTER, BF_RECT);
        // For a menu item, hwndItem holds the menu's handle and not a window.
        if (HasCheckBitmap(reinterpret_cast<HMENU>(lpDIS->hwndItem), lpDIS->itemID))
            DrawRadioGlyph(pDC, cell.left + 5, cell.top + 4, ::GetSysColor(COLOR_MENUTEXT));
        else
            DrawCheckGlyph(pDC, cell.left + 4, cell.top + 4, ::GetSysColor(COLOR_MENUTEXT));
    }
    CFont bold;
    const int saved = pDC->SaveDC();
    SelectItemFont(pDC, bold, m_nDefaultItem != 0 && item.nCommand == m_nDefaultItem);
    // Grayed text is embossed: a highlight copy one pixel right and down, then the gray text over
    // it. On the selection bar it is drawn once in the face colour instead.
    if (grayed && !selected) {
        DrawItemText(pDC, item.text, l.text + CPoint(1, 1), w, ::GetSysColor(COLOR_BTNHIGHLIGHT));
        DrawItemText(pDC, item.text, l.text, w, m_crDisabledText);
    } else {
        DrawItemText(pDC, item.text, l.text, w, grayed ? b : text);
    }
    // Puts the previous font back before the bold one is destroyed at the end of the function.
    pDC->RestoreDC(saved);
}

void COwnerDrawMenu::DrawItemFlat(LPDRAWITEMSTRUCT lpDIS)
{
    CDC* pTarget = CDC::FromHandle(lpDIS->hDC);
    const auto& item = *reinterpret_cast<const MenuItemData*>(lpDIS->itemData);
    const int w = m_nIconWidth, h = m_nIconHeight;
    const ItemLayout l = Layout(lpDIS->rcItem, w, h);
    const COLORREF f = FaceColor(), menu = ::GetSysColor(COLOR_MENU), highlight = ::GetSysColor(COLOR_HIGHLIGHT);
    const bool d = f != menu;
    // The icon strip and the rest of the item need two shades. If face and menu colour differ they
    // serve as they are; otherwise the strip is a lightened face colour beside white, so a face
    // channel of 192 gives 0.35 x 63 + 192 = 214.
    const COLORREF s = d ? f : LightenColor(f, 0.35), m = d ? menu : RGB(255, 255, 255);
    const COLORREF lit = LightenColor(highlight, d ? 0.7 : 0.85), pale = LightenColor(highlight, 0.85);
    const CRect strip(l.item.left, l.item.top, l.item.left + w + 5, l.item.bottom);
    const bool grayed = (lpDIS->itemState & (ODS_GRAYED | ODS_DISABLED)) != 0;
    // A grayed item never shows as selected, so the branches below need not combine the two.
    const bool selected = !grayed && (lpDIS->itemState & ODS_SELECTED) != 0;
    const bool checked = (lpDIS->itemState & ODS_CHECKED) != 0;
    const bool hasIcon = item.nIconSource != -1;

    // A grayed item is drawn off screen and shown at once.
    std::unique_ptr<COffscreenDC> offscreen;
    // The offscreen context copies its bitmap to the target when it is destroyed, so every way out
    // of this function, the separator's early return included, shows the result.
    if (grayed) offscreen = std::make_unique<COffscreenDC>(pTarget, l.item);
    // From here on the drawing must go to pDC; anything drawn to pTarget directly would be covered
    // by the copy of a grayed item.
    CDC* pDC = offscreen ? static_cast<CDC*>(offscreen.get()) : pTarget;

    if (item.nFlags & MF_SEPARATOR) {
        pDC->FillSolidRect(&l.item, m);
        pDC->FillSolidRect(&strip, s);
        CRect line(strip.right + 4, l.item.top + l.item.Height() / 2, l.item.right, l.item.bottom);
        pDC->DrawEdge(&line, EDGE_ETCHED, BF_TOP);
        return;
    }
    if (selected) {
        // The selection covers the icon strip too, unlike the classic bar, which stops short of an
        // icon.
        pDC->FillSolidRect(&l.item, lit);
        Frame(pDC, l.item, highlight);
    } else {
        pDC->FillSolidRect(&l.item, m);
        pDC->FillSolidRect(&strip, s);
    }
    const int iconY = l.item.top + l.o + 2;
    if (hasIcon) {
        if (grayed) {
            DrawIcon(pDC, item, l.item.left + 2, iconY, true, s);
        } else if (selected) {
            pDC->FillSolidRect(CRect(l.item.left + 1, l.item.top + l.o + 1, l.item.left + w + 3, l.item.top + l.o + h + 3),
                               lit);
            // Over the selection fill, only this frame shows that the item is checked.
            if (checked && IsShell4OrLater()) Frame(pDC, CRect(l.item.left, l.item.top, l.item.left + w + 4, l.item.bottom), highlight);
            // One pixel further right than in the other states, so the icon shifts when the item
            // is selected.
            DrawIcon(pDC, item, l.item.left + 3, iconY, false, lit);
        } else if (checked) {
            // The checked cell has the item's full height, less one pixel when face and menu
            // colours differ.
            const CRect cell(l.item.left + 1, l.item.top, l.item.left + w + 4, l.item.bottom - (d ? 1 : 0));
            pDC->FillSolidRect(&cell, pale);
            Frame(pDC, cell, highlight);
            DrawIcon(pDC, item, l.item.left + 2, iconY, false, pale);
        } else {
            pDC->FillSolidRect(&l.iconCell, s);
            DrawIcon(pDC, item, l.item.left + 2, iconY, false, s);
        }
    } else if (checked) {
        // Without an icon the cell is only as high as the icon would be, plus one pixel when the
        // two colours differ.
        const CRect cell(l.item.left + 2, l.item.top + l.o + 2, l.item.left + w + 2, l.item.top + l.o + h + 2 + (d ? 1 : 0));
        pDC->FillSolidRect(&cell, pale);
        Frame(pDC, cell, highlight);
        const COLORREF glyph = ::GetSysColor(COLOR_MENUTEXT);
        if (HasCheckBitmap(reinterpret_cast<HMENU>(lpDIS->hwndItem), lpDIS->itemID))
            DrawRadioGlyph(pDC, cell.left + 5, cell.top + 4, glyph);
        else
            DrawCheckGlyph(pDC, cell.left + 5, cell.top + 4, glyph);
    }
    CFont bold;
    const int saved = pDC->SaveDC();
    // A default item of 0 means none, so items whose command is 0 do not turn bold.
    SelectItemFont(pDC, bold, m_nDefaultItem != 0 && item.nCommand == m_nDefaultItem);
    // Selected text keeps the normal menu colour, because the selection fill is a light tint here.
    // Where the face and menu colours match, grayed text is lightened further: 128 becomes 0.55 x
    // 127 + 128 = 197.85, cut to 197.
    const COLORREF text = !grayed ? ::GetSysColor(COLOR_MENUTEXT) : d ? m_crDisabledText : LightenColor(m_crDisabledText, 0.55);
    DrawItemText(pDC, item.text, l.text, w, text);
    pDC->RestoreDC(saved);
}
