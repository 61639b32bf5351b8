/*
 * Settles which skin.ini is current, lists the available ones and reads values out of the current
 * one. LoadSkin fixes m_current first, then fills m_skins through EnumSkins, and last hands the
 * path to the skin library. The menu and the index lookups work from that map. The value getters
 * go back to the file m_current names on every call, so they follow a change of skin without a
 * reload step here.
 */
#include "framework/GameSkinManager.h"

#include <vector>

#include "controls/COwnerDrawMenu.h"
#include "framework/GameUtil.h"
#include "framework/SkinLibrary.h"
#include "net/PvkUtil.h"
#include "platform/mfc/CFileFind.h"
#include "platform/mfc/CWnd.h"

namespace {
constexpr char MORE_SKINS_TEXT[] = "更多皮肤...";

// A folder of that name does not count as a file.
bool FileExists(const char* path)
{
    const DWORD attributes = GetFileAttributesA(path);
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}
}  // namespace

CGameSkinManager::CGameSkinManager(const char* programDir, const char* settingsPath)
    : m_programDir(programDir), m_settingsPath(settingsPath)
{
}

BOOL CGameSkinManager::LoadSkin()
{
    char stored[260] = "";
    GetPrivateProfileStringA("SKIN", "Path", "", stored, sizeof stored, m_settingsPath);
    const CString fallback = SkinsDir() + "skin1\\skin.ini";
    // A stored path whose file is gone falls through to the default, and only the default is
    // written back. With neither file present m_current keeps its former value, which is empty on
    // a first call.
    if (stored[0] && FileExists(stored)) m_current = stored;
    else if (FileExists(fallback)) SetSkinPath(fallback);
    // Runs before the empty test so that the menu can list the skins even when none is current.
    EnumSkins();
    if (m_current.IsEmpty()) return FALSE;
    return CSkinLibrary::Get().LoadSkin(m_current, 1);
}

void CGameSkinManager::UnloadSkin()
{
    // Makes a second call harmless. The path in the settings file stays, so a later LoadSkin finds
    // the same skin again.
    if (m_current.IsEmpty()) return;
    CSkinLibrary::Get().ExitSkin();
    m_current.Empty();
}

void CGameSkinManager::EnumSkins()
{
    CFileFind finder;
    BOOL more = finder.FindFile(SkinsDir() + "*.*");
    int index = 0;
    while (more) {
        // FindNextFile has to run before the finder's details can be read, and it returns zero
        // while delivering the last entry; the body therefore still handles that entry before the
        // loop ends.
        more = finder.FindNextFile();
        if (!finder.IsDirectory() || finder.IsDots()) continue;
        CString path;
        path.Format("%s%s\\skin.ini", SkinsDir().GetString(), finder.GetFileName().GetString());
        // The index advances only for folders that hold a skin.ini, so one scan numbers its skins
        // from 0 without gaps.
        if (FileExists(path)) m_skins[index++] = path;
    }
}

void CGameSkinManager::SetSkinPath(const char* path)
{
    m_current = path;
    WritePrivateProfileStringA("SKIN", "Path", m_current, m_settingsPath);
}

BOOL CGameSkinManager::IsCurrentSkin(const char* path) const
{
    // Compares the path text without regard to case and does not resolve it; a null path matches
    // nothing.
    return path && m_current.CompareNoCase(path) == 0;
}

int CGameSkinManager::GetCurrentSkinIndex() const
{
    for (const auto& [index, path] : m_skins) {
        if (IsCurrentSkin(path)) return index;
    }
    return -1;
}

CString CGameSkinManager::GetIndexedSkinPath(int index) const
{
    const auto found = m_skins.find(index);
    return found == m_skins.end() ? CString() : found->second;
}

void CGameSkinManager::BuildSkinMenu(COwnerDrawMenu& popup) const
{
    UINT position = 0;
    for (const auto& [index, path] : m_skins) {
        const UINT check = IsCurrentSkin(path) ? MF_CHECKED : MF_UNCHECKED;
        // The command id carries the index: skin 3 gets 20001 + 3 = 20004, and subtracting
        // ID_SKIN_FIRST gives the index back for GetIndexedSkinPath.
        popup.InsertMenuAnsi(position++, MF_BYPOSITION | MF_STRING | check, ID_SKIN_FIRST + index, GetSkinName(path));
    }
    if (position > 0) popup.InsertMenuAnsi(position, MF_BYPOSITION | MF_SEPARATOR, 0, nullptr);
    // The skins and the separator were inserted by position ahead of the template item, so it can
    // go by its id without disturbing them, and the more-skins item is then appended last.
    popup.RemoveMenu(ID_SKIN_MENU_TEMPLATE, MF_BYCOMMAND);
    popup.AppendMenuAnsi(MF_STRING, ID_SKIN_MORE, MORE_SKINS_TEXT);
}

