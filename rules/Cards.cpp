/*
 * Turns card ids into suit, rank and display name, and does the small scans over card lists. Suit
 * and rank come from integer division and remainder on the id, and the name is then looked up from
 * those two. An id outside the deck is caught before the arithmetic, so the name tables are not
 * indexed with it.
 */
#include "rules/Cards.h"

#include "net/PvkTextField.h"

#include <string>

namespace {

const char* const kSuitNames[] = {"方块", "梅花", "红心", "黑桃"};
const char* const kRankNames[] = {"3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K", "A", "2"};
const char* const kJokerNames[] = {"小王", "大王"};

}  // namespace

int GetCardSuit(CardId id)
{
    // Each suit takes 26 ids, so 63 gives suit 2 and 104..107 give 4.
    return IsCardId(id) ? id / 26 : -1;
}

int GetCardRank(CardId id)
{
    if (!IsCardId(id)) return 0;
    // Both joker pairs have ranks 1 and 2: 104/105 by the rule, 106/107 by hand.
    if (id == 106) return 1;
    if (id == 107) return 2;
    // Ids 13 apart share a rank: 50 and 63 both leave 11 and give rank 12, the "A".
    return id % 13 + 1;
}

void GetCardName(CardId id, char* out, int size)
{
    std::string name;
    if (IsCardId(id)) {
        const int suit = GetCardSuit(id);
        const int rank = GetCardRank(id);
        if (suit == JOKER_SUIT)
            name = kJokerNames[rank - 1];
        else
            name = std::string(kSuitNames[suit]) + kRankNames[rank - 1];
    }
    CopyTextToField(out, size, name.c_str());
}

int ClearCardList(CardId* list, int n)
{
    for (int i = 0; i < n; ++i) list[i] = NO_CARD;
    return NO_CARD;
}

int CountCardsInList(const CardId* list, int n)
{
    int count = 0;
    for (int i = 0; i < n; ++i)
        if (IsCardId(list[i])) ++count;
    return count;
}

CardId FirstCardInList(const CardId* list, int n)
{
    for (int i = 0; i < n; ++i)
        if (list[i] != NO_CARD) return list[i];
    return NO_CARD;
}

int SumInts(const int* values, int n)
{
    int sum = 0;
    for (int i = 0; i < n; ++i) sum += values[i];
    return sum;
}

bool AreCardsDistinct(const CardId* list, int n)
{
    for (int i = 0; i < n; ++i) {
        // Empty slots may repeat; without this skip two of them would count as a duplicate.
        if (list[i] == NO_CARD) continue;
        for (int j = i + 1; j < n; ++j)
            if (list[j] == list[i]) return false;
    }
    return true;
}
