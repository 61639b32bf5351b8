/*
 * Works out button positions from one constant table. Vertical offsets count from the bottom of
 * the client area, horizontal ones from its left edge, middle or right edge, and a small screen
 * adds a second pair of offsets. Nothing is stored, so rectangles must be asked for again when the
 * client size changes.
 */
#include "game/TableButtons.h"

namespace {

struct ButtonPlace {
    int id;
    // x = dx + small * sx from its origin, y = height + dy + small * sy.
    int dx, sx, dy, sy;
    bool centred;    // x counts from the middle of the width
    bool fromRight;  // x counts from the right edge
    int cx, cy;
    bool font;
};

// The two automatic-play buttons share one place, and so do the two sound buttons; each pair
// overlaps if both are visible.
constexpr ButtonPlace PLACES[] = {
    {IDC_TABLE_START, -35, 0, -214, 0, true, false, 71, 36, true},
    {IDC_TABLE_PASS, -116, 0, -230, 0, true, false, 62, 32, true},
    {IDC_TABLE_PLAY, -25, 0, -230, 0, true, false, 62, 32, true},
    {IDC_TABLE_HINT, 66, 0, -230, 0, true, false, 62, 32, false},
    {IDC_TABLE_LOOK, 2, 0, -35, 0, false, false, 75, 32, true},
    {IDC_TABLE_AUTO_ON, -97, -108, -145, 117, false, true, 67, 28, false},
    {IDC_TABLE_AUTO_OFF, -97, -108, -145, 117, false, true, 67, 28, false},
    {IDC_TABLE_SORT, -97, -39, -107, 79, false, true, 67, 28, false},
    {IDC_TABLE_SOUND_ON, -97, 30, -69, 41, false, true, 67, 28, false},
    {IDC_TABLE_SOUND_OFF, -97, 30, -69, 41, false, true, 67, 28, false},
    {IDC_TABLE_QR, 3, 0, -98, 0, false, false, 87, 68, true},
    {IDC_TABLE_PHONE, 186, 0, -65, 0, false, false, 60, 22, true},
    {IDC_TABLE_QR_CLOSE, 245, 0, -277, 0, false, false, 19, 16, true},
};

const ButtonPlace* FindPlace(int id)
{
    for (const ButtonPlace& place : PLACES) {
        if (place.id == id) return &place;
    }
    return nullptr;
}

}  // namespace

RECT GetTableButtonRect(int id, int width, int height, bool smallScreen)
{
    const ButtonPlace* place = FindPlace(id);
    if (!place) return RECT{0, 0, 0, 0};
    const int s = smallScreen ? 1 : 0;
    // In an 800 x 600 area IDC_TABLE_AUTO_ON stands at (703, 455). On a small screen it moves to
    // (595, 572), with the sort button at 664 and the sound button at 733 in the same row, which
    // ends exactly at the right and bottom edges.
    int x = place->dx + s * place->sx;
    if (place->centred) x += width / 2;
    else if (place->fromRight) x += width;
    const int y = height + place->dy + s * place->sy;
    return RECT{x, y, x + place->cx, y + place->cy};
}

bool UsesTableButtonFont(int id)
{
    const ButtonPlace* place = FindPlace(id);
    return place && place->font;
}
