// Card area: the cards each seat played last, their arrangement and the table play.
#include "game/CardArea.h"

#include <algorithm>

#include "game/GameSounds.h"
#include "game/GameState.h"
#include "rules/Cards.h"

// Keeps the cards each seat played last in m_played, and the type and count of that play in two
// separate arrays that clearing the cards leaves alone. ShowPlay picks the thrown or the arranged
// order; both ways empty the seat's slots and refill them through FillSlots. ErasePlayed is the
// step behind clearing several seats, since it also repaints the screen. Clearing keeps the slot
// positions, and a seat outside the table is ignored.
void CCardArea::ClearPlayed(int seat)
{
    for (int i = 0; IsSeat(seat) && i < HAND_SLOTS; ++i) {
        m_played[seat][i].Used = 0;
        m_played[seat][i].Card = NO_CARD;
    }
}

int CCardArea::CountPlayed(int seat) const
{
    int n = 0;
    for (int i = 0; IsSeat(seat) && i < HAND_SLOTS; ++i) n += m_played[seat][i].Used != 0;
    return n;
}

void CCardArea::SetPlayed(int seat, int n, const CardId* list)
{
    if (!IsSeat(seat)) return;
    n = std::clamp(n, 0, HAND_SLOTS);
    ClearPlayed(seat);
    // The top and own plays sit in the middle of their strip: 5 cards start at slot (HAND_SLOTS -
    // 5) / 2. Side seats start at slot 0, next to their own hand.
    const bool centred = seat == SEAT_TOP || seat == SEAT_OWN;
    FillSlots(m_played[seat], centred ? (HAND_SLOTS - n) / 2 : 0, list, n, false);
}

// Only a triple with a pair holding fewer than two jokers is rearranged. The joker count reads
// HAND_SLOTS entries whatever n says, so a non-null list must be that long.
void CCardArea::ShowPlay(int seat, uint32_t type, int n, const CardId* list)
{
    int jokers = 0;
    for (int i = 0; list && i < HAND_SLOTS; ++i) jokers += IsCardId(list[i]) && GetCardSuit(list[i]) == JOKER_SUIT ? 1 : 0;
    if (type == CT_TRIPLE_WITH_PAIR && jokers < 2) SetPlayedOrdered(seat, n, list);
    else SetPlayed(seat, n, list);
}

void CCardArea::SetPlayedOrdered(int seat, int n, const CardId* list)
{
    if (!IsSeat(seat)) return;
    n = std::clamp(n, 0, HAND_SLOTS);
    CardId arranged[HAND_SLOTS];
    ClearCardList(arranged, HAND_SLOTS);
    int count = 0;
    for (int i = 0; list && i < HAND_SLOTS && count < n; ++i) {
        // Gaps in the list are squeezed out, so count can end below n; the centring further down
        // uses count for that reason.
        if (list[i] != NO_CARD) arranged[count++] = list[i];
    }
    OrderForDisplay(arranged, count);
    ClearPlayed(seat);
    const bool centred = seat == SEAT_TOP || seat == SEAT_OWN;
    FillSlots(m_played[seat], centred ? (HAND_SLOTS - count) / 2 : 0, arranged, count,
              seat == SEAT_RIGHT);
}

// Puts the triple first, then the pair: values 5 9 9 5 9 become 9 9 9 5 5. With one joker and two
// pairs, 5 5 joker 9 9 becomes joker 9 9 5 5. Jokers are counted apart, so they never make a pair
// or triple in counts.
void CCardArea::OrderForDisplay(CardId* list, int n)
{
    n = std::clamp(n, 0, HAND_SLOTS);
    int counts[BIG_JOKER_VALUE + 1] = {};
    int jokers = 0;
    for (int i = 0; i < n; ++i) {
        if (list[i] == NO_CARD) continue;
        const int value = GetCardSortValue(list[i]);
        if (value >= SMALL_JOKER_VALUE) ++jokers;
        else ++counts[value];
    }
    // Looks for a count of exactly 3, so four equal cards are no triple here. The search ends
    // before the joker values.
    const bool triple = std::find(counts, counts + SMALL_JOKER_VALUE, 3) != counts + SMALL_JOKER_VALUE;
    if (jokers > 1 || (!triple && jokers == 0)) return;  // kept in the thrown order
    const int pairs = static_cast<int>(std::count(counts, counts + SMALL_JOKER_VALUE, 2));
    // Rank of each card in the arrangement; equal ranks keep the list's order.
    const auto rank = [&](CardId card) {
        const int value = GetCardSortValue(card);
        // A lone joker goes in front when it has to complete the triple, and behind everything
        // when a triple is already there.
        if (value >= SMALL_JOKER_VALUE) return triple ? 3000 + value : 0;
        const int count = counts[value];
        if (triple) return count == 3 ? 1000 : count == 2 ? 2000 : 3000 + value;
        if (pairs == 2) return count == 2 ? 2000 - value : 3000 + value;  // higher pair first
        return count == 2 ? 1000 : 3000 + value;
    };
    // Stability matters: cards of the same rank keep their relative order from the list.
    std::stable_sort(list, list + n, [&](CardId a, CardId b) { return rank(a) < rank(b); });
}

void CCardArea::SetPlayedType(int seat, uint32_t type, int count)
{
    if (!IsSeat(seat)) return;
    m_playedType[seat] = type;
    m_playedCount[seat] = std::clamp(count, 0, HAND_SLOTS);
}

uint32_t CCardArea::GetPlayedType(int seat) const
{
    return IsSeat(seat) ? m_playedType[seat] : 0;
}

// The given seat keeps its cards; a number that matches no seat, such as -1, clears them all.
void CCardArea::ClearOtherPlayed(int seat)
{
    for (int other = 0; other < CARD_AREA_SEATS; ++other) {
        if (other != seat) ErasePlayed(other);
    }
}

// Both ends are left out: clearing starts at the seat after from and stops before to. When to is
// the next seat, nothing is erased.
void CCardArea::ClearPlayedUntil(int from, int to)
{
    // A seat that is not on the table is never reached: one round of the three seats ends it.
    int seat = NextSeat(from);
    for (int step = 0; step < TABLE_CHAIRS && seat != to; ++step) {
        ErasePlayed(seat);
        seat = NextSeat(seat);
    }
}

// Rebuilds the play to beat from the game record, and does nothing when there is none. The table
// play is stored under the chair, the slots are filled under the seat that chair maps to. Nothing
// is painted here.
void CCardArea::RestoreLastThrow()
{
    if (!m_host) return;
    const CGameState& state = m_host->GetGameState();
    if (!state.IsMustBeat()) return;
    const GameInfoRecord& record = state.GetRecord();
    SetTablePlay(record.TableCards, record.TableType, record.TableChair);
    const int seat = ChairToSeat(record.TableChair);  // -1 for a chair the game has not
    if (seat >= 0) SetPlayed(seat, CountCardsInList(record.TableCards, HAND_SLOTS), record.TableCards);
}

void CCardArea::PlayCombinationSound(uint32_t type, int count, DWORD flags)
{
    if (!m_host) return;
    // A bomb's sound depends on its size, 5 cards giving SND_BOMB_BASE + 5, so those ids must stay
    // consecutive.
    const UINT sound = type == CT_BOMB ? SND_BOMB_BASE + count : SND_THROW;
    m_host->PlaySound(sound, flags | 4);
}
