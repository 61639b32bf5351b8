// The owner-drawn menu's items and records: loading, adding, changing and removing items.
#include "controls/COwnerDrawMenu.h"

#include <algorithm>

#include "controls/MenuTextDC.h"

// Keeps a tree of menu levels in which the platform item at position i and m_items[i] describe the
// same item, the record's address being the platform's item data. Loading and the append and
// insert calls end in InsertAt, which changes the platform menu first and the records second;
// popups then pass through JoinSubMenu, which gives a plain menu's items records too. Edits by
// command search the tree depth first through FindNextCommandOwner, while edits by position stay
// in the level they are called on. Removal goes through RemoveItem and DropSubMenu, which take a
// sub-menu out of its parent before destroying it.
int COwnerDrawMenu::FlatIfMenuColorDiffers = 1;
int COwnerDrawMenu::FlatIfMenuColorMatches = 0;

namespace {

// Null gives an empty string. The measured length includes the terminator, so "Open" gives n = 5,
// a buffer of five and a final size of 4. A failed conversion gives n = 0; the buffer then still
// holds one NUL and shrinks to empty.
std::wstring Widen(LPCSTR text)
{
    if (!text) return {};
    const int n = ::MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    std::wstring wide(static_cast<size_t>(std::max(n, 1)), L'\0');
    ::MultiByteToWideChar(CP_ACP, 0, text, -1, wide.data(), n);
    wide.resize(wcslen(wide.c_str()));
    return wide;
}

}  // namespace

COwnerDrawMenu::~COwnerDrawMenu()
{
    // Runs while the records and sub-menu objects still exist; the base class knows only the
    // platform handle.
    DestroyMenu();
}

bool COwnerDrawMenu::IsShell4OrLater()
{
    static const bool shell4 = LOBYTE(LOWORD(::GetVersion())) >= 4;
    return shell4;
}

BOOL COwnerDrawMenu::LoadMenu(UINT nIDResource)
{
    return LoadMenuResource(MAKEINTRESOURCEA(nIDResource));
}

