/*
 * Loads the waiting frames by number and draws the due one at a place worked out from the view's
 * size.
 */
#include "game/WaitAnimation.h"

#include <cstdio>

void CWaitAnimation::Load(const char* programDir)
{
    for (int i = 0; i < FRAMES; ++i) {
        char path[MAX_PATH];
        if (std::snprintf(path, sizeof path, "%sskins\\skin1\\waitsolo%d.png", programDir, i) < MAX_PATH)
            m_frames[i].Load(path, PICTURE_FORMAT_PNG);
    }
}

RECT CWaitAnimation::GetRect(int width, int height)
{
    // A view of 800 x 600 gives left 253, top 436, right 548 and bottom 464.
    return RECT{width / 2 - 147, 3 * height / 4 - 14, width / 2 + 148, 3 * height / 4 + 14};
}

void CWaitAnimation::SetOn(bool on)
{
    m_on = on;
    if (on) m_counter = 0;
}

void CWaitAnimation::Draw(HDC dc, int width, int height) const
{
    if (!m_on) return;
    const RECT rect = GetRect(width, height);
    m_frames[GetFrame()].Draw(dc, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
}
