// The client's own icons: the emoticon button's smiling face.
#include "tools/resgen/Canvas.h"
#include "tools/resgen/ResGen.h"

// Starts from a transparent surface; the darker disc, half a pixel larger in radius on each side
// than a one-pixel-smaller yellow one, shows as the outline.
bool WriteIcons()
{
    CCanvas face(16, 16);
    face.FillEllipse(8, 8, 7.5, 7.5, Rgb(120, 90, 10));
    face.FillEllipse(8, 8, 6.5, 6.5, Rgb(250, 210, 40));
    face.FillEllipse(5.5, 6, 1.2, 1.5, Rgb(40, 30, 10));
    face.FillEllipse(10.5, 6, 1.2, 1.5, Rgb(40, 30, 10));
    // The mouth is the lower part of a ring round (8, 8.5), between radii of about 2.83 and 4.
    face.FillShape({3, 8, 13, 13}, Rgb(40, 30, 10), [](double x, double y) {
        const double dx = x - 8, dy = y - 8.5;
        const double r = dx * dx + dy * dy;
        return dy > 0.5 && r < 16 && r > 8;
    });
    return face.SaveIco("emoticon.ico");
}
