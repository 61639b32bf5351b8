/*
 * Keeps two pictures, the phone and the code, and draws the second inside the first. Both
 * rectangles are worked out from the view's height at each call, so nothing has to be updated when
 * the view is resized.
 */
#include "game/QrPanel.h"

#include <cstdio>

#include "game/QrBitmap.h"

namespace {
// The phone picture's screen: its rectangle less these margins.
constexpr int SCREEN_LEFT = 29, SCREEN_TOP = 40, SCREEN_RIGHT = 32, SCREEN_BOTTOM = 120;
constexpr int PHONE_LEFT = 85, PHONE_BOTTOM_MARGIN = 30;
}  // namespace

std::string CQrPanel::GetPhonePath(const char* programDir)
{
    char path[MAX_PATH];
    const int length = std::snprintf(path, sizeof path, "%sskins\\skin1\\phone_erweima.png", programDir);
    return length >= 0 && length < MAX_PATH ? path : "";
}

bool CQrPanel::LoadPhone(const char* programDir)
{
    const std::string path = GetPhonePath(programDir);
    return !path.empty() && m_phone.Load(path.c_str(), PICTURE_FORMAT_PNG);
}

bool CQrPanel::Render(HDC dc, const char* text)
{
    HBITMAP bitmap = RenderQrBitmap(dc, text);
    if (!bitmap) return false;
    // The bitmap from RenderQrBitmap is owned here and is deleted whether or not the picture could
    // be made from it.
    const bool made = m_code.CreateFromHBITMAP(bitmap);
    DeleteObject(bitmap);
    return made;
}

RECT CQrPanel::GetPhoneRect(int viewHeight) const
{
    const int bottom = viewHeight - PHONE_BOTTOM_MARGIN;
    return RECT{PHONE_LEFT, bottom - m_phone.GetHeight(), PHONE_LEFT + m_phone.GetWidth(), bottom};
}

RECT CQrPanel::GetCodeRect(int viewHeight) const
{
    // With a view 600 high and a phone picture of 200 x 300, the phone is (85, 270, 285, 570) and
    // the code (114, 310, 253, 450).
    const RECT phone = GetPhoneRect(viewHeight);
    return RECT{phone.left + SCREEN_LEFT, phone.top + SCREEN_TOP, phone.right - SCREEN_RIGHT,
                phone.bottom - SCREEN_BOTTOM};
}

void CQrPanel::Draw(HDC dc, int viewHeight) const
{
    if (!m_shown) return;
    const RECT phone = GetPhoneRect(viewHeight);
    m_phone.Draw(dc, phone.left, phone.top);
    const RECT code = GetCodeRect(viewHeight);
    // A phone picture at most 61 wide or 160 high leaves no room between the margins, and the code
    // is skipped.
    if (code.right > code.left && code.bottom > code.top)
        m_code.Draw(dc, code.left, code.top, code.right - code.left, code.bottom - code.top);
}
