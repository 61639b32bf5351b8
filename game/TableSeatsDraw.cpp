// Seat plates: where plates, marks and the clock stand, and their drawing and repaints.
#include "game/TableSeats.h"

#include <cstdio>
#include <cstring>

#include <algorithm>

#include "framework/GameDraw.h"
#include "game/CardArea.h"
#include "game/GameAppParts.h"
#include "game/TableRepaint.h"

namespace {

constexpr COLORREF PLATE_COLOR = RGB(0x0c, 0x49, 0x36);
// Depth of the strip ColouredPart leaves unfilled. The plate is 58 deep, so 28 remain for the
// name, the 28 that DrawPlate centres its text in.
constexpr int MARKER_STRIP = 30;
constexpr int READY_W = 76, READY_H = 38;
constexpr int DIGIT_W = 13, DIGIT_H = 23;
constexpr UINT IDB_CLOCK_DIGITS = 160;
constexpr UINT IDB_REWARD_MARKER = 271;
constexpr COLORREF PLATE_TEXT = RGB(0xff, 0xff, 0xff);
constexpr COLORREF PLATE_TEXT_READY = RGB(0xff, 0xff, 0x00);
// Markers beyond this many run past the plate's end.
constexpr int MARKERS_ON_PLATE = 9;
// How far the repaint area reaches past the plate for the banker mark, which starts 50 before the
// left and own plates and 5 below the right one.
constexpr int BANKER_MARK_REACH = 60;
// Seat 0's text runs downwards, seat 2's upwards.
constexpr int SEAT_ESCAPEMENT[SEAT_PLATES] = {2700, 0, 900, 0};

// The plate without the strip that faces the table centre.
RECT ColouredPart(const RECT& plate, int seat)
{
    RECT part = plate;
    switch (seat) {
    case SEAT_LEFT: part.right -= MARKER_STRIP; break;
    case SEAT_TOP: part.bottom -= MARKER_STRIP; break;
    case SEAT_RIGHT: part.left += MARKER_STRIP; break;
    default: part.top += MARKER_STRIP; break;
    }
    return part;
}

// The caller owns the font and deletes it. Escapement is in tenths of a degree, so 2700 turns the
// text to run down and 900 to run up; orientation is kept equal so that the letters turn with the
// line.
HFONT MakeSeatFont(int seat, int height = -16, int weight = FW_NORMAL)
{
    LOGFONTA font = {};
    GetObjectA(GetStockObject(DEFAULT_GUI_FONT), sizeof font, &font);
    font.lfHeight = height;
    font.lfWeight = weight;
    font.lfEscapement = font.lfOrientation = SEAT_ESCAPEMENT[seat];
    if (font.lfEscapement) font.lfClipPrecision = CLIP_LH_ANGLES;
    return CreateFontIndirectA(&font);
}

// Puts the previous font back before returning, because callers delete theirs afterwards and a
// font still selected into a DC must not be deleted.
void TextAt(CDC& dc, HFONT font, POINT at, const char* text)
{
    const HGDIOBJ old = SelectObject(dc, font);
    TextOutA(dc, at.x, at.y, text, static_cast<int>(std::strlen(text)));
    SelectObject(dc, old);
}

}  // namespace

void GetClockDigits(int countdown, int digits[2])
{
    // Tick can take the countdown below zero, so it is clamped before it is split: 7 gives 0 and
    // 7, -3 gives 0 and 0, 120 gives 9 and 9.
    const int shown = std::clamp(countdown, 0, 99);
    digits[0] = shown / 10;
    digits[1] = shown % 10;
}

SIZE CTableSeats::ViewSize() const
{
    return m_host ? m_host->GetAreaSize() : SIZE{0, 0};
}

// Side plates are the 250 x 58 plate stood on end, their middle 50 above the middle of the view.
// At 800 x 600 the own plate is {275, 542, 525, 600} and the left one {0, 125, 58, 375}. Another
// seat number gives an empty rectangle, for which RepaintTableArea does nothing.
RECT CTableSeats::GetPlateRect(int seat) const
{
    const SIZE view = ViewSize();
    const int w = view.cx, h = view.cy, pw = GetPlateWidth(), ph = GetPlateHeight();
    switch (seat) {
    case SEAT_LEFT: return RECT{0, h / 2 - 175, ph, h / 2 + 75};
    case SEAT_TOP: return RECT{w / 2 - pw / 2, 0, w / 2 + pw / 2, ph};
    case SEAT_RIGHT: return RECT{w - ph, h / 2 - 175, w, h / 2 + 75};
    case SEAT_OWN: return RECT{w / 2 - pw / 2, h - ph, w / 2 + pw / 2, h};
    default: return RECT{0, 0, 0, 0};
    }
}

