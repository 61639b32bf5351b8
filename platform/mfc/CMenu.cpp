/*
 * Ties system menu handles to menu objects and runs popups. Loading goes through Attach, which
 * records the object in a handle map that the command search reads. While a popup is tracked, its
 * window and handle stand in the thread state.
 */
#include "platform/mfc/CMenu.h"

#include "platform/mfc/AfxThreadState.h"
#include "platform/mfc/CWinApp.h"
#include "platform/mfc/CWnd.h"

// Depth first. A matching level without a permanent object yields null, so the search goes on
// through the later items of the levels above.
CMenu* CMenu::FindPopupMenuFromID(HMENU hMenu, UINT nID)
{
    const int count = hMenu ? ::GetMenuItemCount(hMenu) : 0;
    for (int i = 0; i < count; ++i) {
        if (HMENU hPopup = ::GetSubMenu(hMenu, i)) {
            // A popup item's id is its sub-menu: the item itself belongs to this level.
            if (reinterpret_cast<UINT_PTR>(hPopup) == nID) return FromHandlePermanent(hMenu);
            if (CMenu* pFound = FindPopupMenuFromID(hPopup, nID)) return pFound;
        } else if (::GetMenuItemID(hMenu, i) == nID) {
            return FromHandlePermanent(hMenu);
        }
    }
    return nullptr;
}

BOOL CMenu::Attach(HMENU hMenu)
{
    return HandleMap::Attach(this, hMenu);
}

HMENU CMenu::Detach()
{
    return HandleMap::Detach(this);
}

BOOL CMenu::LoadMenu(UINT nIDResource)
{
    return LoadMenu(MAKEINTRESOURCEA(nIDResource));
}

BOOL CMenu::LoadMenu(LPCSTR lpszResourceName)
{
    return Attach(::LoadMenuA(AfxGetResourceHandle(), lpszResourceName));
}

BOOL CMenu::DestroyMenu()
{
    // Detaching first clears the handle, so a second call, as from the destructor, returns FALSE.
    HMENU hMenu = Detach();
    return hMenu ? ::DestroyMenu(hMenu) : FALSE;
}

int CMenu::GetMenuString(UINT nIDItem, CString& rString, UINT nFlags) const
{
    const int length = ::GetMenuStringA(m_hMenu, nIDItem, nullptr, 0, nFlags);
    ::GetMenuStringA(m_hMenu, nIDItem, rString.GetBuffer(length), length + 1, nFlags);
    rString.ReleaseBuffer();
    return rString.GetLength();
}

BOOL CMenu::TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT lpRect)
{
    // The earlier values are put back after the menu closes, so a nested popup restores the outer
    // one's.
    AFX_THREAD_STATE& state = AfxGetThreadState();
    const HWND savedWindow = state.hTrackingWindow;
    const HMENU savedMenu = state.hTrackingMenu;
    state.hTrackingWindow = pWnd->m_hWnd;
    state.hTrackingMenu = m_hMenu;
    const BOOL result = ::TrackPopupMenu(m_hMenu, nFlags, x, y, 0, pWnd->m_hWnd, lpRect);
    state.hTrackingWindow = savedWindow;
    state.hTrackingMenu = savedMenu;
    return result;
}
