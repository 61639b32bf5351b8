// The pictures the test hall provides in its Share folder: user portraits and emoticons.
#include "tools/resgen/Canvas.h"
#include "tools/resgen/ResGen.h"

#include <string>

namespace {

constexpr int HALL_PORTRAITS = 4;
constexpr int HALL_FACES = 8;
constexpr DWORD PORTRAIT_MASK = Rgb(0, 128, 128);  // the client's mask colour, COLORREF 0x808000

// Expects a non-negative index. The ids used here start at 1, so 1..7 take the second to the last
// colour and 8 wraps round to the first.
DWORD Shade(int i)
{
    static const DWORD shades[] = {Rgb(200, 90, 60), Rgb(60, 130, 200), Rgb(90, 170, 80), Rgb(190, 150, 40),
                                   Rgb(150, 80, 170), Rgb(40, 160, 160), Rgb(210, 110, 150), Rgb(120, 120, 120)};
    return shades[i % 8];
}

}  // namespace

// Draws a head over shoulders on the mask colour and saves "1_0.bmp" to "4_0.bmp". The shoulders'
// ellipse is centred on the bottom edge, so only its upper half shows.
bool WriteHallPortraits()
{
    for (int id = 1; id <= HALL_PORTRAITS; ++id) {
        CCanvas c(32, 32, PORTRAIT_MASK);
        c.FillEllipse(16, 12, 7, 8, Rgb(240, 205, 170));
        c.FillEllipse(16, 32, 13, 10, Shade(id));
        if (!c.SaveBmp((std::to_string(id) + "_0.bmp").c_str())) return false;
    }
    return true;
}

// Saves "1.bmp" to "8.bmp", which differ only in the face's colour. It stops at the first picture
// that cannot be saved.
bool WriteHallFaces()
{
    for (int id = 1; id <= HALL_FACES; ++id) {
        CCanvas c(24, 24, Rgb(255, 255, 255));
        c.FillEllipse(12, 12, 10, 10, Shade(id));
        c.FillEllipse(8, 9, 2, 2, Rgb(20, 20, 20));
        c.FillEllipse(16, 9, 2, 2, Rgb(20, 20, 20));
        c.FillRect({7, 15, 17, 17}, Rgb(20, 20, 20));
        if (!c.SaveBmp((std::to_string(id) + ".bmp").c_str())) return false;
    }
    return true;
}