RECT CTableSeats::GetClockRect(int seat) const
{
    const SIZE view = ViewSize();
    const int w = view.cx, h = view.cy;
    POINT at{0, 0};
    switch (seat) {
    case SEAT_LEFT: at = POINT{136, h / 2 - 77}; break;
    case SEAT_TOP: at = POINT{w / 2 - 23, 126}; break;
    // Mirrors the left clock: 183 is its distance of 136 plus the clock's width of 47.
    case SEAT_RIGHT: at = POINT{w - 183, h / 2 - 77}; break;
    case SEAT_OWN: at = POINT{w / 2 - 194, h - 250}; break;
    default: return RECT{0, 0, 0, 0};
    }
    return RECT{at.x, at.y, at.x + CLOCK_WIDTH, at.y + CLOCK_HEIGHT};
}

// Left and right mirror each other: 176 is the gap of 100 plus the mark's width of 76. The 87
// centres the mark on a plate 250 long, (250 - 76) / 2. An unknown seat falls into the last case,
// so callers check the seat first.
POINT CTableSeats::GetReadyMarkPos(int seat) const
{
    const RECT p = GetPlateRect(seat);
    switch (seat) {
    case SEAT_LEFT: return POINT{p.right + 100, p.top + 107};
    case SEAT_TOP: return POINT{p.left + 87, p.bottom + 150};
    case SEAT_RIGHT: return POINT{p.left - 176, p.top + 107};
    default: return POINT{p.left + 87, p.top - 150};
    }
}

POINT CTableSeats::GetBankerMarkPos(int seat) const
{
    const RECT p = GetPlateRect(seat);
    switch (seat) {
    case SEAT_LEFT: return POINT{p.left, p.top - 50};
    case SEAT_RIGHT: return POINT{p.right - 29, p.bottom + 5};
    default: return POINT{p.left - 50, p.bottom - 29};
    }
}

