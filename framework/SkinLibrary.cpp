/*
 * Loads the skin library and forwards calls through a table of function pointers. Load fills a
 * local table and keeps it only when complete, and Unload clears it. Each forwarding method tests
 * its own pointer, so a call before Load or after Unload returns FALSE, black or null, or does
 * nothing.
 */
#include "framework/SkinLibrary.h"

namespace {

// Looks up one export by name or ordinal; the pointer is null afterwards when the module lacks it,
// and the result says so.
template <typename Fn>
bool Resolve(HMODULE module, LPCSTR nameOrOrdinal, Fn* fn)
{
    *fn = reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, nameOrOrdinal)));
    return *fn != nullptr;
}

LPCSTR Ordinal(SkinOrdinal ordinal)
{
    // GetProcAddress accepts an ordinal in the low word of its name pointer.
    return MAKEINTRESOURCEA(ordinal);
}

}  // namespace

CSkinLibrary::~CSkinLibrary()
{
    Unload();
}

CSkinLibrary& CSkinLibrary::Get()
{
    static CSkinLibrary library;
    return library;
}

BOOL CSkinLibrary::Load(LPCSTR dllPath)
{
    // The old library goes first, so a failed load leaves nothing loaded rather than the earlier
    // one.
    Unload();
    HMODULE module = LoadLibraryA(dllPath);
    if (!module) return FALSE;
    Exports fn = {};
    // The chain stops at the first export not found; fn is local, so a partial table never reaches
    // the forwarding methods.
    bool complete = Resolve(module, Ordinal(SKIN_ORDINAL_LOAD), &fn.load) &&
                    Resolve(module, Ordinal(SKIN_ORDINAL_EXIT), &fn.exit) &&
                    Resolve(module, Ordinal(SKIN_ORDINAL_SWITCH), &fn.switchSkin) &&
                    Resolve(module, Ordinal(SKIN_ORDINAL_REGISTER_FRAME), &fn.registerFrame) &&
                    Resolve(module, Ordinal(SKIN_ORDINAL_WINDOW_HIDING), &fn.windowHiding) &&
                    Resolve(module, Ordinal(SKIN_ORDINAL_EXCLUDE), &fn.exclude) &&
                    Resolve(module, Ordinal(SKIN_ORDINAL_COLOR), &fn.color) &&
                    Resolve(module, "skinppGetBitmapRes", &fn.getBitmapRes) &&
                    Resolve(module, "skinppSetBackgroundDC", &fn.setBackgroundDC) &&
                    Resolve(module, "skinppSetDialogEraseBkgnd", &fn.setDialogEraseBkgnd);
    if (!complete) {
        FreeLibrary(module);
        return FALSE;
    }
    m_module = module;
    m_fn = fn;
    return TRUE;
}

void CSkinLibrary::Unload()
{
    if (m_module) FreeLibrary(m_module);
    m_module = nullptr;
    // The pointers lead into the released module; a call through one left behind could jump into
    // unmapped code.
    m_fn = {};
}

BOOL CSkinLibrary::LoadSkin(LPCSTR iniPath, int flags)
{
    return m_fn.load ? m_fn.load(iniPath, flags) : FALSE;
}

BOOL CSkinLibrary::ExitSkin()
{
    return m_fn.exit ? m_fn.exit() : FALSE;
}

BOOL CSkinLibrary::SwitchSkin(LPCSTR iniPath, int flags)
{
    return m_fn.switchSkin ? m_fn.switchSkin(iniPath, flags) : FALSE;
}

BOOL CSkinLibrary::RegisterFrame(HWND frame, int flags)
{
    return m_fn.registerFrame ? m_fn.registerFrame(frame, flags) : FALSE;
}

void CSkinLibrary::WindowHiding(HWND window)
{
    if (m_fn.windowHiding) m_fn.windowHiding(window);
}

void CSkinLibrary::ExcludeControl(HWND control)
{
    if (m_fn.exclude) m_fn.exclude(control);
}

COLORREF CSkinLibrary::GetSkinColor(int index)
{
    return m_fn.color ? m_fn.color(index) : RGB(0, 0, 0);
}

HBITMAP CSkinLibrary::GetBitmapRes(LPCSTR name)
{
    return m_fn.getBitmapRes ? m_fn.getBitmapRes(name) : nullptr;
}

BOOL CSkinLibrary::SetBackgroundDC(HWND window, HDC dc)
{
    return m_fn.setBackgroundDC ? m_fn.setBackgroundDC(window, dc) : FALSE;
}

BOOL CSkinLibrary::SetDialogEraseBkgnd(HWND dialog, BOOL erase)
{
    return m_fn.setDialogEraseBkgnd ? m_fn.setDialogEraseBkgnd(dialog, erase) : FALSE;
}