UINT CGameSkinManager::TrackSkinMenu(int x, int y, CWnd* owner)
{
    COwnerDrawMenu menu;
    if (!menu.LoadMenu(IDR_SKIN_MENU)) return 0;
    auto* popup = dynamic_cast<COwnerDrawMenu*>(menu.GetSubMenu(0));
    if (!popup) return 0;
    BuildSkinMenu(*popup);
    // TPM_RETURNCMD makes the call return the chosen id, so the caller has to carry the command
    // out. A menu that fails to load also gives 0, the same as no choice.
    const UINT command = static_cast<UINT>(popup->TrackPopupMenu(TPM_RIGHTALIGN | TPM_RETURNCMD, x, y, owner));
    menu.DestroyMenu();
    return command;
}

CString CGameSkinManager::GetSkinDir() const
{
    char directory[PVK_PATH_MAX_OUT] = "";
    PvkExtractPath(m_current, PVK_PATH_DRIVE | PVK_PATH_DIR, directory);
    return directory;
}

CString CGameSkinManager::ReadText(const char* section, const char* key, int size) const
{
    // One byte more than size for the terminator; a longer value is cut to size characters.
    std::vector<char> text(static_cast<size_t>(size) + 1);
    GetPrivateProfileStringA(section, key, "", text.data(), static_cast<DWORD>(text.size()), m_current);
    return TrimSpaces(text.data());
}

int CGameSkinManager::ReadInt(const char* section, const char* key, int defaultValue) const
{
    return static_cast<int>(GetPrivateProfileIntA(section, key, defaultValue, m_current));
}

CString CGameSkinManager::ResourcePath(const char* section, const char* key) const
{
    // The file name is joined straight to the folder, which relies on the folder ending in a
    // backslash. A missing key yields the bare folder, not an empty string.
    return GetSkinDir() + ReadText(section, key, 257);
}

CString CGameSkinManager::GetJpgResourcePath(const char* key) const
{
    return ResourcePath("JPGResource", key);
}

CString CGameSkinManager::GetBitmapResourcePath(const char* key) const
{
    return ResourcePath("BitmapResource", key);
}

CString CGameSkinManager::GetSkinName(const char* iniPath) const
{
    char name[256] = "";
    GetPrivateProfileStringA("SKIN", "Name", "方案", name, sizeof name, iniPath);
    return TrimSpaces(name);
}

HICON CGameSkinManager::LoadSkinIcon(const char* iniPath) const
{
    // The folder comes from iniPath and not from m_current, so the icon of a skin that is not in
    // use can be loaded too.
    char directory[PVK_PATH_MAX_OUT] = "";
    PvkExtractPath(iniPath, PVK_PATH_DRIVE | PVK_PATH_DIR, directory);
    const CString icon = CString(directory) + "skin.ico";
    return static_cast<HICON>(LoadImageA(nullptr, icon, IMAGE_ICON, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION));
}

COLORREF CGameSkinManager::GetColor(const char* section, const char* key, COLORREF defaultColor) const
{
    // A missing key reads as empty text, for which ParseRgb returns defaultColor. A value such as
    // "212 208 200" gives RGB(212, 208, 200).
    return ParseRgb(ReadText(section, key, 63), defaultColor);
}

int CGameSkinManager::GetDlgBarBkLeftWidth() const { return ReadInt("BitmapResource", "DlgBarBKLeftWidth", 0); }
int CGameSkinManager::GetAdvertLeft() const { return ReadInt("DLGBAR", "AdvertLeft", 3); }
int CGameSkinManager::GetAdvertTop() const { return ReadInt("DLGBAR", "AdvertTop", 3); }
int CGameSkinManager::GetButtonWidth() const { return ReadInt("DLGBAR", "BTNWidth", 0); }
int CGameSkinManager::GetButtonHeight() const { return ReadInt("DLGBAR", "BTNHeight", 0); }
int CGameSkinManager::GetSplitterWidth() const { return ReadInt("SPLITTER", "VerWidth", 8); }
int CGameSkinManager::GetSplitterHeight() const { return ReadInt("SPLITTER", "HorHeight", 6); }

void CGameSkinManager::GetFrameColors(COLORREF colors[4]) const
{
    colors[0] = GetColor("FRAMECOLOR", "LeftIn", RGB(0, 0, 0));
    colors[1] = GetColor("FRAMECOLOR", "LeftOut", RGB(128, 128, 128));
    colors[2] = GetColor("FRAMECOLOR", "RightIn", RGB(212, 208, 200));
    colors[3] = GetColor("FRAMECOLOR", "RightOut", RGB(255, 255, 255));
}
