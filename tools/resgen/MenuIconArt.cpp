// The control tests' menu pictures: three 16 x 15 cells whose colours the tests read back.
#include "tools/resgen/Canvas.h"
#include "tools/resgen/ResGen.h"

bool WriteMenuIcons()
{
    // On silver, a red, a blue and a green square, each over a dark grey line, with a white dot
    // at the top right; only the 16 standard colours, so the 4-bit copy keeps every pixel.
    CCanvas icons(3 * 16, 15, Rgb(192, 192, 192));
    const DWORD squares[3] = {Rgb(255, 0, 0), Rgb(0, 0, 255), Rgb(0, 255, 0)};
    for (int i = 0; i < 3; ++i) {
        const int left = 16 * i;
        icons.FillRect({left + 2, 2, left + 14, 13}, squares[i]);
        icons.FillRect({left + 2, 13, left + 14, 14}, Rgb(128, 128, 128));
        icons.FillRect({left + 14, 2, left + 15, 3}, Rgb(255, 255, 255));
    }
    return icons.SaveBmp16("MenuIcons16.bmp") && icons.SaveBmp("MenuIcons24.bmp");
}