// Not const because it stores the composed text in the plate. It reaches outside the plate's
// rectangle for the banker mark and for surplus reward markers, so a repaint has to cover
// GetPlateRepaintRect and not just GetPlateRect.
void CTableSeats::DrawPlate(CDC& dc, int seat)
{
    if (!IsSeat(seat)) return;
    SeatPlate& plate = m_plates[seat];
    const RECT rect = GetPlateRect(seat);
    const RECT part = ColouredPart(rect, seat);
    const IGameAppParts* parts = GetGameAppParts();
    HBRUSH fill = CreateSolidBrush(plate.Banker && parts ? parts->GetBankerColor() : PLATE_COLOR);
    FillRect(dc, &part, fill);
    DeleteObject(fill);
    FrameRect(dc, &part, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    dc.SetBkMode(TRANSPARENT);

    char* text = plate.Text;
    const int held = m_cards ? m_cards->CountHand(seat) : 0;
    if (held) std::snprintf(text, sizeof plate.Text, "%s (%d)", plate.Name, held);
    else std::snprintf(text, sizeof plate.Text, "%s", plate.Name);
    HFONT font = MakeSeatFont(seat);
    const SIZE size = GetTextSize(dc, font, text);
    const SIZE view = ViewSize();
    POINT at{};
    // size.cx runs along the plate and size.cy across it, while the point given is where the
    // turned text begins. On the left plate, bottom - 125 is the middle; a text 80 long starts 40
    // above it and runs down to 40 below. With a text height of 16, x is 22 and the letters reach
    // back to 6, centred in the 28 deep coloured part.
    switch (seat) {
    case SEAT_LEFT: at = POINT{(28 + size.cy) / 2, rect.bottom - 125 - size.cx / 2}; break;
    case SEAT_RIGHT: at = POINT{view.cx - (28 + size.cy) / 2, rect.bottom - 125 + size.cx / 2}; break;
    default: at = POINT{(view.cx - size.cx) / 2, view.cy - (28 + size.cy) / 2}; break;
    }
    dc.SetTextColor(plate.Ready ? PLATE_TEXT_READY : PLATE_TEXT);
    TextAt(dc, font, at, text);
    DeleteObject(font);
    DrawScore(dc, seat, rect);
    DrawRewardMarkers(dc, seat);
    DrawBankerMark(dc, seat);
}

// Puts the score and its unit at the end of the plate where the text direction finishes: the
// bottom on the left, the top on the right, the right end for the own seat. The unit is measured
// too, since the score has to stop 2 short of it. A score of 0 draws nothing.
void CTableSeats::DrawScore(CDC& dc, int seat, const RECT& p) const
{
    const SeatPlate& plate = m_plates[seat];
    if (plate.Score == 0 || seat == SEAT_TOP) return;
    char score[16];
    std::snprintf(score, sizeof score, "%d", plate.Score);
    const char* fen = "分";
    HFONT nameFont = MakeSeatFont(seat);
    HFONT scoreFont = MakeSeatFont(seat, -20, FW_BOLD);
    const SIZE s = GetTextSize(dc, scoreFont, score);
    const SIZE f = GetTextSize(dc, nameFont, fen);
    const SIZE view = ViewSize();
    POINT scoreAt{}, fenAt{};
    switch (seat) {
    case SEAT_LEFT:
        // 58 is the plate's whole depth, so unlike the name the score is centred across both parts
        // of the plate.
        scoreAt = POINT{(58 + s.cy) / 2, p.bottom - s.cx - f.cx - 4};
        fenAt = POINT{(58 + f.cy) / 2, p.bottom - f.cx - 2};
        break;
    case SEAT_RIGHT:
        scoreAt = POINT{view.cx - (58 + s.cy) / 2, p.top + f.cx + s.cx + 4};
        fenAt = POINT{view.cx - (58 + f.cy) / 2, p.top + f.cx + 2};
        break;
    default:
        scoreAt = POINT{p.right - s.cx - f.cx - 4, view.cy - (58 + s.cy) / 2};
        fenAt = POINT{p.right - f.cx - 2, view.cy - (58 + f.cy) / 2};
        break;
    }
    dc.SetTextColor(PLATE_TEXT_READY);
    TextAt(dc, scoreFont, scoreAt, score);
    TextAt(dc, nameFont, fenAt, fen);
    DeleteObject(scoreFont);
    DeleteObject(nameFont);
}

// Drawing and the repaint area both take their count from here, which keeps them in step. A count
// of 40 becomes 32, a negative one 0, and the top seat has none.
int CTableSeats::GetRewardMarkers(int seat) const
{
    return IsSeat(seat) && seat != SEAT_TOP ? std::clamp(m_plates[seat].Rewards, 0, REWARD_MARKERS_MAX) : 0;
}

// Markers follow the seat's reading direction, so the right seat counts upwards from the bottom; i
// + 1 is needed there because the point is the marker's top left corner. Marker 8 starts 226 along
// the plate and marker 9 starts at 254, past its end at 250, hence MARKERS_ON_PLATE.
POINT CTableSeats::GetRewardMarkerPos(int seat, int i) const
{
    const RECT p = GetPlateRect(seat);
    switch (seat) {
    case SEAT_LEFT: return POINT{28, p.top + 2 + REWARD_MARKER_STEP * i};
    case SEAT_RIGHT: return POINT{p.left + 2, p.bottom - REWARD_MARKER_STEP * (i + 1) - 2};
    default: return POINT{p.left + 2 + REWARD_MARKER_STEP * i, p.top + 2};
    }
}

void CTableSeats::DrawRewardMarkers(CDC& dc, int seat) const
{
    const int markers = GetRewardMarkers(seat);
    if (markers == 0) return;
    HBITMAP marker = LoadBitmapA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDB_REWARD_MARKER));
    if (!marker) return;
    BITMAP info{};
    GetObjectA(marker, sizeof info, &info);
    HDC source = CreateCompatibleDC(dc);
    const HGDIOBJ old = SelectObject(source, marker);
    for (int i = 0; i < markers; ++i) {
        const POINT at = GetRewardMarkerPos(seat, i);
        TransparentBlt(dc, at.x, at.y, info.bmWidth, info.bmHeight, source, 0, 0, info.bmWidth, info.bmHeight,
                       RGB(0xff, 0xff, 0xff));
    }
    // The bitmap has to leave the DC before it can be deleted.
    SelectObject(source, old);
    DeleteDC(source);
    DeleteObject(marker);
}