BOOL COwnerDrawMenu::LoadMenuResource(LPCSTR lpszResourceName)
{
    HINSTANCE hInst = AfxGetInstanceHandle();
    HRSRC hFound = ::FindResourceA(hInst, lpszResourceName, reinterpret_cast<LPCSTR>(RT_MENU));
    HGLOBAL hLoaded = hFound ? ::LoadResource(hInst, hFound) : nullptr;
    const auto* begin = static_cast<const BYTE*>(hLoaded ? ::LockResource(hLoaded) : nullptr);
    if (!begin || !CreateMenu()) return FALSE;
    const BYTE* end = begin + ::SizeofResource(hInst, hFound);
    // The standard template: version and offset words, then per item flags, a command unless
    // the item is a popup, and a NUL-terminated text; MF_END marks the last item of a level.
    auto word = [&](const BYTE*& p) {
        // Past the end this yields 0 but still moves p on, so a flags or command word that was cut
        // off shows afterwards as p > end and ends the parse.
        WORD w = 0;
        if (p + 2 <= end) memcpy(&w, p, 2);
        p += 2;
        return w;
    };
    // Skips the version word. With an offset of 0 the items start at byte 4, with an offset of 4
    // at byte 8.
    const BYTE* p = begin + 2;
    const WORD offset = word(p);
    p += offset;  // counted from the end of the header
    struct Level {
        COwnerDrawMenu* pMenu;
        bool finished;
    };
    // The levels still being filled, innermost last. A level whose last item is a popup is marked
    // finished but stays below that popup until the popup's own last item is read. With one File
    // popup holding Open and Exit, reading Exit finishes File, and both levels are then aligned
    // and popped.
    std::vector<Level> stack = {{this, false}};
    while (!stack.empty() && p < end) {
        UINT flags = word(p);
        const UINT id = (flags & MF_POPUP) ? 0 : word(p);
        std::wstring text;
        for (WORD c; p + 2 <= end && (c = word(p)) != 0;) text.push_back(static_cast<wchar_t>(c));
        if (p > end) break;
        const bool last = (flags & MF_END) != 0;
        // MF_END has the same bit value as MF_HILITE, so it must not reach the platform menu as an
        // item flag.
        flags &= ~static_cast<UINT>(MF_END);
        COwnerDrawMenu* pLevel = stack.back().pMenu;
        if (flags & MF_POPUP) {
            auto pSub = std::make_unique<COwnerDrawMenu>();
            if (!pSub->CreatePopupMenu()) return FALSE;
            COwnerDrawMenu* pNext = pSub.get();
            // Owned before it is appended, so that JoinSubMenu finds the object through SubMenu
            // and does not take the handle over as a plain menu. The popup is still empty here;
            // its items follow through pNext.
            pLevel->m_ownedSubMenus.push_back(std::move(pSub));
            pLevel->AppendOwnerDrawItem(text.c_str(), flags, reinterpret_cast<UINT_PTR>(pNext->m_hMenu));
            if (last) stack.back().finished = true;
            stack.push_back({pNext, false});
            continue;
        }
        pLevel->AppendOwnerDrawItem(text.c_str(), flags, id);
        if (last) stack.back().finished = true;
        while (!stack.empty() && stack.back().finished) {
            // Runs only when the level is complete, because the common width depends on its widest
            // label.
            stack.back().pMenu->AlignAccelerators();
            stack.pop_back();
        }
    }
    // Only the items inside the popups are drawn by the menu.
    for (int i = 0; i < GetRecordCount(); ++i) {
        MenuItemData& item = *m_items[static_cast<size_t>(i)];
        // Without MF_OWNERDRAW the platform draws these captions itself from the text passed
        // along. The records stay, so positions in m_items still match the platform menu.
        item.nFlags = ((item.nFlags & MF_POPUP) ? MF_POPUP : MF_STRING) | MF_BYPOSITION;
        ::ModifyMenuW(m_hMenu, static_cast<UINT>(i), item.nFlags, item.nCommand, item.text.c_str());
    }
    return TRUE;
}

// Popup items are taken out from the last to the first, so a removal never shifts an index still
// to be visited. Each DropSubMenu call erases its handle from m_subMenus, which is what ends the
// loop.
BOOL COwnerDrawMenu::DestroyMenu()
{
    // The sub-menus leave the platform menu first, so each is destroyed once, by its object.
    for (int i = GetRecordCount() - 1; i >= 0; --i)
        if (m_items[static_cast<size_t>(i)]->nFlags & MF_POPUP) ::RemoveMenu(m_hMenu, static_cast<UINT>(i), MF_BYPOSITION);
    while (!m_subMenus.empty()) DropSubMenu(m_subMenus.back());
    m_items.clear();
    return CMenu::DestroyMenu();
}

// nFlags is changed for the caller as well, which passes it on to the platform. A zero id without
// MF_POPUP becomes a separator whatever else was asked for, keeping only MF_BYPOSITION. The record
// lives on the heap, so its address stays valid as item data when m_items grows or shifts.
std::unique_ptr<MenuItemData> COwnerDrawMenu::MakeRecord(LPCWSTR lpszText, UINT& nFlags, UINT_PTR nIDNewItem)
{
    if (nIDNewItem == 0 && !(nFlags & MF_POPUP)) nFlags = MF_SEPARATOR | MF_OWNERDRAW | (nFlags & MF_BYPOSITION);
    else nFlags |= MF_OWNERDRAW;
    auto item = std::make_unique<MenuItemData>();
    item->text = lpszText ? lpszText : L"";
    item->nFlags = nFlags;
    item->nCommand = nIDNewItem;
    return item;
}

BOOL COwnerDrawMenu::AppendOwnerDrawItem(LPCWSTR lpszText, UINT nFlags, UINT_PTR nIDNewItem, int nIconSource)
{
    return InsertAt(GetRecordCount(), nFlags, nIDNewItem, lpszText, nIconSource);
}

