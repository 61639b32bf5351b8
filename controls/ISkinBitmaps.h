#pragma once
// Where skinned controls take their bitmaps from: the skin library of the running skin, which
// keeps the bitmaps it hands out. Controls hold the handles, never delete them.
#include <windows.h>

class ISkinBitmaps {
public:
    virtual ~ISkinBitmaps() = default;
    // The skin's bitmap of that name, or null when the skin has none.
    virtual HBITMAP GetBitmapRes(LPCSTR name) = 0;
};
