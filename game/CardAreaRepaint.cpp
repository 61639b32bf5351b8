// Card area: immediate repaints of one rectangle, over the table background, off-screen.
#include "game/CardArea.h"

#include "game/TableRepaint.h"

namespace {

// Redraws single parts of the card area at once, without waiting for a paint message. Each method
// hands RepaintRect a rectangle and a callback that must draw everything reaching into it, back to
// front, or neighbours would lose the overlapped part. Without a host nothing is drawn. Slot state
// is read while painting, so the order of painting and clearing matters to callers.
constexpr int PILE_W = 50, PILE_H = 68;

// Rectangles that merely touch, or are empty, do not intersect, so a seat without played cards
// drops out by itself.
bool Intersects(const RECT& a, const RECT& b)
{
    RECT both;
    return IntersectRect(&both, &a, &b) != FALSE;
}

}  // namespace

template <typename Paint>
void CCardArea::RepaintRect(const RECT& rect, Paint paint)
{
    if (m_host) RepaintTableArea(*m_host, rect, paint);
}

// Drawing order is stacking order: crossing hands first, then the plates under the own hand, then
// the hand itself.
void CCardArea::RepaintHand(int seat)
{
    if (!IsSeat(seat)) return;
    const RECT rect = GetSeatHandRect(seat);
    RepaintRect(rect, [&](CDC& dc) {
        int crossA = -1, crossB = -1;
        GetCrossSeats(seat, crossA, crossB);
        for (const int cross : {crossA, crossB}) {
            if (Intersects(GetSeatHandRect(cross), rect)) DrawHand(dc, cross);
        }
        if (seat == SEAT_OWN) {
            for (const int plate : {SEAT_LEFT, SEAT_RIGHT}) {
                if (Intersects(m_host->GetPlateRect(plate), rect)) m_host->DrawPlate(dc, plate);
            }
        }
        DrawHand(dc, seat);
        // The own hand comes last so that it stays on top of any other hand it overlaps.
        if (seat != SEAT_OWN && Intersects(GetSeatHandRect(SEAT_OWN), rect)) DrawHand(dc, SEAT_OWN);
    });
}

void CCardArea::PaintPlayed(int seat)
{
    if (CountPlayed(seat) == 0) return;
    RepaintRect(GetPlayedRect(seat), [&](CDC& dc) { DrawPlayed(dc, seat); });
}

// The seat's slots must still be used here, because they define the rectangle; its cards disappear
// by being left out of the callback.
void CCardArea::ErasePlayedArea(int seat)
{
    const RECT rect = GetPlayedRect(seat);
    RepaintRect(rect, [&](CDC& dc) {
        for (int other = 0; other < CARD_AREA_SEATS; ++other) {
            if (other != seat && Intersects(GetPlayedRect(other), rect)) DrawPlayed(dc, other);
        }
        if (Intersects(GetDealRect(), rect)) DrawDealPile(dc);
        if (Intersects(GetBottomCardsRect(), rect)) DrawBottomCards(dc);
    });
}

void CCardArea::ErasePlayed(int seat)
{
    if (CountPlayed(seat) == 0) return;
    // Has to run before ClearPlayed: with the slots emptied the rectangle would be empty and the
    // old cards would stay on screen.
    ErasePlayedArea(seat);
    ClearPlayed(seat);
}

void CCardArea::PaintBottomCards()
{
    RepaintRect(GetBottomCardsRect(), [&](CDC& dc) { DrawBottomCards(dc); });
}

void CCardArea::PaintDealPile()
{
    RepaintRect(GetDealRect(), [&](CDC& dc) { DrawDealPile(dc); });
}

// Repaints just the 50 x 68 place of one pile card. Index 57 has X 58 and Y 2, so the rectangle
// starts there within the pile. Played cards that reach into it are drawn after the pile and so
// lie over it.
void CCardArea::PaintDealStep(int index)
{
    const CardSlot& card = GetDealSlot(index);
    const RECT pile = GetDealRect();
    const RECT rect = {pile.left + card.X, pile.top + card.Y, pile.left + card.X + PILE_W,
                       pile.top + card.Y + PILE_H};
    RepaintRect(rect, [&](CDC& dc) {
        DrawDealPile(dc);
        for (int seat = 0; seat < CARD_AREA_SEATS; ++seat) {
            if (Intersects(GetPlayedRect(seat), rect)) DrawPlayed(dc, seat);
        }
    });
}

void CCardArea::RepaintAutoPlayBadge()
{
    RepaintRect(GetAutoPlayBadgeRect(), [&](CDC& dc) { DrawAutoPlayBadge(dc); });
}
