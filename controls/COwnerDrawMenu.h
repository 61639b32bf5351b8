#pragma once
// A popup menu whose items the program draws: an icon column, a bold default item, aligned
// accelerator texts, in a classic 3-D or a flat style. Loaded from a menu template, every item
// below the top level becomes owner-drawn with its own record, which the menu keeps in step as
// items are added, changed and removed. User-interface thread only. A menu owns its records,
// their image lists and the menu objects of its sub-menus; destroying it destroys them all, and
// the menus of the owner-drawn sub-menus a caller handed in (their objects stay the caller's).
#include "platform/mfc/afxwin.h"

#include <memory>
#include <string>
#include <vector>

// The record of one item; its address is the item data the platform hands back to measure and
// draw the item.
struct MenuItemData {
    std::wstring text;   // a tab separates the label from the accelerator text
    int nImageIndex = -1;
    int nIconSource = -1;  // -1: no icon
    UINT nFlags = 0;       // the platform menu flags of the item
    UINT_PTR nCommand = 0; // or the sub-menu of a popup item
    std::unique_ptr<CImageList> pImageList;
};

class COwnerDrawMenu;

// One item of a menu tree: the level that holds it and its position there.
struct MenuItemPlace {
    COwnerDrawMenu* pMenu = nullptr;
    int nPosition = -1;
};

// Each channel c becomes trunc(factor x (255 - c) + c) for 0 < factor <= 1; else unchanged.
COLORREF LightenColor(COLORREF crColor, double dFactor);

class COwnerDrawMenu : public CMenu {
public:
    // The style switches of every owned-drawn menu of the process: which one is asked depends on
    // whether the menu colour differs from the face colour; 1 draws flat.
    static int FlatIfMenuColorDiffers;
    static int FlatIfMenuColorMatches;

    COwnerDrawMenu() = default;
    ~COwnerDrawMenu() override;

    virtual BOOL LoadMenu(UINT nIDResource);
    virtual BOOL LoadMenuResource(LPCSTR lpszResourceName);
    BOOL DestroyMenu() override;

    // The icon source names the toolbar and bitmap resources of one id the item's icon comes
    // from (-1: no icon). With MF_POPUP the item's handle is a sub-menu, which joins this level:
    // a plain menu is taken over and its items get records of their own.
    BOOL AppendOwnerDrawItem(LPCWSTR lpszText, UINT nFlags, UINT_PTR nIDNewItem, int nIconSource = -1);
    BOOL AppendMenu(UINT nFlags, UINT_PTR nIDNewItem, LPCWSTR lpszText, int nIconSource = -1)
    { return AppendOwnerDrawItem(lpszText, nFlags, nIDNewItem, nIconSource); }
    BOOL AppendMenuAnsi(UINT nFlags, UINT_PTR nIDNewItem, LPCSTR lpszText, int nIconSource = -1);
    // Before the position (-1: at the end), or before the command given as position.
    BOOL InsertOwnerDrawItem(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, LPCWSTR lpszText, int nIconSource = -1);
    BOOL InsertMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, LPCWSTR lpszText, int nIconSource = -1)
    { return InsertOwnerDrawItem(nPosition, nFlags, nIDNewItem, lpszText, nIconSource); }
    BOOL InsertMenuAnsi(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, LPCSTR lpszText, int nIconSource = -1);
    // Every item of the command anywhere in the tree: a new text when given, the image list's
    // icon or none. FALSE, and nothing changed, when no item carries the command.
    BOOL ModifyOwnerDrawItem(LPCWSTR lpszText, UINT nID, CImageList* pImageList, int nImage);
    BOOL ModifyOwnerDrawItemAnsi(LPCSTR lpszText, UINT nID, CImageList* pImageList, int nImage);
    BOOL RemoveMenu(UINT nPosition, UINT nFlags);
    BOOL DeleteMenu(UINT nPosition, UINT nFlags);
    BOOL GetItemCaption(UINT nPosition, std::wstring& text, UINT nFlags) const;
    BOOL SetItemCaption(UINT nPosition, LPCWSTR lpszText, UINT nFlags);
    void SetDefaultItem(UINT nID) { m_nDefaultItem = nID; }
    UINT GetDefaultItem() const { return m_nDefaultItem; }
    // The transparent colour of bitmap icons made from resources from now on (otherwise the
    // face colour).
    void SetMaskColor(COLORREF crMask, bool bUse = true) { m_crMask = crMask, m_bUseMaskColor = bUse; }

    // The level holding the command (depth first, in item order) and its position there; null
    // and -1 when no item carries it.
    COwnerDrawMenu* FindCommandOwner(UINT nID, int& nPosition);
    // The same search, past the items already found.
    COwnerDrawMenu* FindNextCommandOwner(UINT nID, int& nPosition, const std::vector<MenuItemPlace>& found);
    int GetRecordCount() const { return static_cast<int>(m_items.size()); }
    const MenuItemData* GetRecord(int nPosition) const { return m_items.at(static_cast<size_t>(nPosition)).get(); }
    // True on Windows 95 and NT 4 and later.
    static bool IsShell4OrLater();

    void MeasureItem(LPMEASUREITEMSTRUCT lpMIS) override;
    void DrawItem(LPDRAWITEMSTRUCT lpDIS) override;

    static void DrawCheckGlyph(CDC* pDC, int x, int y, COLORREF crColor);
    static void DrawRadioGlyph(CDC* pDC, int x, int y, COLORREF crColor);