void CTableSeats::DrawReadyMark(CDC& dc, int seat) const
{
    if (!m_showReady || !IsSeat(seat) || !m_plates[seat].Ready || !m_cards) return;
    const POINT at = GetReadyMarkPos(seat);
    m_cards->DrawSprite(dc, SPRITE_READY, at.x, at.y);
}

void CTableSeats::DrawBankerMark(CDC& dc, int seat) const
{
    if (seat == SEAT_TOP || !IsSeat(seat) || !m_plates[seat].Banker || !m_cards) return;
    const POINT at = GetBankerMarkPos(seat);
    // The seat number is added to the sprite id, so the banker sprites must stay in seat order:
    // offsets 0, 2 and 3 are used, and 1 belongs to the top seat, which is turned away above.
    m_cards->DrawSprite(dc, SPRITE_BANKER_LEFT + seat, at.x, at.y);
}

void CTableSeats::DrawClock(CDC& dc) const
{
    if (!m_clockShown || !m_cards) return;
    const RECT rect = GetClockRect(m_turnSeat);
    m_cards->DrawSprite(dc, SPRITE_CLOCK, rect.left, rect.top);
    HBITMAP digits = LoadBitmapA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDB_CLOCK_DIGITS));
    if (!digits) return;  // a build without the digit strip shows the bare clock face
    int shown[2];
    GetClockDigits(m_countdown, shown);
    HDC source = CreateCompatibleDC(dc);
    const HGDIOBJ old = SelectObject(source, digits);
    for (int i = 0; i < 2; ++i) {
        // The strip holds the digits side by side in cells 13 wide, so a 7 is cut from x = 91. On
        // the clock they stand 14 apart, and the strip's pure green is left out as background.
        TransparentBlt(dc, rect.left + 10 + 14 * i, rect.top + 18, DIGIT_W, DIGIT_H, source, shown[i] * DIGIT_W, 0,
                       DIGIT_W, DIGIT_H, RGB(0, 0xff, 0));
    }
    SelectObject(source, old);
    DeleteDC(source);
    DeleteObject(digits);
}

RECT CTableSeats::GetPlateRepaintRect(int seat) const
{
    RECT rect = GetPlateRect(seat);
    // Twelve markers are three more than fit and add 3 * 28 = 84. They extend the end the markers
    // run towards, while the banker mark extends the opposite end; on the right seat that means
    // markers at the top and the mark at the bottom.
    const int beyond = REWARD_MARKER_STEP * std::max(0, GetRewardMarkers(seat) - MARKERS_ON_PLATE);
    const int banker = IsSeat(seat) && m_plates[seat].Banker ? BANKER_MARK_REACH : 0;
    switch (seat) {
    case SEAT_OWN:
        rect.right += beyond;
        rect.left -= banker;
        break;
    case SEAT_RIGHT:
        rect.top -= beyond;
        rect.bottom += banker;
        break;
    case SEAT_LEFT:
        rect.bottom += beyond;
        rect.top -= banker;
        break;
    default: break;
    }
    return rect;
}

void CTableSeats::RepaintPlate(int seat)
{
    if (!m_host || !IsSeat(seat)) return;
    RepaintTableArea(*m_host, GetPlateRepaintRect(seat), [&](CDC& dc) { DrawPlate(dc, seat); });
}

void CTableSeats::RepaintReadyMark(int seat)
{
    if (!m_host || !IsSeat(seat)) return;
    const POINT at = GetReadyMarkPos(seat);
    RepaintTableArea(*m_host, RECT{at.x, at.y, at.x + READY_W, at.y + READY_H}, [&](CDC& dc) { DrawReadyMark(dc, seat); });
}

void CTableSeats::RepaintPlates()
{
    // The top seat is left out, as three players do not fill it.
    for (const int seat : {SEAT_LEFT, SEAT_RIGHT, SEAT_OWN}) RepaintPlate(seat);
}

void CTableSeats::RepaintClock(int seat)
{
    // The empty paint step is what erases: RepaintTableArea has already laid down the table
    // background and nothing is drawn over it.
    if (m_host && IsSeat(seat)) RepaintTableArea(*m_host, GetClockRect(seat), [](CDC&) {});
}

void CTableSeats::RepaintClockArea()
{
    // DrawClock checks whether the clock is shown, so after SetClockShown(false) this same call
    // wipes it from the turn's seat.
    if (m_host) RepaintTableArea(*m_host, GetClockRect(m_turnSeat), [&](CDC& dc) { DrawClock(dc); });
}
