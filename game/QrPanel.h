#pragma once
// The table's phone panel: a QR code that the server sends for the phone app, drawn inside a
// picture of a phone at the bottom left of the table, and the phone link its button opens.
// The table view shows or hides it with its buttons and draws it as part of the table.
// User-interface thread only; the panel owns its pictures.
#include <windows.h>

#include <string>

#include "game/PhoneLink.h"
#include "platform/image/Picture.h"

class CQrPanel {
public:
    // "skins\skin1\phone_erweima.png" under the program folder (with its closing backslash).
    bool LoadPhone(const char* programDir);
    // The phone picture's file under the program's folder; empty when longer than a path.
    static std::string GetPhonePath(const char* programDir);
    // The code of the text, made for dc; false (the old code kept) when it cannot be encoded.
    bool Render(HDC dc, const char* text);

    bool IsShown() const { return m_shown; }
    void SetShown(bool shown) { m_shown = shown; }
    CPhoneLink& GetLink() { return m_link; }
    const CPicture& GetCode() const { return m_code; }

    // The phone at its own size, its left edge at 85 and its bottom 30 pixels above the view's
    // bottom; the code within the phone's screen.
    RECT GetPhoneRect(int viewHeight) const;
    RECT GetCodeRect(int viewHeight) const;
    // While shown: the phone, then the code stretched into its screen.
    void Draw(HDC dc, int viewHeight) const;

private:
    CPicture m_code;
    CPicture m_phone;
    bool m_shown = false;
    CPhoneLink m_link;
};