BOOL COwnerDrawMenu::AppendMenuAnsi(UINT nFlags, UINT_PTR nIDNewItem, LPCSTR lpszText, int nIconSource)
{
    // The temporary wide string lives until the call returns, and the record keeps its own copy.
    return AppendOwnerDrawItem(Widen(lpszText).c_str(), nFlags, nIDNewItem, nIconSource);
}

// nIndex must lie between 0 and the record count. If the platform refuses the item, the record is
// freed on return and m_items is untouched, so the two stay in step.
BOOL COwnerDrawMenu::InsertAt(int nIndex, UINT nFlags, UINT_PTR nIDNewItem, LPCWSTR lpszText, int nIconSource)
{
    std::unique_ptr<MenuItemData> item = MakeRecord(lpszText, nFlags, nIDNewItem);
    if (nIconSource != -1) LoadIconSource(*item, nIconSource);
    const UINT platformFlags = (nFlags & ~static_cast<UINT>(MF_BYPOSITION)) | MF_BYPOSITION;
    // For an owner-drawn item the text argument is the item data, handed back when the item is
    // measured and drawn.
    if (!::InsertMenuW(m_hMenu, static_cast<UINT>(nIndex), platformFlags, nIDNewItem,
                       reinterpret_cast<LPCWSTR>(item.get())))
        return FALSE;
    m_items.insert(m_items.begin() + nIndex, std::move(item));
    if (nFlags & MF_POPUP) JoinSubMenu(reinterpret_cast<HMENU>(nIDNewItem));
    return TRUE;
}

BOOL COwnerDrawMenu::InsertOwnerDrawItem(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, LPCWSTR lpszText,
                                         int nIconSource)
{
    if (nIDNewItem == 0 && !(nFlags & MF_POPUP)) nFlags |= MF_BYPOSITION;  // a separator
    // Here nPosition is a command, and the new item goes into whichever level holds it. If the
    // command sits at position 2 of a sub-menu, the new item takes position 2 there and the
    // command moves to 3.
    if (!(nFlags & MF_BYPOSITION)) {
        int position = -1;
        COwnerDrawMenu* pOwner = FindCommandOwner(nPosition, position);
        return pOwner && pOwner->InsertAt(position, nFlags, nIDNewItem, lpszText, nIconSource);
    }
    // Past the end (-1 among them) is the end.
    const UINT count = static_cast<UINT>(GetRecordCount());
    return InsertAt(static_cast<int>(std::min(nPosition, count)), nFlags, nIDNewItem, lpszText, nIconSource);
}

BOOL COwnerDrawMenu::InsertMenuAnsi(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, LPCSTR lpszText, int nIconSource)
{
    return InsertOwnerDrawItem(nPosition, nFlags, nIDNewItem, Widen(lpszText).c_str(), nIconSource);
}

// A null handle or one already joined is ignored, so a sub-menu is listed once per level.
void COwnerDrawMenu::JoinSubMenu(HMENU hMenu)
{
    if (!hMenu || std::find(m_subMenus.begin(), m_subMenus.end(), hMenu) != m_subMenus.end()) return;
    // Must come before the SubMenu call, which answers null for handles that are not in this list.
    m_subMenus.push_back(hMenu);
    if (SubMenu(hMenu)) return;  // made by this level, or the caller's owner-drawn menu
    // A plain menu: an object of this level takes it over (from a plain menu object holding it
    // too, so it is destroyed once) and gives its items records.
    if (CMenu* pHolder = CMenu::FromHandlePermanent(hMenu)) pHolder->Detach();
    auto pSub = std::make_unique<COwnerDrawMenu>();
    pSub->Attach(hMenu);
    // Needs the attached handle, and comes back to JoinSubMenu for nested popups, so a whole plain
    // tree is taken over.
    pSub->AdoptItems();
    m_ownedSubMenus.push_back(std::move(pSub));
}

