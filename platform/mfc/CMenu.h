#pragma once
// A menu. A menu object that owns its menu (LoadMenu, CreatePopupMenu, Attach) destroys it when
// it goes. Owner-drawn items are drawn and measured by the menu object they belong to: the
// owner window routes WM_DRAWITEM and WM_MEASUREITEM of menu items to DrawItem and MeasureItem.
#include <windows.h>

#include "platform/mfc/CHandleMap.h"
#include "platform/mfc/CObject.h"
#include "platform/mfc/CString.h"

class CWnd;

class CMenu : public CObject {
public:
    CMenu() = default;
    ~CMenu() override { DestroyMenu(); }
    CMenu(const CMenu&) = delete;
    CMenu& operator=(const CMenu&) = delete;

    HMENU m_hMenu = nullptr;
    HMENU GetSafeHmenu() const { return m_hMenu; }
    operator HMENU() const { return m_hMenu; }

    using HandleMap = CHandleMap<CMenu, HMENU, &CMenu::m_hMenu>;
    static CMenu* FromHandle(HMENU hMenu) { return HandleMap::FromHandle(hMenu); }
    static CMenu* FromHandlePermanent(HMENU hMenu) { return HandleMap::FromHandlePermanent(hMenu); }
    static void DeleteTempMap() { HandleMap::DeleteTemp(); }
    static void FreeTempMap() { HandleMap::FreeTemp(); }
    // The menu object of the level under hMenu (at any depth) that holds the command (or the
    // popup item of that sub-menu handle), or null.
    static CMenu* FindPopupMenuFromID(HMENU hMenu, UINT nID);

    BOOL Attach(HMENU hMenu);
    HMENU Detach();
    BOOL CreateMenu() { return Attach(::CreateMenu()); }
    BOOL CreatePopupMenu() { return Attach(::CreatePopupMenu()); }
    BOOL LoadMenu(UINT nIDResource);
    BOOL LoadMenu(LPCSTR lpszResourceName);
    virtual BOOL DestroyMenu();

    CMenu* GetSubMenu(int nPos) const { return FromHandle(::GetSubMenu(m_hMenu, nPos)); }
    int GetMenuItemCount() const { return ::GetMenuItemCount(m_hMenu); }
    UINT GetMenuItemID(int nPos) const { return ::GetMenuItemID(m_hMenu, nPos); }
    UINT GetMenuState(UINT nID, UINT nFlags) const { return ::GetMenuState(m_hMenu, nID, nFlags); }
    int GetMenuString(UINT nIDItem, CString& rString, UINT nFlags) const;
    BOOL AppendMenu(UINT nFlags, UINT_PTR nIDNewItem = 0, LPCSTR lpszNewItem = nullptr)
    { return ::AppendMenuA(m_hMenu, nFlags, nIDNewItem, lpszNewItem); }
    BOOL InsertMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem = 0, LPCSTR lpszNewItem = nullptr)
    { return ::InsertMenuA(m_hMenu, nPosition, nFlags, nIDNewItem, lpszNewItem); }
    BOOL ModifyMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem = 0, LPCSTR lpszNewItem = nullptr)
    { return ::ModifyMenuA(m_hMenu, nPosition, nFlags, nIDNewItem, lpszNewItem); }
    BOOL RemoveMenu(UINT nPosition, UINT nFlags) { return ::RemoveMenu(m_hMenu, nPosition, nFlags); }
    BOOL DeleteMenu(UINT nPosition, UINT nFlags) { return ::DeleteMenu(m_hMenu, nPosition, nFlags); }
    UINT EnableMenuItem(UINT nIDEnableItem, UINT nEnable) { return ::EnableMenuItem(m_hMenu, nIDEnableItem, nEnable); }
    UINT CheckMenuItem(UINT nIDCheckItem, UINT nCheck) { return ::CheckMenuItem(m_hMenu, nIDCheckItem, nCheck); }
    BOOL SetMenuItemInfo(UINT uItem, LPCMENUITEMINFOA lpInfo, BOOL fByPos = FALSE)
    { return ::SetMenuItemInfoA(m_hMenu, uItem, fByPos, lpInfo); }
    BOOL GetMenuItemInfo(UINT uItem, LPMENUITEMINFOA lpInfo, BOOL fByPos = FALSE) const
    { return ::GetMenuItemInfoA(m_hMenu, uItem, fByPos, lpInfo); }

    // Shows the popup for pWnd, which gets its commands; owner-drawn items find this menu object.
    BOOL TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT lpRect = nullptr);

    virtual void DrawItem(LPDRAWITEMSTRUCT) {}
    virtual void MeasureItem(LPMEASUREITEMSTRUCT) {}
};
