/*
 * Builds the frame paths, loads the pictures and draws the frame the step counter selects.
 * Switching on rewinds the counter; switching off leaves it, and Draw then does nothing.
 */
#include "game/WaitAnimation.h"

#include <cstdio>

std::string CWaitAnimation::GetFramePath(const char* programDir, int frame)
{
    char path[MAX_PATH];
    const int length = std::snprintf(path, sizeof path, "%sskins\\skin1\\waitsolo%d.png", programDir, frame);
    return length >= 0 && length < MAX_PATH ? path : "";
}

void CWaitAnimation::Load(const char* programDir)
{
    for (int i = 0; i < FRAMES; ++i) {
        const std::string path = GetFramePath(programDir, i);
        if (!path.empty()) m_frames[i].Load(path.c_str(), PICTURE_FORMAT_PNG);
    }
}

RECT CWaitAnimation::GetRect(int width, int height)
{
    // A view of 800 x 600 gives left 253, top 436, right 548 and bottom 464, centred on (400,
    // 450).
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