void COwnerDrawMenu::AdoptItems()
{
    const int count = GetMenuItemCount();
    for (int i = 0; i < count; ++i) {
        MENUITEMINFOW info = {};
        info.cbSize = sizeof info;
        info.fMask = MIIM_FTYPE | MIIM_ID | MIIM_SUBMENU | MIIM_STRING | MIIM_STATE;
        // With no text buffer this call only reports the caption's length in cch, without the
        // terminator; the second call fetches the text.
        if (!::GetMenuItemInfoW(m_hMenu, static_cast<UINT>(i), TRUE, &info)) continue;
        std::wstring text(info.cch + 1, L'\0');  // the caption's length is known now
        info.dwTypeData = text.data();
        info.cch = static_cast<UINT>(text.size());
        if (!::GetMenuItemInfoW(m_hMenu, static_cast<UINT>(i), TRUE, &info)) continue;
        text.resize(wcslen(text.c_str()));
        auto item = std::make_unique<MenuItemData>();
        if (!(info.fType & MFT_SEPARATOR)) item->text = text;
        // MFS_GRAYED and MFS_CHECKED have the same bit values as MF_GRAYED with MF_DISABLED and as
        // MF_CHECKED, so the state bits can be copied straight into menu flags.
        item->nFlags = MF_OWNERDRAW | MF_BYPOSITION | (info.hSubMenu ? MF_POPUP : 0u) |
                       ((info.fType & MFT_SEPARATOR) ? MF_SEPARATOR : 0u) | (info.fState & (MFS_GRAYED | MFS_CHECKED));
        item->nCommand = info.hSubMenu ? reinterpret_cast<UINT_PTR>(info.hSubMenu) : info.wID;
        // The item keeps its state and sub-menu; only its type and data change.
        info.fMask = MIIM_FTYPE | MIIM_DATA;
        info.fType = (info.fType & ~static_cast<UINT>(MFT_STRING)) | MFT_OWNERDRAW;
        info.dwItemData = reinterpret_cast<ULONG_PTR>(item.get());
        ::SetMenuItemInfoW(m_hMenu, static_cast<UINT>(i), TRUE, &info);
        // Moving the pointer leaves the record where it is, so the item data just set stays valid.
        m_items.push_back(std::move(item));
        if (info.hSubMenu) JoinSubMenu(info.hSubMenu);
    }
}

// The popup item must already be out of the platform menu, or destroying the parent would destroy
// the sub-menu again. The handle is taken by value because DestroyMenu passes an element of the
// very vector that is shortened here.
void COwnerDrawMenu::DropSubMenu(HMENU hMenu)
{
    m_subMenus.erase(std::remove(m_subMenus.begin(), m_subMenus.end(), hMenu), m_subMenus.end());
    auto& owned = m_ownedSubMenus;
    const auto it = std::find_if(owned.begin(), owned.end(), [hMenu](const auto& p) { return p->m_hMenu == hMenu; });
    // Erasing the object runs its destructor, which destroys the sub-menu's tree. A caller's
    // owner-drawn menu is destroyed through its own object instead, and that object lives on.
    if (it != owned.end()) owned.erase(it);
    else if (auto* pCallers = dynamic_cast<COwnerDrawMenu*>(CMenu::FromHandlePermanent(hMenu))) pCallers->DestroyMenu();
}

