#include "tools/server/ServerBot.h"

#include "rules/Cards.h"

#include <algorithm>

namespace {

constexpr int kTopNaturalValue = 13;
constexpr int kMaxJokersAdded = 2;

// A candidate of the search: its cards are checked against the table as they stand.
bool TryCandidate(const CZelkTableModel& table, int chair, const CardId* candidate, CardId* cards, uint32_t& type)
{
    PlayDesc desc{};
    const bool tripleForms = table.IsFreeLead() && table.GetHandCount(chair) <= 4;
    const uint32_t found = table.Classify(THROW_SLOTS, candidate, desc, tripleForms);
    if (found == 0 || !table.ValidateThrow(chair, candidate, found, cards)) return false;
    type = found;
    return true;
}

// Groups of size cards of each value from first on, count values in a row, with up to
// kMaxJokersAdded jokers standing in for missing cards.
bool TryGroups(const CZelkTableModel& table, int chair, const CardId* hand, int size, int values, CardId* cards,
               uint32_t& type)
{
    for (int wilds = 0; wilds <= kMaxJokersAdded; ++wilds) {
        for (int first = 1; first + values - 1 <= kTopNaturalValue; ++first) {
            CardId candidate[THROW_SLOTS];
            std::fill(candidate, candidate + THROW_SLOTS, NO_CARD);
            int n = 0;
            for (int value = first; value < first + values; ++value) {
                table.PickCardsOfValue(hand, candidate, THROW_SLOTS, n, value, size);
            }
            const int missing = size * values - n;
            if (missing != wilds) continue;
            table.PickWildCards(hand, candidate, THROW_SLOTS, n, wilds);
            if (n == size * values && TryCandidate(table, chair, candidate, cards, type)) return true;
        }
    }
    return false;
}

// Every card of one value, lowest value first, with the jokers it may take: a bomb.
bool TryBombs(const CZelkTableModel& table, int chair, const CardId* hand, CardId* cards, uint32_t& type)
{
    for (int value = 1; value <= kTopNaturalValue; ++value) {
        for (int wilds = 0; wilds <= kMaxJokersAdded; ++wilds) {
            CardId candidate[THROW_SLOTS];
            std::fill(candidate, candidate + THROW_SLOTS, NO_CARD);
            int n = 0;
            table.PickCardsOfValue(hand, candidate, THROW_SLOTS, n, value, 0);
            if (n + wilds < BOMB_MIN_CARDS) continue;
            const int natural = n;
            table.PickWildCards(hand, candidate, THROW_SLOTS, n, wilds);
            if (n == natural + wilds && TryCandidate(table, chair, candidate, cards, type)) return true;
        }
    }
    return false;
}

}  // namespace

bool FindBotThrow(const CZelkTableModel& table, int chair, CardId* cards, uint32_t& type)
{
    CardId hand[THROW_SLOTS];
    std::fill(hand, hand + THROW_SLOTS, NO_CARD);
    table.GetHand(chair, hand, HAND_SLOTS);
    type = 0;
    if (table.IsFreeLead()) {
        // A last hand of three or four that forms a play goes out at once.
        if (table.GetHandCount(chair) <= 4 && TryCandidate(table, chair, hand, cards, type)) return true;
        if (TryGroups(table, chair, hand, 1, 1, cards, type)) return true;
        ThrowRequest request{};
        request.Head.Chair = chair;
        if (!table.MakeAutoPlay(request)) return false;
        std::copy(request.Cards, request.Cards + THROW_SLOTS, cards);
        type = request.Type;
        return true;
    }
    const uint32_t onTable = table.GetTableType();
    const int tableCards = CountCardsInList(table.GetTableCards(), THROW_SLOTS);
    bool found = false;
    if (onTable & CT_SINGLE) found = TryGroups(table, chair, hand, 1, 1, cards, type);
    else if (onTable & CT_PAIR) found = TryGroups(table, chair, hand, 2, 1, cards, type);
    else if (onTable & CT_STRAIGHT) found = TryGroups(table, chair, hand, 1, tableCards, cards, type);
    else if (onTable & CT_PAIR_RUN) found = TryGroups(table, chair, hand, 2, tableCards / 2, cards, type);
    return found || TryBombs(table, chair, hand, cards, type);
}
