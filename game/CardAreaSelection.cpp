// Card area: selection, hit testing and drag marks in the hands.
#include "game/CardArea.h"

#include "rules/Cards.h"

namespace {

// Tracks which hand cards are selected or marked and finds the own card under a point. Selecting
// goes through SetSlotState, which also moves an own card, so hit testing against X and Y follows
// the raised position. The select methods clear the whole hand before choosing, and the getters
// split the used slots into selected and unselected cards. Card lists passed in or out are
// HAND_SLOTS long.
constexpr int LARGE_W = 71, LARGE_H = 96;
constexpr int RAISE = 14;  // a selected card of the own hand stands this much higher

}  // namespace

// An own card moves between Y 14 and Y 0. For the other seats the flag changes but the card stays
// in line, as its offset across the hand is set to 0 either way.
void CCardArea::SetSlotState(int seat, int slot, bool selected)
{
    CardSlot* s = HandSlot(seat, slot);
    if (!s) return;
    s->Selected = selected;
    if (seat == SEAT_OWN) s->Y = selected ? 0 : RAISE;
    else if (seat == SEAT_TOP) s->Y = 0;
    else s->X = 0;
}

bool CCardArea::IsSlotSelected(int seat, int slot) const
{
    return GetHandSlot(seat, slot).Selected != 0;
}

void CCardArea::ClearSelection(int seat)
{
    for (int i = 0; i < HAND_SLOTS; ++i) SetSlotState(seat, i, false);
}

// Compares all HAND_SLOTS entries and does not stop at a NO_CARD, so gaps in the list are allowed.
// A null list contains nothing.
bool CCardArea::ListContains(const CardId* list, CardId card)
{
    for (int i = 0; list && i < HAND_SLOTS; ++i) {
        if (list[i] == card) return true;
    }
    return false;
}

// Matches by card id, not by number of copies: one list entry selects every used slot holding that
// id.
void CCardArea::SelectCards(int seat, const CardId* list)
{
    ClearSelection(seat);
    for (int i = 0; IsSeat(seat) && i < HAND_SLOTS; ++i) {
        const CardSlot& s = m_hand[seat][i];
        if (s.Used && s.Card != NO_CARD && ListContains(list, s.Card)) SetSlotState(seat, i, true);
    }
}

// The hand's order decides, not the list's: the lowest matching slot is taken.
void CCardArea::SelectFirstOf(int seat, const CardId* list)
{
    ClearSelection(seat);
    for (int i = 0; IsSeat(seat) && i < HAND_SLOTS; ++i) {
        const CardSlot& s = m_hand[seat][i];
        if (s.Used && s.Card != NO_CARD && ListContains(list, s.Card)) {
            SetSlotState(seat, i, true);
            return;
        }
    }
}

int CCardArea::CountSelected(int seat) const
{
    int n = 0;
    for (int i = 0; IsSeat(seat) && i < HAND_SLOTS; ++i) n += m_hand[seat][i].Used && m_hand[seat][i].Selected;
    return n;
}

namespace {

int CollectSlots(const CardSlot* slots, CardId* out, bool selected)
{
    // The whole output is cleared first, so callers need room for HAND_SLOTS cards even if few are
    // returned; an invalid seat gives 0 and a cleared list.
    ClearCardList(out, HAND_SLOTS);
    int n = 0;
    for (int i = 0; slots && i < HAND_SLOTS; ++i) {
        if (slots[i].Used && (slots[i].Selected != 0) == selected) out[n++] = slots[i].Card;
    }
    return n;
}

}  // namespace

int CCardArea::GetSelected(int seat, CardId* out) const
{
    return CollectSlots(IsSeat(seat) ? m_hand[seat] : nullptr, out, true);
}

int CCardArea::GetUnselected(int seat, CardId* out) const
{
    return CollectSlots(IsSeat(seat) ? m_hand[seat] : nullptr, out, false);
}

// Takes a point relative to the own hand's corner and searches from the highest slot down, since
// neighbours 15 pixels apart overlap. With slots 0 to 2 used, x 40 and y 50 lie in all three, and
// slot 2 wins. Below a raised card the strip from Y 96 to 109 no longer belongs to it.
int CCardArea::HitTestHand(int x, int y) const
{
    for (int i = HAND_SLOTS - 1; i >= 0; --i) {
        const CardSlot& s = m_hand[SEAT_OWN][i];
        if (!s.Used || !s.Clickable) continue;
        if (x >= s.X && x < s.X + LARGE_W && y >= s.Y && y < s.Y + LARGE_H) return i;
    }
    return -1;
}

void CCardArea::SetSlotMark(int seat, int slot, bool marked)
{
    if (CardSlot* s = HandSlot(seat, slot)) s->Marked = marked;
}

bool CCardArea::GetSlotMark(int seat, int slot) const
{
    return GetHandSlot(seat, slot).Marked != 0;
}

// Writes the given value to every slot, so passing true marks the whole hand.
void CCardArea::ClearMarks(int seat, bool marked)
{
    for (int i = 0; i < HAND_SLOTS; ++i) SetSlotMark(seat, i, marked);
}

// Both points must hit a card, otherwise low and high are left untouched. The direction does not
// matter: pressing on slot 7 and moving to slot 3 gives low 3 and high 7.
bool CCardArea::StartDrag(POINT press, POINT current, int& low, int& high) const
{
    const int a = HitTestHand(press.x, press.y);
    const int b = HitTestHand(current.x, current.y);
    if (a < 0 || b < 0) return false;
    low = a < b ? a : b;
    high = a < b ? b : a;
    return true;
}