BOOL COwnerDrawMenu::ModifyOwnerDrawItem(LPCWSTR lpszText, UINT nID, CImageList* pImageList, int nImage)
{
    // Every item of the command anywhere in the tree.
    std::vector<MenuItemPlace> places;
    // Each search starts again at this menu and skips the places collected so far, until none is
    // left.
    int position = -1;
    while (COwnerDrawMenu* pLevel = FindNextCommandOwner(nID, position, places)) places.push_back({pLevel, position});
    for (const MenuItemPlace& place : places) {
        MenuItemData& item = *place.pMenu->m_items[static_cast<size_t>(place.nPosition)];
        if (lpszText) item.text = lpszText;
        // The old icon goes in any case, so a null image list removes it.
        item.pImageList.reset();
        item.nImageIndex = item.nIconSource = -1;
        if (pImageList && pImageList->GetSafeHandle()) {
            int cx = 0, cy = 0;
            pImageList->GetIconSize(&cx, &cy);
            auto copy = std::make_unique<CImageList>();
            HICON hIcon = pImageList->ExtractIcon(nImage);
            // The record gets a one-image list of its own, so the caller's list is not kept. Add
            // returns index 0 for the first image, and the extracted icon can be destroyed
            // afterwards because the list holds a copy.
            if (hIcon && copy->Create(cx, cy, ILC_COLOR32 | ILC_MASK, 1, 0) && copy->Add(hIcon) == 0) {
                item.pImageList = std::move(copy);
                item.nImageIndex = item.nIconSource = 0;
            }
            if (hIcon) ::DestroyIcon(hIcon);
        }
        item.nFlags = (item.nFlags & ~static_cast<UINT>(MF_BYPOSITION)) | MF_OWNERDRAW;
        ::ModifyMenuW(place.pMenu->m_hMenu, static_cast<UINT>(place.nPosition), item.nFlags | MF_BYPOSITION,
                      item.nCommand, reinterpret_cast<LPCWSTR>(&item));
    }
    return !places.empty();
}

BOOL COwnerDrawMenu::ModifyOwnerDrawItemAnsi(LPCSTR lpszText, UINT nID, CImageList* pImageList, int nImage)
{
    // Null must be told apart before Widen, which would turn it into an empty text: null keeps the
    // old text, "" clears it.
    return ModifyOwnerDrawItem(lpszText ? Widen(lpszText).c_str() : nullptr, nID, pImageList, nImage);
}

COwnerDrawMenu* COwnerDrawMenu::SubMenu(HMENU hMenu) const
{
    if (std::find(m_subMenus.begin(), m_subMenus.end(), hMenu) == m_subMenus.end()) return nullptr;
    for (const auto& pSub : m_ownedSubMenus)
        if (pSub->m_hMenu == hMenu) return pSub.get();
    // Null for a plain CMenu object and for a handle no object is permanently attached to.
    return dynamic_cast<COwnerDrawMenu*>(CMenu::FromHandlePermanent(hMenu));
}

// A position counts in this level only, a command is looked for in the whole tree. The unsigned
// comparison also rejects -1. Not found gives a null menu and position -1.
MenuItemPlace COwnerDrawMenu::Locate(UINT nPosition, UINT nFlags)
{
    if (nFlags & MF_BYPOSITION)
        return nPosition < static_cast<UINT>(GetRecordCount()) ? MenuItemPlace{this, static_cast<int>(nPosition)}
                                                                 : MenuItemPlace{};
    int position = -1;
    COwnerDrawMenu* pOwner = FindCommandOwner(nPosition, position);
    return {pOwner, position};
}

COwnerDrawMenu* COwnerDrawMenu::FindCommandOwner(UINT nID, int& nPosition)
{
    return FindNextCommandOwner(nID, nPosition, {});
}

COwnerDrawMenu* COwnerDrawMenu::FindNextCommandOwner(UINT nID, int& nPosition, const std::vector<MenuItemPlace>& found)
{
    for (int i = 0; i < GetRecordCount(); ++i) {
        const MenuItemData& item = *m_items[static_cast<size_t>(i)];
        // A popup's nCommand holds a menu handle, so it is searched but never compared with nID.
        if (item.nFlags & MF_POPUP) {
            if (COwnerDrawMenu* pSub = SubMenu(reinterpret_cast<HMENU>(item.nCommand)))
                if (COwnerDrawMenu* pFound = pSub->FindNextCommandOwner(nID, nPosition, found)) return pFound;
            continue;
        }
        const bool seen = std::any_of(found.begin(), found.end(),
                                      [&](const MenuItemPlace& p) { return p.pMenu == this && p.nPosition == i; });
        // Separators carry command 0 and are left out, so a search for 0 does not stop at one.
        if (!(item.nFlags & MF_SEPARATOR) && item.nCommand == nID && !seen) {
            nPosition = i;
            return this;
        }
    }
    nPosition = -1;
    return nullptr;
}

