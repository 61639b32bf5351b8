#include "tools/resgen/ResGen.h"

#include <string>

#include "tools/resgen/Canvas.h"

bool WriteTableBitmaps()
{
    // The clock's digit strip: ten 13 x 23 digits side by side on pure green, which the table
    // leaves transparent.
    constexpr int DIGIT_W = 13, DIGIT_H = 23;
    CCanvas digits(10 * DIGIT_W, DIGIT_H, Rgb(0, 255, 0));
    for (int d = 0; d < 10; ++d) {
        const wchar_t text[2] = {wchar_t(L'0' + d), 0};
        digits.DrawText(text, {d * DIGIT_W, 0, (d + 1) * DIGIT_W, DIGIT_H}, 22, FW_BOLD, Rgb(150, 20, 10));
    }
    // One 讨赏 reward: a gold coin on white, which the plate leaves transparent; 28 pixels apart.
    CCanvas reward(24, 24, Rgb(255, 255, 255));
    reward.FillEllipse(12, 12, 11, 11, Rgb(170, 110, 10));
    reward.FillEllipse(12, 12, 9, 9, Rgb(250, 205, 60));
    reward.DrawText(L"赏", {0, 0, 24, 24}, 15, FW_BOLD, Rgb(170, 30, 20));
    return digits.SaveBmp("clockdigits.bmp") && reward.SaveBmp("reward.bmp");
}
