// Card area: the areas of every seat and the slot positions within them.
#include "game/CardArea.h"

#include <algorithm>

namespace {

// Turns the current area size and plate height into rectangles, and resets the slot arrays whose X
// and Y are offsets from those rectangles. A hand slot counts from GetSeatHandRect and a played
// slot from GetPlayedOrigin; UnionOfSlots adds the two to get the part that cards really cover.
// The sizes in the rectangles and the steps in the reset methods therefore belong together: change
// one and the other must follow. Rectangles are computed anew on each call, so a resize needs no
// slot changes.
constexpr int LARGE_W = 71, LARGE_H = 96;

RECT MakeRect(int left, int top, int right, int bottom)
{
    return RECT{left, top, right, bottom};
}

}  // namespace

// The own hand is 596 x 110: 15 * 35 + 71 across, and 96 + 14 high to leave room for a raised
// card. The top hand's 470 is 12 * 35 + 50. An unknown seat gives an empty rectangle.
RECT CCardArea::GetSeatHandRect(int seat) const
{
    const SIZE size = GetAreaSize();
    const int w = size.cx, h = size.cy, m = GetPlateHeight();
    switch (seat) {
    case SEAT_LEFT: return MakeRect(m, h / 2 - 285, m + 68, h / 2 + 185);
    case SEAT_TOP: return MakeRect(w / 2 - 235, m, w / 2 + 235, m + 68);
    case SEAT_RIGHT: return MakeRect(w - m - 68, h / 2 - 285, w - m, h / 2 + 185);
    case SEAT_OWN: return MakeRect(w / 2 - 298, h - m - 110, w / 2 + 298, h - m);
    default: return MakeRect(0, 0, 0, 0);
    }
}

// Each rectangle is 561 x 96, which is 14 * 35 + 71 across. It starts 10 pixels inside the hand
// rectangle of the same seat, 12 for the own seat: the own hand begins at h - m - 110 and the
// played cards end at h - m - 122.
RECT CCardArea::GetPlayedOrigin(int seat) const
{
    const SIZE size = GetAreaSize();
    const int w = size.cx, h = size.cy, m = GetPlateHeight();
    switch (seat) {
    case SEAT_LEFT: return MakeRect(m + 78, h / 2 - 98, m + 639, h / 2 - 2);
    case SEAT_TOP: return MakeRect(w / 2 - 280, m + 78, w / 2 + 281, m + 174);
    case SEAT_RIGHT: return MakeRect(w - m - 639, h / 2 - 98, w - m - 78, h / 2 - 2);
    case SEAT_OWN: return MakeRect(w / 2 - 280, h - m - 218, w / 2 + 281, h - m - 122);
    default: return MakeRect(0, 0, 0, 0);
    }
}

namespace {

// The union of the 71 x 96 rectangles of the used slots, moved to the area's origin.
RECT UnionOfSlots(const CardSlot* slots, const RECT& area)
{
    // UnionRect ignores an empty source, so the first used card replaces this rectangle instead of
    // stretching it to the corner. With no used slot the result stays empty.
    RECT all = {0, 0, 0, 0};
    for (int i = 0; i < HAND_SLOTS; ++i) {
        if (!slots[i].Used) continue;
        const RECT card = {area.left + slots[i].X, area.top + slots[i].Y,
                           area.left + slots[i].X + LARGE_W, area.top + slots[i].Y + LARGE_H};
        UnionRect(&all, &all, &card);
    }
    return all;
}

}  // namespace

// Covers the used slots rather than the seat's whole strip. With slots 10 to 12 used at the own
// seat it spans offsets 140 to 168 + 71 = 239, so it is 99 wide. The seat is checked first because
// it indexes the array.
RECT CCardArea::GetPlayedRect(int seat) const
{
    if (!IsSeat(seat)) return MakeRect(0, 0, 0, 0);
    return UnionOfSlots(m_played[seat], GetPlayedOrigin(seat));
}

RECT CCardArea::GetHandRect(int seat) const
{
    if (!IsSeat(seat)) return MakeRect(0, 0, 0, 0);
    return UnionOfSlots(m_hand[seat], GetSeatHandRect(seat));
}

// The width 253 is 2 * 91 + 71, the spread row of LayoutBottomCards up to index 2.
RECT CCardArea::GetBottomCardsRect() const
{
    const int w = GetAreaSize().cx;
    return MakeRect(w / 2 - 126, 10, w / 2 + 127, 106);
}

// The width 108 is the second pile column at 58 plus a 50 wide card back.
RECT CCardArea::GetDealRect() const
{
    const SIZE size = GetAreaSize();
    return MakeRect(size.cx / 2 - 54, size.cy / 2 - 228, size.cx / 2 + 54, size.cy / 2 - 107);
}

