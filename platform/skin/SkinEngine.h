#pragma once
// The library's process-wide state: the current skin, the skins replaced by a switch (kept, with
// every bitmap they handed out, until the skin is exited), and the windows it paints: registered
// frames (the title-bar button), dialogs whose background it erases, windows whose background
// picture the program handed over, and the push buttons of all of these, drawn from the skin's
// button pictures where it has one for the button's id. All calls come from the windows' thread.
#include "platform/skin/SkinTheme.h"

#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

class CSkinEngine {
public:
    static CSkinEngine& Get();

    BOOL Load(const char* iniPath);
    BOOL Exit();
    BOOL RegisterFrame(HWND frame);
    void WindowHiding(HWND window);
    void ExcludeControl(HWND control);
    COLORREF GetColor(int index);
    HBITMAP GetBitmap(const char* name);
    BOOL SetBackground(HWND window, HDC dc);
    BOOL SetDialogErase(HWND dialog, BOOL erase);
    // The library is unloaded: windows are released, GDI objects freed.
    void Shutdown();

private:
    CSkinEngine();
    ~CSkinEngine();

    static LRESULT FrameProc(HWND, UINT, WPARAM, LPARAM);
    static LRESULT DialogProc(HWND, UINT, WPARAM, LPARAM);
    static LRESULT BackgroundProc(HWND, UINT, WPARAM, LPARAM);
    static LRESULT ButtonProc(HWND, UINT, WPARAM, LPARAM);

    bool IsSkinned();
    void DropBackground(HWND window);
    void Forget(HWND window);
    void RepaintSkinnedWindows();
    // Takes over the drawing of the window's push buttons (its own children, not theirs).
    void SkinButtonsOf(HWND parent);
    void ReleaseButton(HWND button);
    // The picture the button shows now: none while no skin is current, for an excluded button,
    // one with a caption, or an id the skin has no picture for; the system draws those.
    HBITMAP GetButtonPicture(HWND button);
    // Draws the button's picture in the frame of its state; false when it has none.
    bool PaintButton(HWND button, HDC dc);
    void RepaintButton(HWND button);
    void SetButtonHot(HWND button, bool hot);

    std::recursive_mutex m_lock;
    std::unique_ptr<CSkinTheme> m_current;
    std::vector<std::unique_ptr<CSkinTheme>> m_retired;
    std::set<HWND> m_frames;
    std::set<HWND> m_dialogs;
    std::set<HWND> m_excluded;
    std::set<HWND> m_buttons;
    std::set<HWND> m_hotButtons;  // those the mouse is over
    std::map<HWND, HBITMAP> m_backgrounds;  // copies of the pictures handed over, owned
};
