/*
 * Loads player portraits into two image lists, 32 and 16 pixels wide by their names, and remembers
 * the list index of each portrait id. LoadSeatPortraits walks the taken seats, LoadPortrait adds
 * what is not yet known, and GetPortraitIndex looks the result up, giving -1 for an id that was
 * not loaded.
 */
#include "framework/GameApp.h"

#include "framework/GameUtil.h"
#include "net/PvkUtil.h"
#include "platform/mfc/CGdiObject.h"

namespace {

constexpr COLORREF kPortraitMask = 0x808000;
constexpr int kDefaultPortraitIcon = 151;
constexpr BOOL kWantFile = FALSE;  // PvkPathExists: a file, not a directory

}  // namespace

CString CGameApp::GetPortraitDir() const
{
    CString directory;
    directory.Format("%sShare\\Image\\portrait\\", GetHallDir().GetString());
    return directory;
}

CString CGameApp::GetPortraitFile(int portraitId) const
{
    CString path;
    path.Format("%s%d_0.bmp", GetPortraitDir().GetString(), portraitId);
    return path;
}

int CGameApp::AddPortraitPicture(CImageList& list, int portraitId, bool* fromFile)
{
    const CString path = GetPortraitFile(portraitId);
    int index = -1;
    if (PvkPathExists(path, kWantFile)) {
        CBitmap bitmap;
        // Attach hands the loaded picture to the CBitmap, which deletes it at the end of the
        // block; the image list keeps its own copy.
        if (bitmap.Attach(LoadImageA(nullptr, path, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE))) {
            index = list.Add(&bitmap, kPortraitMask);
        }
    }
    // Set before the fallback, so it tells whether the picture itself was used and not the default
    // icon.
    if (fromFile) *fromFile = index >= 0;
    // Covers a missing file as well as one that exists but cannot be loaded or added.
    if (index < 0) {
        HICON icon = LoadIcon(kDefaultPortraitIcon);
        if (icon) index = list.Add(icon);
    }
    return index;
}

void CGameApp::LoadPortrait(int portraitId)
{
    // A known id is not added twice. While either list is not created yet nothing is recorded, so
    // a later call can still load the portrait.
    if (m_portraitIndex.count(portraitId) || !m_portraits32.GetSafeHandle() || !m_portraits16.GetSafeHandle()) return;
    const int index = AddPortraitPicture(m_portraits32, portraitId);
    if (index < 0) return;
    // The small list takes the same picture so that both keep one index per portrait.
    if (HICON smallIcon = m_portraits32.ExtractIcon(index)) {
        m_portraits16.Add(smallIcon);
        DestroyIcon(smallIcon);
    }
    m_portraitIndex[portraitId] = index;
}

int CGameApp::GetPortraitIndex(int portraitId) const
{
    const auto found = m_portraitIndex.find(portraitId);
    return found == m_portraitIndex.end() ? -1 : found->second;
}

void CGameApp::LoadSeatPortraits()
{
    for (const UserRecord& seat : m_seats) {
        if (seat.userId != 0) LoadPortrait(seat.portraitId);
    }
}
