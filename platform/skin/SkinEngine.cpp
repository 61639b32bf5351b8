#include "platform/skin/SkinEngine.h"

#include "platform/skin/SkinButton.h"
#include "platform/skin/SkinTitleButton.h"

#include "platform/skin/SkinHooks.h"

namespace {

// Returned by the frame's hit test over the skin button; the system does nothing with it, so a
// press there only reaches the library.
constexpr LRESULT HT_SKIN_BUTTON = HTOBJECT;

bool PointInSkinButton(HWND frame, LPARAM screenPoint)
{
    RECT button, window;
    if (!GetSkinButtonRect(frame, &button) || !GetWindowRect(frame, &window)) return false;
    // The hit test gives screen coordinates, the button's rectangle is relative to the window. The
    // casts to short keep the sign on monitors left of or above the primary one: with the window
    // at x = -800, a point at -700 becomes 100, while without the cast it would read as 64836.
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
    // The new skin is opened before anything is changed, so a failure leaves the current one in
    // place.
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
    std::set<HWND> frames, dialogs, buttons;
    std::map<HWND, HBITMAP> backgrounds;
    {
        std::lock_guard lock(m_lock);
        frames.swap(m_frames);
        dialogs.swap(m_dialogs);
        buttons.swap(m_buttons);
        backgrounds.swap(m_backgrounds);
        m_excluded.clear();
        m_hotButtons.clear();
        m_current.reset();
        m_retired.clear();
    }
    for (HWND frame : frames) {
        skin_hooks::Remove(frame, FrameProc);
        SetWindowPos(frame, nullptr, 0, 0, 0, 0,
                     SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    for (HWND dialog : dialogs) {
        skin_hooks::Remove(dialog, DialogProc);
        InvalidateRect(dialog, nullptr, TRUE);
    }
    for (auto& entry : backgrounds) {
        skin_hooks::Remove(entry.first, BackgroundProc);
        DeleteObject(entry.second);
    }
    for (HWND button : buttons) {
        skin_hooks::Remove(button, ButtonProc);
        InvalidateRect(button, nullptr, TRUE);
    }
    return TRUE;
}

void CSkinEngine::Shutdown()
{
    Exit();
}

void CSkinEngine::RepaintSkinnedWindows()
{
    // The loops run on copies and without the lock, so a window added or forgotten meanwhile
    // cannot upset the iteration.
    std::set<HWND> frames, dialogs, buttons;
    {
        std::lock_guard lock(m_lock);
        frames = m_frames;
        dialogs = m_dialogs;
        buttons = m_buttons;
    }
    for (HWND frame : frames) RedrawWindow(frame, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
    // Child controls are included because their backgrounds come from the same dialog brush.
    for (HWND dialog : dialogs) RedrawWindow(dialog, nullptr, nullptr, RDW_ERASE | RDW_INVALIDATE | RDW_ALLCHILDREN);
    for (HWND button : buttons) InvalidateRect(button, nullptr, TRUE);
}

BOOL CSkinEngine::RegisterFrame(HWND frame)
{
    if (!IsWindow(frame)) return FALSE;
    if (!skin_hooks::Add(frame, FrameProc)) return FALSE;
    {
        std::lock_guard lock(m_lock);
        m_frames.insert(frame);
    }
    SkinButtonsOf(frame);
    RedrawWindow(frame, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
    return TRUE;
}

void CSkinEngine::WindowHiding(HWND window)
{
    // A hidden window's background picture is stale by the time it shows again; a hidden button
    // loses the mouse without being told and shows again in its normal frame.
    DropBackground(window);
    std::lock_guard lock(m_lock);
    m_hotButtons.erase(window);
}

void CSkinEngine::ExcludeControl(HWND control)
{
    if (!IsWindow(control)) return;
    {
        std::lock_guard lock(m_lock);
        // Remembered even for a control not taken over yet, so that SkinButtonsOf passes it by
        // later and DialogProc leaves its colours to the system.
        m_excluded.insert(control);
        if (!m_buttons.count(control)) return;
    }
    // The program draws it from now on.
    ReleaseButton(control);
    InvalidateRect(control, nullptr, TRUE);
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
    // The picture is handed over on every paint: the copy of the last one is written over while
    // the size stays, rather than megabytes of fresh pages each time.
    HBITMAP previous = nullptr;
    {
        std::lock_guard lock(m_lock);
        auto found = m_backgrounds.find(window);
        if (found != m_backgrounds.end()) previous = found->second;
    }
    BITMAP kept = {};
    const bool reuse = previous && GetObject(previous, sizeof kept, &kept) && kept.bmWidth == desc.bmWidth &&
                       (kept.bmHeight < 0 ? -kept.bmHeight : kept.bmHeight) == height;
    HBITMAP copy = reuse ? previous : CreateCompatibleBitmap(dc, desc.bmWidth, height);
    HDC target = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(target, copy);
    BOOL copied = copy && BitBlt(target, 0, 0, desc.bmWidth, height, dc, 0, 0, SRCCOPY);
    SelectObject(target, old);
    DeleteDC(target);
    if (reuse) return copied;
    if (!copied || !skin_hooks::Add(window, BackgroundProc)) {
        if (copy) DeleteObject(copy);
        return FALSE;
    }
    {
        std::lock_guard lock(m_lock);
        m_backgrounds[window] = copy;
    }
    // The buttons are taken over with the first picture.
    if (previous) DeleteObject(previous);
    else SkinButtonsOf(window);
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
    skin_hooks::Remove(window, BackgroundProc);
    DeleteObject(picture);
}

BOOL CSkinEngine::SetDialogErase(HWND dialog, BOOL erase)
{
    if (!IsWindow(dialog)) return FALSE;
    if (!erase) {
        skin_hooks::Remove(dialog, DialogProc);
        std::lock_guard lock(m_lock);
        m_dialogs.erase(dialog);
        return TRUE;
    }
    if (!skin_hooks::Add(dialog, DialogProc)) return FALSE;
    {
        std::lock_guard lock(m_lock);
        m_dialogs.insert(dialog);
    }
    SkinButtonsOf(dialog);
    return TRUE;
}

void CSkinEngine::SkinButtonsOf(HWND parent)
{
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (!IsPushButton(child)) continue;
        {
            std::lock_guard lock(m_lock);
            if (m_excluded.count(child) || m_buttons.count(child)) continue;
        }
        if (!skin_hooks::Add(child, ButtonProc)) continue;
        {
            std::lock_guard lock(m_lock);
            m_buttons.insert(child);
        }
        InvalidateRect(child, nullptr, TRUE);
    }
}

void CSkinEngine::ReleaseButton(HWND button)
{
    skin_hooks::Remove(button, ButtonProc);
    std::lock_guard lock(m_lock);
    m_buttons.erase(button);
    m_hotButtons.erase(button);
}

HBITMAP CSkinEngine::GetButtonPicture(HWND button)
{
    // Asked at each use, so a button that is given a caption goes back to the system's drawing,
    // and one that loses it gets its picture.
    if (GetWindowTextLengthA(button) > 0) return nullptr;
    std::lock_guard lock(m_lock);
    if (!m_current || m_excluded.count(button)) return nullptr;
    // The handle stays good after the lock is released, because a switch only retires the theme
    // that owns it; Exit is what destroys it.
    return m_current->GetButtonPicture(GetDlgCtrlID(button));
}

bool CSkinEngine::PaintButton(HWND button, HDC dc)
{
    // Held through the drawing so that the theme cannot be destroyed meanwhile. GetButtonPicture
    // takes the lock again, which works only because it is recursive.
    std::lock_guard lock(m_lock);
    HBITMAP picture = GetButtonPicture(button);
    if (!picture) return false;
    DrawButtonPicture(button, dc, picture, GetButtonFrame(button, m_hotButtons.count(button) != 0));
    return true;
}

// Draws at once instead of invalidating, so the system's own drawing is covered without waiting
// for a paint message. A button without a picture keeps what the system drew.
void CSkinEngine::RepaintButton(HWND button)
{
    if (!IsWindowVisible(button)) return;
    HDC dc = GetDC(button);
    if (!dc) return;
    PaintButton(button, dc);
    ReleaseDC(button, dc);
}

void CSkinEngine::SetButtonHot(HWND button, bool hot)
{
    {
        std::lock_guard lock(m_lock);
        // Mouse moves arrive in a stream; only a real change goes on to the tracking and drawing
        // below.
        if ((m_hotButtons.count(button) != 0) == hot) return;
        if (hot) m_hotButtons.insert(button);
        else m_hotButtons.erase(button);
    }
    if (hot) {
        // A leave request is used up by the one message it produces, so it is made anew each time
        // the mouse enters. Without it the button would stay in its hot frame.
        TRACKMOUSEEVENT track = {sizeof track, TME_LEAVE, button, 0};
        TrackMouseEvent(&track);
    }
    RepaintButton(button);
}

void CSkinEngine::Forget(HWND window)
{
    DropBackground(window);
    ReleaseButton(window);
    skin_hooks::Remove(window, FrameProc);
    skin_hooks::Remove(window, DialogProc);
    std::lock_guard lock(m_lock);
    m_frames.erase(window);
    m_dialogs.erase(window);
    m_excluded.erase(window);
}

LRESULT CSkinEngine::FrameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    CSkinEngine& engine = Get();
    switch (message) {
    case WM_NCPAINT:
    case WM_NCACTIVATE:
    case WM_SETTEXT: {
        LRESULT result = skin_hooks::CallNextHook(window, message, wParam, lParam);
        if (engine.IsSkinned()) PaintSkinButton(window, engine.GetColor(SKIN_COLOR_BUTTON));
        return result;
    }
    case WM_NCHITTEST: {
        LRESULT hit = skin_hooks::CallNextHook(window, message, wParam, lParam);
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
    return skin_hooks::CallNextHook(window, message, wParam, lParam);
}

LRESULT CSkinEngine::DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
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
    return skin_hooks::CallNextHook(window, message, wParam, lParam);
}

LRESULT CSkinEngine::BackgroundProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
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
    return skin_hooks::CallNextHook(window, message, wParam, lParam);
}

LRESULT CSkinEngine::ButtonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    CSkinEngine& engine = Get();
    switch (message) {
    case WM_PAINT: {
        if (!engine.GetButtonPicture(window)) break;
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        engine.PaintButton(window, dc);
        EndPaint(window, &paint);
        return 0;
    }
    case WM_PRINTCLIENT:
        if (engine.PaintButton(window, HDC(wParam))) return 0;
        break;
    case WM_ERASEBKGND:
        if (engine.GetButtonPicture(window)) return 1;
        break;
    case WM_MOUSEMOVE:
        engine.SetButtonHot(window, true);
        break;
    case WM_MOUSELEAVE:
        engine.SetButtonHot(window, false);
        break;
    // The system draws the button at once on these, outside its paint message: the picture is laid
    // over that drawing.
    case BM_SETSTATE:
    case BM_SETSTYLE:
    case WM_ENABLE:
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_UPDATEUISTATE:
    case WM_SETTEXT: {
        LRESULT result = skin_hooks::CallNextHook(window, message, wParam, lParam);
        engine.RepaintButton(window);
        return result;
    }
    case WM_NCDESTROY:
        engine.Forget(window);
        break;
    }
    return skin_hooks::CallNextHook(window, message, wParam, lParam);
}
