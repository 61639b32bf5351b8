#include "framework/GameApp.h"

#include "framework/FrameworkRes.h"
#include "framework/GameUtil.h"
#include "net/PvkUtil.h"
#include "platform/mfc/CGdiObject.h"

namespace {

constexpr COLORREF kPortraitMask = 0x808000;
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
        if (bitmap.Attach(LoadImageA(nullptr, path, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE))) {
            index = list.Add(&bitmap, kPortraitMask);
        }
        // A picture wider than the list's size is cut into several: the first is the portrait.
        while (index >= 0 && list.GetImageCount() > index + 1) list.Remove(list.GetImageCount() - 1);
    }
    if (fromFile) *fromFile = index >= 0;
    if (index < 0) {
        HICON icon = LoadIcon(IDI_DEFAULT_PORTRAIT);
        if (icon) index = list.Add(icon);
    }
    return index;
}

void CGameApp::LoadPortrait(int portraitId)
{
    if (m_portraitIndex.count(portraitId) || !m_portraits32.GetSafeHandle() || !m_portraits16.GetSafeHandle()) return;
    const int index = AddPortraitPicture(m_portraits32, portraitId);
    if (index < 0) return;
    // The small list takes the same picture so that both keep one index per portrait; a copy
    // that fails takes the picture back out of the large list, or every later one would show
    // the small picture of another.
    int smallIndex = -1;
    if (HICON smallIcon = m_portraits32.ExtractIcon(index)) {
        smallIndex = m_portraits16.Add(smallIcon);
        DestroyIcon(smallIcon);
    }
    if (smallIndex != index) {
        if (smallIndex >= 0) m_portraits16.Remove(smallIndex);
        m_portraits32.Remove(index);
        return;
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
