#pragma once
// The client's binding to the skin library vnSkin.dll, loaded at run time: each call goes to
// the library when it is loaded and does nothing (returning 0 or none) when it is not, so a
// missing or incomplete library leaves the client running unskinned. Skinned controls take their
// bitmaps from it through ISkinBitmaps.
#include "controls/ISkinBitmaps.h"
#include "platform/skin/SkinApi.h"

class CSkinLibrary : public ISkinBitmaps {
public:
    CSkinLibrary() = default;
    ~CSkinLibrary() override;
    CSkinLibrary(const CSkinLibrary&) = delete;
    CSkinLibrary& operator=(const CSkinLibrary&) = delete;

    // The process-wide binding that the client's windows use.
    static CSkinLibrary& Get();

    // Loads the library (by default "vnSkin.dll" from the normal search path) and resolves every
    // function; a library that lacks one is released again. Returns IsLoaded().
    BOOL Load(LPCSTR dllPath = "vnSkin.dll");
    void Unload();
    BOOL IsLoaded() const { return m_module != nullptr; }

    BOOL LoadSkin(LPCSTR iniPath, int flags = 1);
    BOOL ExitSkin();
    BOOL SwitchSkin(LPCSTR iniPath, int flags = 1);
    BOOL RegisterFrame(HWND frame, int flags = 128);
    void WindowHiding(HWND window);
    void ExcludeControl(HWND control);
    COLORREF GetSkinColor(int index);
    // The current skin's bitmap of that name; it stays the library's.
    HBITMAP GetBitmapRes(LPCSTR name) override;
    BOOL SetBackgroundDC(HWND window, HDC dc);
    BOOL SetDialogEraseBkgnd(HWND dialog, BOOL erase = TRUE);

private:
    struct Exports {
        SkinLoadFn load;
        SkinExitFn exit;
        SkinSwitchFn switchSkin;
        SkinRegisterFrameFn registerFrame;
        SkinWindowHidingFn windowHiding;
        SkinExcludeFn exclude;
        SkinColorFn color;
        SkinGetBitmapResFn getBitmapRes;
        SkinSetBackgroundDCFn setBackgroundDC;
        SkinSetDialogEraseBkgndFn setDialogEraseBkgnd;
    };

    HMODULE m_module = nullptr;
    Exports m_fn = {};  // all set while the library is loaded, all none otherwise
};