protected:
    void DrawItemClassic(LPDRAWITEMSTRUCT lpDIS);
    void DrawItemFlat(LPDRAWITEMSTRUCT lpDIS);
    // Pads the labels of one level's items with blanks to one width, so the accelerators align.
    void AlignAccelerators();
    // A W x H bitmap of the icon over the menu colour.
    HBITMAP RenderImageListIcon(CDC* pDC, CImageList* pImageList, int nImage) const;
    // The bitmap embossed: its pixels that are neither face nor highlight in the highlight
    // colour one pixel right and down, then in the shadow colour in place.
    static void DrawDisabledImageMask(CDC* pDC, int x, int y, int cx, int cy, HBITMAP hBitmap, COLORREF crBack);

private:
    // The item addressed by position in this menu, or by command anywhere below it.
    MenuItemPlace Locate(UINT nPosition, UINT nFlags);
    BOOL InsertAt(int nIndex, UINT nFlags, UINT_PTR nIDNewItem, LPCWSTR lpszText, int nIconSource);
    BOOL RemoveItem(UINT nPosition, UINT nFlags, bool bDelete);
    std::unique_ptr<MenuItemData> MakeRecord(LPCWSTR lpszText, UINT& nFlags, UINT_PTR nIDNewItem);
    // The item's icons from the toolbar and bitmap resources of the id; none when no image can
    // be added.
    void LoadIconSource(MenuItemData& item, int nIconSource) const;
    // The menu object of one of this level's sub-menus, or null.
    COwnerDrawMenu* SubMenu(HMENU hMenu) const;
    // A popup's sub-menu joins this level; a plain menu is taken over with records of its items.
    void JoinSubMenu(HMENU hMenu);
    // Gives records to the items of a plain menu this object has just taken over.
    void AdoptItems();
    // The sub-menu leaves this level and is destroyed with its whole tree.
    void DropSubMenu(HMENU hMenu);
    void DrawIcon(CDC* pDC, const MenuItemData& item, int x, int y, bool bGrayed, COLORREF crBack) const;

    std::vector<std::unique_ptr<MenuItemData>> m_items;
    std::vector<HMENU> m_subMenus;  // the sub-menus of this level's popup items
    std::vector<std::unique_ptr<COwnerDrawMenu>> m_ownedSubMenus;  // the objects this level made for them
    int m_nIconWidth = 16, m_nIconHeight = 15;
    COLORREF m_crMask = RGB(192, 192, 192);
    bool m_bUseMaskColor = false;
    UINT m_nDefaultItem = 0;
    COLORREF m_crDisabledText = RGB(128, 128, 128);
};
