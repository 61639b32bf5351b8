/*
 * Draws the 54 card faces in two sizes and three blank-card masks, saves each as a BMP named after
 * its resource id, and lists them in cards.rc. A face's id is its base plus its kind, where kinds
 * 0..51 are suit * 13 + rank and 52 and 53 are the jokers. Files go to the current directory. The
 * first failure stops further pictures, but the list is still closed.
 */
#include "tools/resgen/Canvas.h"
#include "tools/resgen/ResGen.h"

#include <cstdio>
#include <string>

namespace {

// Resource ids and sizes of the card-image library.
constexpr int LARGE_FACE_BASE = 28600;
// The large faces take 28600..28653 and the small ones 28660..28713, so more than 60 kinds would
// make the two ranges collide.
constexpr int SMALL_FACE_BASE = 28660;
constexpr int MASK_LARGE = 28597;
constexpr int MASK_SMALL_LANDSCAPE = 28598;
constexpr int MASK_SMALL_PORTRAIT = 28599;
constexpr int FACE_KINDS = 54;  // 4 suits x 13 ranks, then the small and the big joker

// Indexed by kind % 13, so the order here fixes which picture each id shows.
const wchar_t* const RANK_NAMES[13] = {L"3", L"4", L"5", L"6", L"7", L"8", L"9", L"10", L"J", L"Q", L"K", L"A", L"2"};

const DWORD PAPER = Rgb(255, 255, 250);
const DWORD EDGE = Rgb(120, 120, 120);
const DWORD RED = Rgb(200, 16, 32);
const DWORD BLACK = Rgb(20, 20, 20);

// The second rectangle is inset by one pixel with a radius smaller by one, which leaves an even
// rim of the edge colour. The corners outside it stay transparent, and that is where the masks
// made from a blank card become white.
void DrawBlank(CCanvas& c)
{
    c.FillRoundRect({0, 0, c.Width(), c.Height()}, 5, EDGE);
    c.FillRoundRect({1, 1, c.Width() - 1, c.Height() - 1}, 4, PAPER);
}

// One face: the corner index (rank over suit, or the joker's name) fits in the strip that
// stays visible when cards overlap; a large symbol fills the rest.
void DrawFace(CCanvas& c, int kind, bool landscape)
{
    DrawBlank(c);
    int w = c.Width(), h = c.Height();
    if (kind >= 52) {
        bool big = kind == 53;
        DWORD ink = big ? RED : BLACK;
        if (landscape) {
            c.DrawText(big ? L"大王" : L"小王", {3, 1, w - 3, 13}, 11, FW_BOLD, ink, DT_LEFT | DT_TOP | DT_SINGLELINE);
            c.DrawText(L"JOKER", {3, 16, w - 3, h - 3}, 13, FW_BOLD, ink);
        } else {
            c.DrawText(big ? L"大" : L"小", {2, 2, 16, 17}, 13, FW_BOLD, ink, DT_LEFT | DT_TOP | DT_SINGLELINE);
            c.DrawText(L"王", {2, 17, 16, 32}, 13, FW_BOLD, ink, DT_LEFT | DT_TOP | DT_SINGLELINE);
            // Alpha 40 of 255 gives a pale disc, on which the name drawn next in the full ink
            // stays readable.
            c.FillEllipse(w / 2.0 + 5, h / 2.0 + 8, 17, 17, WithAlpha(ink, 40));
            c.DrawText(big ? L"大王" : L"小王", {16, 30, w - 2, h - 20}, 18, FW_BOLD, ink);
            c.DrawText(L"JOKER", {16, h - 22, w - 2, h - 4}, 11, FW_BOLD, ink);
        }
        return;
    }
    // Kind 30, for example, gives suit 2 and rank 4: a red heart with the name "7".
    int suit = kind / 13, rank = kind % 13;
    DWORD ink = (suit == 0 || suit == 2) ? RED : BLACK;
    if (landscape) {
        c.DrawText(RANK_NAMES[rank], {3, 0, 24, 13}, 12, FW_BOLD, ink, DT_LEFT | DT_TOP | DT_SINGLELINE);
        c.FillSuit(suit, {24, 2, 33, 11}, ink);
        c.FillSuit(suit, {w / 2 - 11, 17, w / 2 + 11, h - 6}, ink);
    } else {
        c.DrawText(RANK_NAMES[rank], {1, 2, 16, 17}, 14, FW_BOLD, ink, DT_CENTER | DT_TOP | DT_SINGLELINE);
        c.FillSuit(suit, {3, 19, 13, 29}, ink);
        // The symbol is moved 4 pixels right of the centre to keep clear of the corner index: at
        // width 71 it spans 27..51.
        c.FillSuit(suit, {w / 2 - 12 + 4, h / 2 - 14, w / 2 + 12 + 4, h / 2 + 14}, ink);
        c.DrawText(RANK_NAMES[rank], {w - 22, h - 18, w - 3, h - 2}, 13, FW_BOLD, ink, DT_RIGHT | DT_BOTTOM | DT_SINGLELINE);
    }
}

// The picture is saved first, so the list names only files whose saving succeeded.
bool SaveResource(std::FILE* rc, int id, const CCanvas& c, bool mask)
{
    std::string name = std::to_string(id) + ".bmp";
    if (!(mask ? c.SaveMaskBmp(name.c_str()) : c.SaveBmp(name.c_str()))) return false;
    return std::fprintf(rc, "%d BITMAP \"%s\"\n", id, name.c_str()) > 0;
}

}  // namespace

bool WriteCardImages()
{
    std::FILE* rc = std::fopen("cards.rc", "w");
    if (!rc) return false;
    bool ok = true;
    for (int kind = 0; kind < FACE_KINDS && ok; ++kind) {
        CCanvas large(71, 96), small(68, 50);
        DrawFace(large, kind, false);
        DrawFace(small, kind, true);
        ok = SaveResource(rc, LARGE_FACE_BASE + kind, large, false) &&
             SaveResource(rc, SMALL_FACE_BASE + kind, small, false);
    }
    CCanvas maskLarge(71, 96), maskLandscape(68, 50), maskPortrait(50, 68);
    DrawBlank(maskLarge);
    DrawBlank(maskLandscape);
    DrawBlank(maskPortrait);
    ok = ok && SaveResource(rc, MASK_LARGE, maskLarge, true) &&
         SaveResource(rc, MASK_SMALL_LANDSCAPE, maskLandscape, true) &&
         SaveResource(rc, MASK_SMALL_PORTRAIT, maskPortrait, true);
    // The close stands first in the condition so that it runs even when ok is already false.
    return CloseWrittenFile(rc) && ok;
}
