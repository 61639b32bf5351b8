// Card area: the hands of the four seats and the hands read from the table-state record.
#include "game/CardArea.h"

#include <algorithm>

#include "game/GameState.h"
#include "rules/Cards.h"

namespace {

// Counts from the network and callers stay within the 36 slots.
int ClampCount(int n)
{
    return std::clamp(n, 0, HAND_SLOTS);
}

}  // namespace

// Gathers up to n cards of the list, closing gaps of NO_CARD, and writes them from slot first on;
// a null list writes nothing. Id 0, a back, counts as a card. Cards past the last slot are
// dropped. Slots not written keep their state: SetHandCentered clears them beforehand, while
// PlaceHand adds to what is there.
void CCardArea::FillSlots(CardSlot* slots, int first, const CardId* list, int n, bool reverse)
{
    CardId cards[HAND_SLOTS];
    int count = 0;
    for (int i = 0; list && i < HAND_SLOTS && count < n; ++i) {
        if (list[i] != NO_CARD) cards[count++] = list[i];
    }
    for (int k = 0; k < count && first + k < HAND_SLOTS; ++k) {
        CardSlot& slot = slots[first + k];
        slot.Card = reverse ? cards[count - 1 - k] : cards[k];
        slot.Used = 1;
    }
}

void CCardArea::SetHandCentered(int seat, int n, const CardId* list)
{
    if (!IsSeat(seat)) return;
    n = ClampCount(n);
    for (int i = 0; i < HAND_SLOTS; ++i) {
        SetSlotState(seat, i, false);
        m_hand[seat][i].Used = 0;
    }
    // 17 cards start at slot (36 - 17) / 2 = 9 and end at 25. GetHandCards computes the same
    // start, so the two must stay alike.
    FillSlots(m_hand[seat], (HAND_SLOTS - n) / 2, list, n, false);
}

void CCardArea::PlaceHand(int firstSlot, int seat, const CardId* list)
{
    if (!IsSeat(seat) || !IsSlot(firstSlot)) return;
    FillSlots(m_hand[seat], firstSlot, list, HAND_SLOTS, false);
}

// Replaces the card ids from the first used slot on and leaves Used alone: a shorter list leaves
// used slots holding NO_CARD, and an empty hand takes nothing.
void CCardArea::SetHand(int seat, const CardId* list)
{
    const int first = FirstHandSlot(seat);
    if (first < 0) return;
    for (CardSlot& slot : m_hand[seat]) slot.Card = NO_CARD;
    int k = first;
    for (int i = 0; list && i < HAND_SLOTS && k < HAND_SLOTS; ++i) {
        if (list[i] != NO_CARD) m_hand[seat][k++].Card = list[i];
    }
}

void CCardArea::SetHandHidden(int seat, bool hidden)
{
    for (int i = 0; IsSeat(seat) && i < HAND_SLOTS; ++i) m_hand[seat][i].FaceUp = !hidden;
}

bool CCardArea::IsHandFaceUp(int seat) const
{
    const int first = FirstHandSlot(seat);
    return first >= 0 && m_hand[seat][first].FaceUp;
}

int CCardArea::CountHand(int seat) const
{
    int n = 0;
    for (int i = 0; IsSeat(seat) && i < HAND_SLOTS; ++i) n += m_hand[seat][i].Used != 0;
    return n;
}

int CCardArea::FirstHandSlot(int seat) const
{
    for (int i = 0; IsSeat(seat) && i < HAND_SLOTS; ++i) {
        if (m_hand[seat][i].Used) return i;
    }
    return -1;
}

int CCardArea::LastHandSlot(int seat) const
{
    for (int i = HAND_SLOTS - 1; IsSeat(seat) && i >= 0; --i) {
        if (m_hand[seat][i].Used) return i;
    }
    return -1;
}

int CCardArea::GetHandList(int seat, CardId* out) const
{
    ClearCardList(out, HAND_SLOTS);
    int n = 0;
    for (int i = 0; IsSeat(seat) && i < HAND_SLOTS; ++i) {
        if (m_hand[seat][i].Used) out[n++] = m_hand[seat][i].Card;
    }
    return n;
}

// Relies on a centred hand without gaps, as SetHandCentered lays it out: five used slots are taken
// to be 15 to 19. GetHandList has no such need, since it tests each slot.
int CCardArea::GetHandCards(int seat, CardId* out) const
{
    ClearCardList(out, HAND_SLOTS);
    const int n = CountHand(seat);
    for (int k = 0; k < n; ++k) out[k] = m_hand[seat][(HAND_SLOTS - n) / 2 + k].Card;
    return n;
}

// The hand itself stays unchanged; out gets the cards that remain, each at its own slot index, so
// the thrown ones leave gaps.
int CCardArea::RemoveFromHand(int seat, CardId* out, const CardId* thrown) const
{
    ClearCardList(out, HAND_SLOTS);
    int left = 0;
    for (int i = 0; IsSeat(seat) && i < HAND_SLOTS; ++i) {
        const CardSlot& slot = m_hand[seat][i];
        if (!slot.Used || slot.Card == NO_CARD || ListContains(thrown, slot.Card)) continue;
        out[i] = slot.Card;
        ++left;
    }
    return left;
}

int CCardArea::MakeBackHand(int seat, CardId* out, const CardId* thrown) const
{
    ClearCardList(out, HAND_SLOTS);
    // Just the number of thrown cards is subtracted, without looking for them in the hand; a throw
    // larger than the hand is clamped to 0.
    const int n = ClampCount(CountHand(seat) - CountCardsInList(thrown, HAND_SLOTS));
    for (int i = 0; i < n; ++i) out[i] = 0;
    return n;
}

void CCardArea::LoadHands()
{
    if (!m_host) return;
    const GameInfoRecord& record = m_host->GetGameState().GetRecord();
    const auto count = [&record](int chair) {
        return chair >= 0 && chair < TABLE_CHAIRS ? ClampCount(record.HandCounts[chair]) : 0;
    };
    // Hands the client does not see are backs, as many as the chair holds.
    const auto showBacks = [&](int seat) {
        CardId backs[HAND_SLOTS];
        ClearCardList(backs, HAND_SLOTS);
        const int n = count(SeatToChair(seat));
        // FillSlots skips NO_CARD, so a back needs the id 0 to take up a slot.
        for (int i = 0; i < n; ++i) backs[i] = 0;
        SetHandCentered(seat, n, backs);
    };
    showBacks(SEAT_LEFT);
    showBacks(SEAT_RIGHT);
    if (IsLookerOn()) {
        showBacks(SEAT_OWN);
        return;
    }
    CardId own[HAND_SLOTS];
    // The number of own cards comes from the valid ids and not from HandCounts.
    int n = 0;
    for (const CardId card : record.OwnHand) {
        if (IsCardId(card)) own[n++] = card;  // other ids from the network are dropped
    }
    ClearCardList(own + n, HAND_SLOTS - n);
    SetHandCentered(SEAT_OWN, n, own);
    SortByValue(SEAT_OWN);
}
