#include "platform/skin/SkinEngine.h"

#include "platform/skin/SkinTitleButton.h"

#include <commctrl.h>

namespace {

// Returned by the frame's hit test over the skin button; the system does nothing with it, so a
// press there only reaches the library.
constexpr LRESULT HT_SKIN_BUTTON = HTOBJECT;

bool PointInSkinButton(HWND frame, LPARAM screenPoint)
{
    RECT button, window;
    if (!GetSkinButtonRect(frame, &button) || !GetWindowRect(frame, &window)) return false;
    POINT p = {short(LOWORD(screenPoint)) - window.left, short(HIWORD(screenPoint)) - window.top};
    return PtInRect(&button, p) != FALSE;
}

}  // namespace

CSkinEngine& CSkinEngine::Get()
{
    static CSkinEngine engine;
    return engine;
}

CSkinEngine::CSkinEngine() = default;

CSkinEngine::~CSkinEngine() = default;

bool CSkinEngine::IsSkinned()
{
    std::lock_guard lock(m_lock);
    return m_current != nullptr;
}

BOOL CSkinEngine::Load(const char* iniPath)
{
    std::unique_ptr<CSkinTheme> theme = CSkinTheme::Open(iniPath);
    if (!theme) return FALSE;
    {
        std::lock_guard lock(m_lock);
        // Bitmaps of the replaced skin may still be held by the program.
        if (m_current) m_retired.push_back(std::move(m_current));
        m_current = std::move(theme);
    }
    RepaintSkinnedWindows();
    return TRUE;
}

