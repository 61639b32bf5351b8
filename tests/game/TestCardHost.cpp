/*
 * Turns card values into fixed card ids so that tests can write hands as short value lists.
 */
#include "tests/game/TestCardHost.h"

#include "rules/Cards.h"

CardId CardOfValue(int value, int k)
{
    if (value == SMALL_JOKER_VALUE) return k == 0 ? 104 : 106;
    if (value == BIG_JOKER_VALUE) return k == 0 ? 105 : 107;
    // Value 3 with k 5 gives 2 * 26 + 13 + 2 = 67.
    return (k / 2) * 26 + (k % 2) * 13 + value - 1;
}

void MakeCards(std::initializer_list<int> values, CardId* out, int count)
{
    ClearCardList(out, count);
    int seen[BIG_JOKER_VALUE + 1] = {};
    int n = 0;
    for (const int value : values) {
        if (n == count) break;
        out[n++] = CardOfValue(value, seen[value]++);
    }
}