// The item may lie in a deeper level than this one, so the platform call and the record both use
// the level found. A popup's sub-menu is destroyed even for RemoveMenu, unlike the platform call
// of that name, which leaves it alive.
BOOL COwnerDrawMenu::RemoveItem(UINT nPosition, UINT nFlags, bool bDelete)
{
    const MenuItemPlace place = Locate(nPosition, nFlags);
    if (!place.pMenu) return FALSE;
    COwnerDrawMenu& level = *place.pMenu;
    const auto at = level.m_items.begin() + place.nPosition;
    const bool popup = ((*at)->nFlags & MF_POPUP) != 0;
    // Read before the record is erased below, because DropSubMenu still needs the handle.
    const HMENU hSub = reinterpret_cast<HMENU>((*at)->nCommand);
    // A popup leaves the platform menu before its object destroys it with its whole tree.
    const BOOL done = (bDelete && !popup) ? ::DeleteMenu(level.m_hMenu, static_cast<UINT>(place.nPosition), MF_BYPOSITION)
                                          : ::RemoveMenu(level.m_hMenu, static_cast<UINT>(place.nPosition), MF_BYPOSITION);
    level.m_items.erase(at);
    if (popup) level.DropSubMenu(hSub);
    return done;
}

BOOL COwnerDrawMenu::RemoveMenu(UINT nPosition, UINT nFlags)
{
    return RemoveItem(nPosition, nFlags, false);
}

BOOL COwnerDrawMenu::DeleteMenu(UINT nPosition, UINT nFlags)
{
    return RemoveItem(nPosition, nFlags, true);
}

BOOL COwnerDrawMenu::GetItemCaption(UINT nPosition, std::wstring& text, UINT nFlags) const
{
    // The search is not const because it returns a level that can be changed; nothing is changed
    // here.
    const MenuItemPlace place = const_cast<COwnerDrawMenu*>(this)->Locate(nPosition, nFlags);
    if (!place.pMenu) return FALSE;
    text = place.pMenu->m_items[static_cast<size_t>(place.nPosition)]->text;
    return TRUE;
}

BOOL COwnerDrawMenu::SetItemCaption(UINT nPosition, LPCWSTR lpszText, UINT nFlags)
{
    const MenuItemPlace place = Locate(nPosition, nFlags);
    if (!place.pMenu) return FALSE;
    // Only the record changes; the platform menu is not called. Null becomes an empty text.
    place.pMenu->m_items[static_cast<size_t>(place.nPosition)]->text = lpszText ? lpszText : L"";
    return TRUE;
}

// Labels are padded to the widest one plus a blank, items without an accelerator counting too.
// With labels 30 and 50 wide and a blank of 4, the width is 54: the first gets six blanks, the
// second one. Meant to run once per level, since a second run would count the earlier padding as
// label.
void COwnerDrawMenu::AlignAccelerators()
{
    CMenuTextDC dc;
    auto label = [](const std::wstring& text) { return text.substr(0, text.find(L'\t')); };
    int width = 0;
    for (const auto& item : m_items) width = std::max(width, dc.Extent(label(item->text) + L" "));
    for (const auto& item : m_items) {
        const size_t tab = item->text.find(L'\t');
        if (tab == std::wstring::npos) continue;
        std::wstring padded = label(item->text);
        while (dc.Extent(padded) < width) padded.push_back(L' ');
        item->text = padded + item->text.substr(tab);
    }
}
