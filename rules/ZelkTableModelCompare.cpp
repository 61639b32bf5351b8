// Whether a new play beats the one lying on the table.
#include "rules/ZelkTableModel.h"

int CZelkTableModel::ComparePlays(int n, const CardId* newList, PlayDesc& newDesc,
                                  const CardId* prevList, PlayDesc& prevDesc) const
{
    const uint32_t t = newDesc.Type;
    const uint32_t p = prevDesc.Type;
    // Descriptors often come straight from a classification: the run describers would only
    // raise their values, so both start from nothing.
    newDesc.Value = newDesc.Wild = 0;
    prevDesc.Value = prevDesc.Wild = 0;

    CardCountTable newTable{};
    CardCountTable prevTable{};
    const int newCards = MakeCountTable(newList, n, newTable);
    const int prevCards = MakeCountTable(prevList, n, prevTable);
    const auto describeAndCompare = [&](uint32_t newType, uint32_t prevType) {
        DescribeAs(newTable, newType, newDesc);
        DescribeAs(prevTable, prevType, prevDesc);
        return CompareValues(newDesc.Value, prevDesc.Value);
    };
    const bool newIsBomb = (t & (CT_JOKER_BOMB | CT_BOMB)) != 0;

    switch (p) {
    case CT_JOKER_BOMB: return -1;
    case CT_BOMB:
        if (t & CT_JOKER_BOMB) return 1;
        if (!(t & CT_BOMB)) return -2;
        // More cards beat fewer; the rank decides between bombs of one size.
        if (newCards != prevCards) return newCards > prevCards ? 1 : -1;
        return describeAndCompare(CT_BOMB, CT_BOMB);
    case CT_STRAIGHT:
    case CT_PAIR_RUN:
    case CT_PAIR:
    case CT_SINGLE:
        if (newIsBomb) return 1;
        if (!(t & p) || newCards != prevCards) return -2;
        return describeAndCompare(p, p);
    case CT_TRIPLE:
    case CT_TRIPLE_WITH_ONE:
        // A last-cards triple is beaten by a higher triple with pair.
        if (newIsBomb) return 1;
        if (!(t & CT_TRIPLE_WITH_PAIR) || newCards != 5) return -2;
        return describeAndCompare(CT_TRIPLE_WITH_PAIR, p);
    case CT_TRIPLE_WITH_PAIR:
        if (newIsBomb) return 1;
        if (!(t & CT_TRIPLE_WITH_PAIR) || newCards != prevCards) return -2;
        return describeAndCompare(CT_TRIPLE_WITH_PAIR, CT_TRIPLE_WITH_PAIR);
    default: return -2;
    }
}
