// Card area: the complete check whether any cards of the own hand beat the table play, jokers
// standing in anywhere and groups broken up, each candidate judged by the rules engine.
#include "game/CardArea.h"

#include <algorithm>
#include <vector>

#include "rules/Cards.h"
#include "rules/ZelkTableModel.h"

namespace {

// The own hand by value, and a candidate play built from it.
class CBeatSearch {
public:
    CBeatSearch(const CardId* hand, const CardId* tableCards, uint32_t tableType)
        : m_engine(CLIENT_TABLE_MODEL_PARAMS), m_tableCards(tableCards), m_tableType(tableType)
    {
        for (int i = 0; i < HAND_SLOTS; ++i) {
            const CardId card = hand[i];
            if (!IsCardId(card)) continue;
            if (GetCardSuit(card) == JOKER_SUIT) m_jokers.push_back(card);
            else m_values[GetCardSortValue(card)].push_back(card);
        }
    }

    int Held(int value) const { return static_cast<int>(m_values[value].size()); }
    int Jokers() const { return static_cast<int>(m_jokers.size()); }

    // want[v] cards of each value, natural cards first and jokers for the rest, and kickers
    // natural cards of other values (jokers when none are left).
    bool Try(const int* want, int kickers = 0) const
    {
        CardId list[HAND_SLOTS];
        ClearCardList(list, HAND_SLOTS);
        int n = 0, jokers = 0, naturals = 0;
        for (int v = 1; v <= 13; ++v) {
            const int take = std::min(want[v], Held(v));
            for (int k = 0; k < take; ++k) list[n++] = m_values[v][k];
            jokers += want[v] - take;
            naturals += take;
        }
        if (naturals == 0 || jokers > Jokers()) return false;  // jokers never play alone
        for (int v = 1; v <= 13 && kickers > 0; ++v) {
            for (int k = 0; want[v] == 0 && k < Held(v) && kickers > 0; ++k, --kickers) list[n++] = m_values[v][k];
        }
        if (jokers + kickers > Jokers() || n + jokers + kickers > HAND_SLOTS) return false;
        for (int k = 0; k < jokers + kickers; ++k) list[n++] = m_jokers[k];
        return Beats(list);
    }

    // Four jokers are a bomb of their own.
    bool TryJokersAlone() const
    {
        CardId list[HAND_SLOTS];
        ClearCardList(list, HAND_SLOTS);
        std::copy(m_jokers.begin(), m_jokers.end(), list);
        return Beats(list);
    }

private:
    bool Beats(const CardId* list) const
    {
        PlayDesc desc{};
        if (!m_engine.Classify(HAND_SLOTS, list, desc, false)) return false;
        PlayDesc table{};
        table.Type = m_tableType;
        return m_engine.ComparePlays(HAND_SLOTS, list, desc, m_tableCards, table) > 0;
    }

    const CZelkTableModel m_engine;
    const CardId* m_tableCards;
    uint32_t m_tableType;
    std::vector<CardId> m_values[BIG_JOKER_VALUE + 1];
    std::vector<CardId> m_jokers;
};

// Runs of length values, width cards each, at every start.
bool TryRuns(const CBeatSearch& search, int length, int width)
{
    for (int start = 1; start + length - 1 <= 13; ++start) {
        int want[BIG_JOKER_VALUE + 1] = {};
        for (int v = start; v < start + length; ++v) want[v] = width;
        if (search.Try(want)) return true;
    }
    return false;
}

}  // namespace

bool CCardArea::CanBeatTable() const
{
    CardId hand[HAND_SLOTS];
    if (GetHandList(SEAT_OWN, hand) == 0) return false;
    const CBeatSearch search(hand, m_tableCards, m_tableType);
    const int n = CountCardsInList(m_tableCards, HAND_SLOTS);

    // Plays of the table's size: singles, pairs, the triple with two more, runs.
    for (int v = 1; v <= 13; ++v) {
        int want[BIG_JOKER_VALUE + 1] = {};
        want[v] = n == 1 || n == 2 ? n : 3;
        if ((n == 1 || n == 2) && search.Try(want)) return true;
        if ((n == 5 || (m_tableType & (CT_TRIPLE | CT_TRIPLE_WITH_ONE))) && search.Try(want, 2)) return true;
    }
    if (n >= 5 && TryRuns(search, n, 1)) return true;
    if (n >= 6 && n % 2 == 0 && TryRuns(search, n / 2, 2)) return true;

    // Bombs of every value and size, the largest first; then the jokers alone.
    for (int v = 1; v <= 13; ++v) {
        for (int size = search.Held(v) + search.Jokers(); size >= BOMB_MIN_CARDS; --size) {
            int want[BIG_JOKER_VALUE + 1] = {};
            want[v] = size;
            if (search.Try(want)) return true;
        }
    }
    return search.Jokers() >= BOMB_MIN_CARDS && search.TryJokersAlone();
}
