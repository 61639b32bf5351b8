// Card area: the two orders of a hand and the group counts of the own hand.
#include "game/CardArea.h"

#include <algorithm>
#include <vector>

#include "rules/Cards.h"

// Gives cards a comparable value and reorders a hand by it, either highest first or largest groups
// first. A joker of rank 1 is the small one, any other the big one, and the rest use their rank.
// Sorting moves only the Card field between the first and last hand slot; positions, selection and
// marks stay with the slots. The values also index the count arrays, so they must lie between 0
// and BIG_JOKER_VALUE.
int GetCardSortValue(CardId card)
{
    if (GetCardSuit(card) == JOKER_SUIT) return GetCardRank(card) == 1 ? SMALL_JOKER_VALUE : BIG_JOKER_VALUE;
    return GetCardRank(card);
}

// The comparison must stay strict, as the standard sorts require equal cards to compare false both
// ways.
bool CompareCardsDesc(CardId a, CardId b)
{
    return GetCardSortValue(a) > GetCardSortValue(b);
}

// Big joker, small joker, then larger groups, then higher values: three 5s come before two 9s, but
// after any joker.
bool CompareRankGroups(const RankGroupEntry& a, const RankGroupEntry& b)
{
    for (const int joker : {BIG_JOKER_VALUE, SMALL_JOKER_VALUE}) {
        if ((a.Value == joker) != (b.Value == joker)) return a.Value == joker;
    }
    if (a.Count != b.Count) return a.Count > b.Count;
    return a.Value > b.Value;
}

void CCardArea::SortByValue(int seat)
{
    const int first = FirstHandSlot(seat), last = LastHandSlot(seat);
    // An empty hand has no first slot and must stop here, before the loops use it as an index.
    if (first < 0) return;
    std::vector<CardId> cards;
    for (int i = first; i <= last; ++i) cards.push_back(m_hand[seat][i].Card);
    std::stable_sort(cards.begin(), cards.end(), CompareCardsDesc);
    for (int i = first; i <= last; ++i) m_hand[seat][i].Card = cards[i - first];
}

void CCardArea::SortByGroups(int seat)
{
    const int first = FirstHandSlot(seat), last = LastHandSlot(seat);
    if (first < 0) return;
    int counts[BIG_JOKER_VALUE + 1] = {};
    // Counting has to finish before the entries are built, as each entry carries the final size of
    // its group.
    for (int i = first; i <= last; ++i) ++counts[GetCardSortValue(m_hand[seat][i].Card)];
    std::vector<RankGroupEntry> entries;
    for (int i = first; i <= last; ++i) {
        const CardId card = m_hand[seat][i].Card;
        const int value = GetCardSortValue(card);
        entries.push_back({value, counts[value], card});
    }
    std::stable_sort(entries.begin(), entries.end(), CompareRankGroups);
    for (int i = first; i <= last; ++i) m_hand[seat][i].Card = entries[i - first].Card;
}

// Values 9 9 9 5 get the counts 3 0 0 1. Slots are reset first so that old counts vanish from
// unused ones.
void CCardArea::MarkGroupCounts(int seat)
{
    if (seat != SEAT_OWN) return;
    int counts[BIG_JOKER_VALUE + 1] = {};
    CardSlot* slots = m_hand[SEAT_OWN];
    for (int i = 0; i < HAND_SLOTS; ++i) {
        slots[i].GroupCount = 0;
        if (slots[i].Used) ++counts[GetCardSortValue(slots[i].Card)];
    }
    for (int i = 0; i < HAND_SLOTS; ++i) {
        if (!slots[i].Used) continue;
        int& count = counts[GetCardSortValue(slots[i].Card)];
        slots[i].GroupCount = count;
        count = 0;  // only the first card of the value carries it
    }
}

// The mode records the order now in force, 0 by value and 1 by groups, so each call switches to
// the other.
void CCardArea::ToggleSortMode()
{
    if (m_sortMode == 0) {
        SortByGroups(SEAT_OWN);
        m_sortMode = 1;
    } else {
        SortByValue(SEAT_OWN);
        m_sortMode = 0;
    }
    RepaintHand(SEAT_OWN);
}
