#pragma once
// The four-frame animation the table shows while a random-seating room looks for players: which
// frame is due and where it stands. The table view runs its timer and invalidates its rectangle.
// User-interface thread only; the animation owns its pictures.
#include <windows.h>

#include <string>

#include "platform/image/Picture.h"

constexpr UINT_PTR TIMER_WAIT_ANIMATION = 21;
constexpr UINT WAIT_ANIMATION_MS = 500;

class CWaitAnimation {
public:
    static constexpr int FRAMES = 4;

    // "skins\skin1\waitsolo0.png" .. "waitsolo3.png" under the program folder (with its closing
    // backslash); a frame that fails to load is not drawn.
    void Load(const char* programDir);
    // The file of one frame under the program's folder; empty when longer than a path.
    static std::string GetFramePath(const char* programDir, int frame);
    // 295 x 28 pixels at three quarters of the view's height.
    static RECT GetRect(int width, int height);
    // Switched on, it starts again from the first frame.
    void SetOn(bool on);
    bool IsOn() const { return m_on; }
    void Step() { ++m_counter; }
    int GetFrame() const { return m_counter % FRAMES; }
    // While on: the due frame stretched into the rectangle.
    void Draw(HDC dc, int width, int height) const;

private:
    CPicture m_frames[FRAMES];
    bool m_on = false;
    unsigned m_counter = 0;
};