RECT CCardArea::GetLogoRect() const
{
    const SIZE size = GetAreaSize();
    const int x = (size.cx - 296) / 2, y = (size.cy - 282) / 2;
    return MakeRect(x, y, x + 296, y + 282);
}

RECT CCardArea::GetAutoPlayBadgeRect() const
{
    const SIZE size = GetAreaSize();
    const int x = (size.cx - 150) / 2, y = (size.cy - 34) / 2 - 50;
    return MakeRect(x, y, x + 150, y + 34);
}

// The top and right hands run backwards, with slot 0 at the far end, so a higher slot lies further
// left or up. The own hand rests at Y 14, the height SetSlotState also gives an unselected card,
// and stays face down for a looker-on. Cards, selection and marks are wiped too, as are the type
// and count of the last play.
void CCardArea::ResetHandLayout()
{
    const bool mineFaceUp = !IsLookerOn();
    for (int seat = 0; seat < CARD_AREA_SEATS; ++seat) {
        for (int i = 0; i < HAND_SLOTS; ++i) {
            CardSlot& slot = m_hand[seat][i];
            slot = CardSlot{NO_CARD, 0, 0, 0, 0, 0, 0, 0, 0, 0};
            switch (seat) {
            case SEAT_LEFT: slot.Y = 12 * i; break;
            case SEAT_TOP: slot.X = 12 * (HAND_SLOTS - 1 - i); break;
            case SEAT_RIGHT: slot.Y = 12 * (HAND_SLOTS - 1 - i); break;
            default:
                slot.X = 15 * i;
                slot.Y = 14;
                slot.Clickable = 1;
                slot.FaceUp = mineFaceUp;
                break;
            }
        }
        m_playedType[seat] = 0;
        m_playedCount[seat] = 0;
    }
}

void CCardArea::ResetPlayedLayout()
{
    for (int seat = 0; seat < CARD_AREA_SEATS; ++seat) {
        for (int i = 0; i < HAND_SLOTS; ++i) {
            // The right seat counts from its right end: slot 0 is at 490 = 14 * 35 and slot 35 at
            // 0.
            const int x = seat == SEAT_RIGHT ? 490 - 14 * i : 14 * i;
            m_played[seat][i] = CardSlot{NO_CARD, x, 0, 1, 0, 1, 0, 0, 0, 0};
        }
    }
}

// The closed layout centres three small backs in the spread row: they reach from 81 to 81 + 40 +
// 50 = 171, the middle of which is 126, and Y 14 is half of 96 - 68.
void CCardArea::LayoutBottomCards(bool spread)
{
    for (int i = 0; i < BOTTOM_SLOTS; ++i) {
        CardSlot& slot = m_bottom[i];
        slot.X = spread ? 91 * i : 81 + 20 * i;
        slot.Y = spread ? 0 : 14;
        slot.Large = spread;
        slot.FaceUp = spread;
    }
}

void CCardArea::ClearBottomCards()
{
    // This also zeroes the positions, so the layout call has to come after it.
    for (CardSlot& slot : m_bottom) slot = CardSlot{NO_CARD, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    LayoutBottomCards(true);
}

// Changes the cards alone; Used and FaceUp have their own setters. A null list empties the slots,
// any other must hold BOTTOM_SLOTS entries.
void CCardArea::SetBottomCards(const CardId* cards)
{
    for (int i = 0; i < BOTTOM_SLOTS; ++i) m_bottom[i].Card = cards ? cards[i] : NO_CARD;
}

void CCardArea::SetBottomCardsFaceUp(bool faceUp)
{
    for (CardSlot& slot : m_bottom) slot.FaceUp = faceUp;
}

void CCardArea::ShowBottomCards(bool show)
{
    for (CardSlot& slot : m_bottom) slot.Used = show;
}

void CCardArea::ResetDealPile()
{
    for (int i = 0; i < DECK_CARDS; ++i) {
        // Two neighbouring cards share a height, so the pile grows 2 pixels per pair: card 57 is
        // column 1, k = 3, at X 58 and Y 2.
        const int column = i / 54, k = i % 54;
        m_deal[i] = CardSlot{NO_CARD, 58 * column, 2 * (k / 2), 0, 0, 0, 0, 0, 0, 0};
    }
}

void CCardArea::ShowDealPile()
{
    for (CardSlot& slot : m_deal) slot.Used = 1;
}

void CCardArea::HideDealPile()
{
    for (CardSlot& slot : m_deal) slot.Used = 0;
}
