// The exported functions of vnSkin.dll (numbers and names in vnSkin.def).
#include "platform/skin/SkinEngine.h"

extern "C" {

BOOL SKINAPI SkinLoad(LPCSTR iniPath, int /*flags*/)
{
    return CSkinEngine::Get().Load(iniPath);
}

BOOL SKINAPI SkinExit()
{
    return CSkinEngine::Get().Exit();
}

BOOL SKINAPI SkinSwitch(LPCSTR iniPath, int /*flags*/)
{
    return CSkinEngine::Get().Load(iniPath);
}

BOOL SKINAPI SkinRegisterFrame(HWND frame, int /*flags*/)
{
    return CSkinEngine::Get().RegisterFrame(frame);
}

void SKINAPI SkinWindowHiding(HWND window)
{
    CSkinEngine::Get().WindowHiding(window);
}

void SKINAPI SkinExcludeControl(HWND control)
{
    CSkinEngine::Get().ExcludeControl(control);
}

COLORREF SKINAPI SkinGetColor(int index)
{
    return CSkinEngine::Get().GetColor(index);
}

HBITMAP SKINAPI skinppGetBitmapRes(LPCSTR name)
{
    return CSkinEngine::Get().GetBitmap(name);
}

BOOL SKINAPI skinppSetBackgroundDC(HWND window, HDC dc)
{
    return CSkinEngine::Get().SetBackground(window, dc);
}

BOOL SKINAPI skinppSetDialogEraseBkgnd(HWND dialog, BOOL erase)
{
    return CSkinEngine::Get().SetDialogErase(dialog, erase);
}

BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID reserved)
{
    // Unloaded while the process goes on: no window may keep a procedure of this library.
    if (reason == DLL_PROCESS_DETACH && !reserved) CSkinEngine::Get().Shutdown();
    return TRUE;
}

}  // extern "C"
