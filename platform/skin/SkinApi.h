#pragma once
// What vnSkin.dll exports, shared by the library and the client's binding, which loads it at run
// time. The functions without a name are reached by their fixed ordinals; all use one calling
// convention, SKINAPI.
#include <windows.h>

#define SKINAPI __stdcall

// Sent to the registered frame when its title-bar skin button is clicked; wParam points to the
// button's rectangle in window coordinates (valid during the call).
constexpr UINT WM_SKIN_MENU_BUTTON = 0x724;

enum SkinOrdinal : WORD {
    SKIN_ORDINAL_LOAD = 1,            // BOOL (skin.ini path, flags)
    SKIN_ORDINAL_EXIT = 2,            // BOOL ()
    SKIN_ORDINAL_SWITCH = 3,          // BOOL (skin.ini path, flags)
    SKIN_ORDINAL_REGISTER_FRAME = 4,  // BOOL (frame window, flags)
    SKIN_ORDINAL_WINDOW_HIDING = 5,   // void (window)
    SKIN_ORDINAL_EXCLUDE = 6,         // void (control window)
    SKIN_ORDINAL_COLOR = 7,           // COLORREF (index)
};

// Colour indexes of the skin colour function.
enum SkinColorIndex {
    SKIN_COLOR_DIALOG = 0,     // dialog background
    SKIN_COLOR_TEXT = 1,       // dialog text
    SKIN_COLOR_SEPARATOR = 2,  // separator lines
    SKIN_COLOR_BUTTON = 3,     // the title-bar skin button
    SKIN_COLOR_COUNT = 4,
};

typedef BOOL(SKINAPI* SkinLoadFn)(LPCSTR iniPath, int flags);
typedef BOOL(SKINAPI* SkinExitFn)();
typedef BOOL(SKINAPI* SkinSwitchFn)(LPCSTR iniPath, int flags);
typedef BOOL(SKINAPI* SkinRegisterFrameFn)(HWND frame, int flags);
typedef void(SKINAPI* SkinWindowHidingFn)(HWND window);
typedef void(SKINAPI* SkinExcludeFn)(HWND control);
typedef COLORREF(SKINAPI* SkinColorFn)(int index);
// The named exports.
typedef HBITMAP(SKINAPI* SkinGetBitmapResFn)(LPCSTR name);            // "skinppGetBitmapRes"
typedef BOOL(SKINAPI* SkinSetBackgroundDCFn)(HWND window, HDC dc);    // "skinppSetBackgroundDC"
typedef BOOL(SKINAPI* SkinSetDialogEraseBkgndFn)(HWND dialog, BOOL erase);  // "skinppSetDialogEraseBkgnd"
