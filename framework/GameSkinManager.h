#pragma once
// Which skin paints the client: the skin folders under the program's "skins" folder (each with a
// skin.ini), the choice kept in [SKIN] Path of the game's settings file, the skin menu, and the
// values of the current skin.ini that the program's own drawing reads. The skin library
// (framework/SkinLibrary.h) does the painting.
// Threads: user-interface thread only. Owned by the application (CGameApp::GetSkin).
#include <windows.h>

#include <map>

#include "framework/FrameworkRes.h"
#include "platform/mfc/CString.h"

class COwnerDrawMenu;
class CWnd;

constexpr UINT ID_SKIN_MORE = 20000;       // the more-skins web page
constexpr UINT ID_SKIN_FIRST = 20001;      // + skin index
constexpr UINT ID_SKIN_LAST = 20064;

class CGameSkinManager {
public:
    // programDir holds the "skins" folder; settingsPath is the game's settings file.
    CGameSkinManager(const char* programDir, const char* settingsPath);
    virtual ~CGameSkinManager() = default;
    CGameSkinManager(const CGameSkinManager&) = delete;
    CGameSkinManager& operator=(const CGameSkinManager&) = delete;

    // The stored skin, else the default one (then stored); the library's load result, 0 when
    // there is no skin.ini.
    virtual BOOL LoadSkin();
    virtual void UnloadSkin();
    // Enters every skin folder's skin.ini under the next index (the map is not emptied).
    virtual void EnumSkins();
    // Makes path current and stores it in the settings file.
    virtual void SetSkinPath(const char* path);
    virtual BOOL IsSkinLoaded() const { return !m_current.IsEmpty(); }
    virtual BOOL IsCurrentSkin(const char* path) const;
    virtual int GetCurrentSkinIndex() const;
    // Shows the skin menu right-aligned at (x, y); the chosen command, 0 for none.
    virtual UINT TrackSkinMenu(int x, int y, CWnd* owner);
    virtual CString GetSkinPath() const { return m_current; }
    virtual CString GetSkinDir() const;
    virtual CString GetJpgResourcePath(const char* key) const;
    virtual CString GetBitmapResourcePath(const char* key) const;
    virtual CString GetSkinName(const char* iniPath) const;
    // skin.ico beside that skin.ini, or none; the caller destroys it.
    virtual HICON LoadSkinIcon(const char* iniPath) const;
    virtual COLORREF GetColor(const char* section, const char* key, COLORREF defaultColor) const;
    virtual int GetDlgBarBkLeftWidth() const;
    virtual int GetAdvertLeft() const;
    virtual int GetAdvertTop() const;
    virtual int GetButtonWidth() const;
    virtual int GetButtonHeight() const;
    virtual int GetSplitterWidth() const;
    virtual int GetSplitterHeight() const;
    // LeftIn, LeftOut, RightIn, RightOut.
    virtual void GetFrameColors(COLORREF colors[4]) const;

    // The skin menu's items in a popup holding the template item: the skins in index order
    // (the current one checked), a separator when there are any, and the more-skins item, all
    // drawn by the menu (the owner window routes their measuring and drawing to it).
    void BuildSkinMenu(COwnerDrawMenu& popup) const;
    // The skin.ini of an index, empty for none.
    CString GetIndexedSkinPath(int index) const;
    const std::map<int, CString>& GetSkins() const { return m_skins; }
    void SetPendingPath(const char* path) { m_pending = path; }
    const CString& GetPendingPath() const { return m_pending; }

private:
    CString SkinsDir() const { return m_programDir + "skins\\"; }
    CString ReadText(const char* section, const char* key, int size) const;
    int ReadInt(const char* section, const char* key, int defaultValue) const;
    CString ResourcePath(const char* section, const char* key) const;

    CString m_current;
    CString m_pending;
    std::map<int, CString> m_skins;  // index -> skin.ini
    CString m_programDir;
    CString m_settingsPath;
};
