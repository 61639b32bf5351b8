// kwcardres.dll holds nothing but bitmaps: the card faces and masks, by resource id.
#include <windows.h>

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID)
{
    return TRUE;
}