BOOL CSkinEngine::Exit()
{
    std::set<HWND> frames, dialogs;
    std::map<HWND, HBITMAP> backgrounds;
    {
        std::lock_guard lock(m_lock);
        frames.swap(m_frames);
        dialogs.swap(m_dialogs);
        backgrounds.swap(m_backgrounds);
        m_excluded.clear();
        m_current.reset();
        m_retired.clear();
    }
    for (HWND frame : frames) {
        RemoveWindowSubclass(frame, FrameProc, 0);
        SetWindowPos(frame, nullptr, 0, 0, 0, 0,
                     SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    for (HWND dialog : dialogs) {
        RemoveWindowSubclass(dialog, DialogProc, 0);
        InvalidateRect(dialog, nullptr, TRUE);
    }
    for (auto& entry : backgrounds) {
        RemoveWindowSubclass(entry.first, BackgroundProc, 0);
        DeleteObject(entry.second);
    }
    return TRUE;
}

void CSkinEngine::Shutdown()
{
    Exit();
}

void CSkinEngine::RepaintSkinnedWindows()
{
    std::set<HWND> frames, dialogs;
    {
        std::lock_guard lock(m_lock);
        frames = m_frames;
        dialogs = m_dialogs;
    }
    for (HWND frame : frames) RedrawWindow(frame, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
    for (HWND dialog : dialogs) RedrawWindow(dialog, nullptr, nullptr, RDW_ERASE | RDW_INVALIDATE | RDW_ALLCHILDREN);
}

BOOL CSkinEngine::RegisterFrame(HWND frame)
{
    if (!IsWindow(frame)) return FALSE;
    if (!SetWindowSubclass(frame, FrameProc, 0, 0)) return FALSE;
    {
        std::lock_guard lock(m_lock);
        m_frames.insert(frame);
    }
    RedrawWindow(frame, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
    return TRUE;
}

void CSkinEngine::WindowHiding(HWND window)
{
    // A hidden window's background picture is stale by the time it shows again.
    DropBackground(window);
}

void CSkinEngine::ExcludeControl(HWND control)
{
    if (!IsWindow(control)) return;
    std::lock_guard lock(m_lock);
    m_excluded.insert(control);
}

COLORREF CSkinEngine::GetColor(int index)
{
    std::lock_guard lock(m_lock);
    return m_current ? m_current->GetColor(index) : SkinDefaultColor(index);
}

HBITMAP CSkinEngine::GetBitmap(const char* name)
{
    std::lock_guard lock(m_lock);
    return m_current ? m_current->GetBitmap(name) : nullptr;
}

BOOL CSkinEngine::SetBackground(HWND window, HDC dc)
{
    if (!IsWindow(window) || !dc) return FALSE;
    HBITMAP source = static_cast<HBITMAP>(GetCurrentObject(dc, OBJ_BITMAP));
    BITMAP desc = {};
    if (!source || !GetObject(source, sizeof desc, &desc) || desc.bmWidth <= 0 || desc.bmHeight == 0) return FALSE;
    int height = desc.bmHeight < 0 ? -desc.bmHeight : desc.bmHeight;
    HBITMAP copy = CreateCompatibleBitmap(dc, desc.bmWidth, height);
    HDC target = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(target, copy);
    BOOL copied = copy && BitBlt(target, 0, 0, desc.bmWidth, height, dc, 0, 0, SRCCOPY);
    SelectObject(target, old);
    DeleteDC(target);
    if (!copied || !SetWindowSubclass(window, BackgroundProc, 0, 0)) {
        if (copy) DeleteObject(copy);
        return FALSE;
    }
    HBITMAP previous = nullptr;
    {
        std::lock_guard lock(m_lock);
        HBITMAP& slot = m_backgrounds[window];
        previous = slot;
        slot = copy;
    }
    if (previous) DeleteObject(previous);
    return TRUE;
}

void CSkinEngine::DropBackground(HWND window)
{
    HBITMAP picture = nullptr;
    {
        std::lock_guard lock(m_lock);
        auto found = m_backgrounds.find(window);
        if (found == m_backgrounds.end()) return;
        picture = found->second;
        m_backgrounds.erase(found);
    }
    RemoveWindowSubclass(window, BackgroundProc, 0);
    DeleteObject(picture);
}

BOOL CSkinEngine::SetDialogErase(HWND dialog, BOOL erase)
{
    if (!IsWindow(dialog)) return FALSE;
    if (!erase) {
        RemoveWindowSubclass(dialog, DialogProc, 0);
        std::lock_guard lock(m_lock);
        m_dialogs.erase(dialog);
        return TRUE;
    }
    if (!SetWindowSubclass(dialog, DialogProc, 0, 0)) return FALSE;
    std::lock_guard lock(m_lock);
    m_dialogs.insert(dialog);
    return TRUE;
}

void CSkinEngine::Forget(HWND window)
{
    DropBackground(window);
    RemoveWindowSubclass(window, FrameProc, 0);
    RemoveWindowSubclass(window, DialogProc, 0);
    std::lock_guard lock(m_lock);
    m_frames.erase(window);
    m_dialogs.erase(window);
    m_excluded.erase(window);
}

LRESULT CALLBACK CSkinEngine::FrameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR)
{
    CSkinEngine& engine = Get();
    switch (message) {
    case WM_NCPAINT:
    case WM_NCACTIVATE:
    case WM_SETTEXT: {
        LRESULT result = DefSubclassProc(window, message, wParam, lParam);
        if (engine.IsSkinned()) PaintSkinButton(window, engine.GetColor(SKIN_COLOR_BUTTON));
        return result;
    }
    case WM_NCHITTEST: {
        LRESULT hit = DefSubclassProc(window, message, wParam, lParam);
        if (hit == HTCAPTION && engine.IsSkinned() && PointInSkinButton(window, lParam)) return HT_SKIN_BUTTON;
        return hit;
    }
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK: {
        RECT button;
        if (wParam != WPARAM(HT_SKIN_BUTTON) || !engine.IsSkinned() || !GetSkinButtonRect(window, &button)) break;
        SendMessageA(window, WM_SKIN_MENU_BUTTON, WPARAM(&button), 0);
        return 0;
    }
    case WM_NCDESTROY:
        engine.Forget(window);
        break;
    }
    return DefSubclassProc(window, message, wParam, lParam);
}

LRESULT CALLBACK CSkinEngine::DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR)
{
    CSkinEngine& engine = Get();
    switch (message) {
    case WM_ERASEBKGND: {
        HBRUSH brush = nullptr;
        {
            std::lock_guard lock(engine.m_lock);
            if (engine.m_current) brush = engine.m_current->GetDialogBrush();
        }
        if (!brush) break;
        RECT client;
        GetClientRect(window, &client);
        FillRect(HDC(wParam), &client, brush);
        return 1;
    }
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN: {
        HBRUSH brush = nullptr;
        COLORREF text = 0;
        {
            std::lock_guard lock(engine.m_lock);
            if (engine.m_current && !engine.m_excluded.count(HWND(lParam))) {
                brush = engine.m_current->GetDialogBrush();
                text = engine.m_current->GetColor(SKIN_COLOR_TEXT);
            }
        }
        if (!brush) break;
        SetBkMode(HDC(wParam), TRANSPARENT);
        SetTextColor(HDC(wParam), text);
        return LRESULT(brush);
    }
    case WM_NCDESTROY:
        engine.Forget(window);
        break;
    }
    return DefSubclassProc(window, message, wParam, lParam);
}

LRESULT CALLBACK CSkinEngine::BackgroundProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR)
{
    CSkinEngine& engine = Get();
    if (message == WM_ERASEBKGND) {
        std::lock_guard lock(engine.m_lock);
        auto found = engine.m_backgrounds.find(window);
        if (found != engine.m_backgrounds.end()) {
            HDC source = CreateCompatibleDC(HDC(wParam));
            HGDIOBJ old = SelectObject(source, found->second);
            BITMAP desc = {};
            GetObject(found->second, sizeof desc, &desc);
            BitBlt(HDC(wParam), 0, 0, desc.bmWidth, desc.bmHeight, source, 0, 0, SRCCOPY);
            SelectObject(source, old);
            DeleteDC(source);
            return 1;
        }
    } else if (message == WM_NCDESTROY) {
        engine.Forget(window);
    }
    return DefSubclassProc(window, message, wParam, lParam);
}
