// The owner-drawn menu's item icons made from the program's toolbar and bitmap resources.
#include "controls/COwnerDrawMenu.h"

#include <commctrl.h>

#include <algorithm>
#include <cstring>

namespace {

// The toolbar resource type and its header: version, button size, count, then the command of
// each button (0 for a separator, which has no image).
const LPCSTR kToolbarType = MAKEINTRESOURCEA(241);
struct ToolbarHeader {
    WORD wVersion;
    WORD wWidth;
    WORD wHeight;
    WORD wItemCount;
};
static_assert(sizeof(ToolbarHeader) == 8);

// The image of the command among the toolbar's buttons; 0 when the toolbar has no such button.
int ToolbarImageIndex(HINSTANCE hInst, int nId, UINT_PTR nCommand)
{
    HRSRC hFound = ::FindResourceA(hInst, MAKEINTRESOURCEA(nId), kToolbarType);
    HGLOBAL hLoaded = hFound ? ::LoadResource(hInst, hFound) : nullptr;
    const auto* data = static_cast<const BYTE*>(hLoaded ? ::LockResource(hLoaded) : nullptr);
    const DWORD size = hFound ? ::SizeofResource(hInst, hFound) : 0;
    if (!data || size < sizeof(ToolbarHeader)) return 0;
    ToolbarHeader header;
    memcpy(&header, data, sizeof header);
    const DWORD count = std::min<DWORD>(header.wItemCount, (size - sizeof header) / sizeof(WORD));
    int image = 0;
    for (DWORD i = 0; i < count; ++i) {
        WORD command;
        memcpy(&command, data + sizeof header + i * sizeof(WORD), sizeof command);
        if (command == 0) continue;
        if (command == nCommand) return image;
        ++image;
    }
    return 0;
}

// The bitmap resource; one of 16 colours or fewer has its standard black, greys and white
// mapped to the current system colours, as toolbar bitmaps are.
HBITMAP LoadResourceBitmap(HINSTANCE hInst, int nId)
{
    HRSRC hFound = ::FindResourceA(hInst, MAKEINTRESOURCEA(nId), reinterpret_cast<LPCSTR>(RT_BITMAP));
    HGLOBAL hLoaded = hFound ? ::LoadResource(hInst, hFound) : nullptr;
    const auto* data = static_cast<const BYTE*>(hLoaded ? ::LockResource(hLoaded) : nullptr);
    if (!data || ::SizeofResource(hInst, hFound) < sizeof(BITMAPINFOHEADER)) return nullptr;
    BITMAPINFOHEADER header;
    memcpy(&header, data, sizeof header);
    if (header.biBitCount <= 4) return ::CreateMappedBitmap(hInst, nId, 0, nullptr, 0);
    return static_cast<HBITMAP>(::LoadImageA(hInst, MAKEINTRESOURCEA(nId), IMAGE_BITMAP, 0, 0, LR_DEFAULTCOLOR));
}

}  // namespace

void COwnerDrawMenu::LoadIconSource(MenuItemData& item, int nIconSource) const
{
    HINSTANCE hInst = AfxGetResourceHandle();
    item.nImageIndex = item.nIconSource = -1;
    item.pImageList.reset();
    HBITMAP hBitmap = LoadResourceBitmap(hInst, nIconSource);
    if (!hBitmap) return;
    auto images = std::make_unique<CImageList>();
    const COLORREF transparent = m_bUseMaskColor ? m_crMask : ::GetSysColor(COLOR_BTNFACE);
    const bool added = images->Create(m_nIconWidth, m_nIconHeight, ILC_COLOR24 | ILC_MASK, 4, 4) &&
                       ::ImageList_AddMasked(images->GetSafeHandle(), hBitmap, transparent) >= 0;
    ::DeleteObject(hBitmap);
    if (!added) return;
    item.pImageList = std::move(images);
    item.nImageIndex = ToolbarImageIndex(hInst, nIconSource, item.nCommand);
    item.nIconSource = nIconSource;
}
