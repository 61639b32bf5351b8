#include "framework/GameApp.h"

#include "framework/GameUtil.h"
#include "net/PvkUtil.h"

namespace {

constexpr COLORREF kPortraitMask = 0x808000;
constexpr int kDefaultPortraitIcon = 151;

}  // namespace

CString CGameApp::GetPortraitDir() const
{
    CString directory;
    directory.Format("%sShare\\Image\\portrait\\", GetHallDir().GetString());
    return directory;
}

void CGameApp::LoadPortrait(int portraitId)
{
    if (m_portraitIndex.count(portraitId) || !m_portraits32 || !m_portraits16) return;
    CString path;
    path.Format("%s%d_0.bmp", GetPortraitDir().GetString(), portraitId);
    int index = -1;
    if (PvkPathExists(path, FALSE)) {
        if (auto* bitmap = static_cast<HBITMAP>(LoadImageA(nullptr, path, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE))) {
            index = ImageList_AddMasked(m_portraits32, bitmap, kPortraitMask);
            DeleteObject(bitmap);
        }
    }
    if (index < 0) {
        HICON icon = LoadIcon(kDefaultPortraitIcon);
        if (icon) index = ImageList_AddIcon(m_portraits32, icon);
    }
    if (index < 0) return;
    // The small list takes the same picture so that both keep one index per portrait.
    if (HICON smallIcon = ImageList_GetIcon(m_portraits32, index, ILD_NORMAL)) {
        ImageList_AddIcon(m_portraits16, smallIcon);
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
