// Whether a play beats another in the climbing family's own order, and cards compared as
// singles.
#include "rules/ClimbTableModel.h"

// Decides whether one described play beats another, and ranks loose cards by the same rule.
// CompareCards describes both cards as singles and passes them to the virtual ComparePlays, so a
// game that overrides the play order also changes FindHighestCard and IsNotBelow.
int CClimbTableModel::ComparePlays(int n, const CardId* newList, PlayDesc& newDesc,
                                   const CardId* prevList, PlayDesc& prevDesc) const
{
    const uint32_t d = newDesc.Type;
    const uint32_t e = prevDesc.Type;
    const auto isBomb = [this](uint32_t kind) { return m_Kinds.Bomb != 0 && kind == m_Kinds.Bomb; };
    const auto isJokerBomb = [this](uint32_t kind) {
        return m_Kinds.JokerBomb != 0 && kind == m_Kinds.JokerBomb;
    };
    const auto isBombRun = [this](uint32_t kind) {
        return m_Kinds.BombRun != 0 && kind == m_Kinds.BombRun;
    };
    const auto anyBomb = [&](uint32_t kind) { return isBomb(kind) || isBombRun(kind) || isJokerBomb(kind); };
    if (!anyBomb(d) && !anyBomb(e) && d != e) return -2;

    CardCountTable newTable{};
    CardCountTable prevTable{};
    // n counts slots, which may be empty, so the sizes compared below come from the tables.
    const int newCards = MakeCountTable(newList, n, newTable);
    const int prevCards = MakeCountTable(prevList, n, prevTable);
    if (isBomb(d)) {
        if (isJokerBomb(e)) return -1;
        // A bomb run counts as an ordinary play here, so any bomb beats it. Five 3s beat four 13s
        // on size before the values are looked at.
        if (!isBomb(e)) return 1;
        // More cards beat fewer; the value decides between bombs of one size.
        if (newCards != prevCards) return newCards > prevCards ? 1 : -1;
        return CompareValues(newDesc.Value, prevDesc.Value);
    }
    if (isJokerBomb(d)) return 1;
    // From here the new play is neither a bomb nor a joker bomb.
    if (isBomb(e) || isJokerBomb(e)) return -1;
    // A bomb run is met by any play of its size, and the values decide.
    if (newCards != prevCards) return -2;
    return CompareValues(newDesc.Value, prevDesc.Value);
}

int CClimbTableModel::CompareCards(CardId a, CardId b) const
{
    CardCountTable tableA{};
    CardCountTable tableB{};
    MakeCountTable(&a, 1, tableA);
    MakeCountTable(&b, 1, tableB);
    PlayDesc descA{};
    PlayDesc descB{};
    DescribeSingle(tableA, descA);
    DescribeSingle(tableB, descB);
    return ComparePlays(1, &a, descA, &b, descB);
}

CardId CClimbTableModel::FindHighestCard(const CardId* list, int n) const
{
    CardId highest = NO_CARD;
    for (int i = 0; i < n; ++i) {
        if (GetCardIndex(list[i]) < 0) continue;
        // The strict test keeps the earlier card on a tie and also passes over cards that are not
        // comparable.
        if (highest == NO_CARD || CompareCards(list[i], highest) > 0) highest = list[i];
    }
    return highest;
}

bool CClimbTableModel::IsNotBelow(CardId card, const CardId* list, int n) const
{
    const CardId highest = FindHighestCard(list, n);
    // The NO_CARD test must come first, so that nothing is compared with a missing card.
    return highest != NO_CARD && CompareCards(card, highest) >= 0;
}

int CClimbTableModel::CompareCardCounts(const CardId*, int, const CardId*) const
{
    return 0;
}
