// Card area: whether the selection may be thrown, the finders of the hint and the hint cycle.
#include "game/CardArea.h"

#include "game/GameState.h"
#include "rules/Cards.h"
#include "rules/RankSearch.h"
#include "rules/ZelkTableModel.h"

namespace {

// The natural rank table of a hand and its jokers, counted apart.
struct HandTables {
    RankCountTable Ranks{};
    int Jokers = 0;
    int Cards = 0;
};

// Jokers are counted while still in the table and removed before the ranks are made, so the
// finders see natural cards in Ranks. Three cards of value 7 and one joker give Ranks[7] = 3 and
// Jokers = 1.
HandTables MakeHandTables(const CZelkTableModel& engine, const CardId* hand)
{
    HandTables tables;
    CardCountTable counts{};
    tables.Cards = engine.MakeCountTable(hand, HAND_SLOTS, counts);
    tables.Jokers = engine.CountWildCards(counts);
    engine.RemoveWildCards(counts);
    engine.MakeRankTable(counts, tables.Ranks);
    return tables;
}

bool IsSearchedType(uint32_t t)
{
    switch (t) {
    case CT_SINGLE: case CT_PAIR: case CT_TRIPLE_WITH_PAIR: case CT_TRIPLE: case CT_TRIPLE_WITH_ONE:
    case CT_STRAIGHT: case CT_PAIR_RUN: case CT_BOMB:
        return true;
    default:
        return false;
    }
}

}  // namespace

bool CCardArea::IsNewRoundNow() const
{
    return m_host && m_host->IsTurnNewRound();
}

bool CCardArea::CanPlayNow() const
{
    return m_host && CanPlaySelection(m_host->GetTurnSeat(), m_host->IsTurnNewRound());
}

// Allows a triple form of three or four cards just for leading with the whole hand. Equal counts
// stand for the whole hand: four held and three selected gives false.
bool CCardArea::IsWholeHandTriple(const CZelkTableModel& engine, int count, const CardId* cards,
                                  bool newRound) const
{
    if (!newRound) return false;
    const int held = CountHand(SEAT_OWN);
    return (held == 3 || held == 4) && held == CountCardsInList(cards, count) &&
           engine.IsTripleForm(count, cards);
}

// wholeTriple is passed to Classify as the permission for a triple form. In a new round a
// recognised play is enough; otherwise ComparePlays must put it above the table's cards.
bool CCardArea::CanPlaySelection(int seat, bool newRound) const
{
    if (seat != SEAT_OWN) return false;
    CardId selection[HAND_SLOTS];
    if (GetSelected(SEAT_OWN, selection) == 0) return false;
    const CZelkTableModel engine(CLIENT_TABLE_MODEL_PARAMS);
    const bool wholeTriple = IsWholeHandTriple(engine, HAND_SLOTS, selection, newRound);
    // Jokers never form a play alone.
    if (wholeTriple && engine.IsAllWild(HAND_SLOTS, selection)) return false;
    PlayDesc desc{};
    if (!engine.Classify(HAND_SLOTS, selection, desc, wholeTriple)) return false;
    if (newRound) return true;
    PlayDesc table{};
    table.Type = m_tableType;
    return engine.ComparePlays(HAND_SLOTS, selection, desc, m_tableCards, table) > 0;
}

bool CCardArea::HasOnlyJokers(int seat) const
{
    CardId cards[HAND_SLOTS];
    const int n = GetHandCards(seat, cards);
    if (n == 0 || n > 4) return false;  // an empty hand holds no jokers
    for (int i = 0; i < n; ++i) {
        if (GetCardSuit(cards[i]) != JOKER_SUIT) return false;
    }
    return true;
}

// Selects the candidate in the own hand and judges that selection, so a finder's guess passes the
// same check as a player's own choice. The selection stays changed even when the answer is false.
bool CCardArea::OfferPlay(const CardId* out)
{
    SelectCards(SEAT_OWN, out);
    return CanPlayNow();
}

bool CCardArea::FindWholeHandWithJokers(const CardId* hand, CardId* out, bool& matched)
{
    const CZelkTableModel engine(CLIENT_TABLE_MODEL_PARAMS);
    const HandTables tables = MakeHandTables(engine, hand);
    int values = 0;
    // Ranks holds natural cards alone, so this counts the different natural values: two cards of
    // value 9 and a joker give 1 and qualify, while jokers alone give 0.
    for (const int count : tables.Ranks) values += count != 0;
    if (tables.Jokers == 0 || values != 1) return false;
    matched = true;
    for (int i = 0; i < HAND_SLOTS; ++i) out[i] = hand[i];
    if (OfferPlay(out)) return true;
    out[0] = NO_CARD;
    return false;
}

bool CCardArea::FindBeatingLastPlay(CardId* out)
{
    return FindBeatingPlay(out, m_tableCards, m_tableType);
}

bool CCardArea::FindBeatingPlay(CardId* out, const CardId* targetCards, uint32_t targetType)
{
    ClearCardList(out, HAND_SLOTS);
    const CZelkTableModel engine(CLIENT_TABLE_MODEL_PARAMS);
    const bool allowTriple = (targetType & (CT_TRIPLE | CT_TRIPLE_WITH_ONE)) != 0;
    PlayDesc target{};
    uint32_t t = engine.Classify(HAND_SLOTS, targetCards, target, allowTriple);
    // Classify may read the cards as another type than the one passed in; they are then described
    // anew as targetType, so that the search follows the caller's type.
    if (t != targetType) {
        target = PlayDesc{};
        engine.DescribeAsType(targetCards, HAND_SLOTS, targetType, target);
        t = target.Type;
    }
    if (!IsSearchedType(t)) return false;
    target.Type = t;

    CardId hand[HAND_SLOTS];
    GetHandList(SEAT_OWN, hand);
    bool matched = false;
    if (FindWholeHandWithJokers(hand, out, matched)) return true;
    // Jokers and one value that do not beat the table: automatic play tries nothing else.
    if (matched && m_autoPlay) return false;
    // The first four finders return false for a type that is not theirs, so a bomb is the fallback
    // for every searched type. Each finder clears out first, which removes what a failed one left.
    return FindBeatingSingle(hand, out, target) || FindBeatingPair(hand, out, target) ||
           FindBeatingTriple(hand, out, target) || FindBeatingRun(hand, out, target, targetCards) ||
           FindBeatingBomb(hand, out, target, targetCards);
}

bool CCardArea::FindBeatingSingle(const CardId* hand, CardId* out, const PlayDesc& target)
{
    ClearCardList(out, HAND_SLOTS);
    if (target.Type != CT_SINGLE) return false;
    const CZelkTableModel engine(CLIENT_TABLE_MODEL_PARAMS);
    const HandTables tables = MakeHandTables(engine, hand);
    int v = 0;
    // A value held once is asked for first, then one held twice, then three times, so a pair or
    // triple is broken just when no loose card will do.
    for (int held = 1; held <= 3 && !v; ++held) v = FindRankWithCountAbove(tables.Ranks, target.Value, held);
    int n = 0;
    if (v) engine.PickCardsOfValue(hand, out, HAND_SLOTS, n, v, 1);
    return n == 1 && OfferPlay(out);
}

bool CCardArea::FindBeatingPair(const CardId* hand, CardId* out, const PlayDesc& target)
{
    ClearCardList(out, HAND_SLOTS);
    if (target.Type != CT_PAIR) return false;
    const CZelkTableModel engine(CLIENT_TABLE_MODEL_PARAMS);
    const HandTables tables = MakeHandTables(engine, hand);
    if (tables.Cards < 2) return false;
    int n = 0;
    int v = FindRankWithCountAbove(tables.Ranks, target.Value, 2);
    if (!v) v = FindRankWithCountAbove(tables.Ranks, target.Value, 3);
    if (v) {
        engine.PickCardsOfValue(hand, out, HAND_SLOTS, n, v, 2);
    } else if (tables.Jokers > 0) {
        // Jokers come in last: one is spent on a single card when neither a pair nor a triple
        // above the target was found.
        v = FindRankWithCountAbove(tables.Ranks, target.Value, 1);
        if (v) {
            engine.PickCardsOfValue(hand, out, HAND_SLOTS, n, v, 1);
            engine.PickWildCards(hand, out, HAND_SLOTS, n, 1);
        }
    }
    return n == 2 && OfferPlay(out);
}

bool CCardArea::FindBeatingTriple(const CardId* hand, CardId* out, const PlayDesc& target)
{
    ClearCardList(out, HAND_SLOTS);
    if (target.Type != CT_TRIPLE && target.Type != CT_TRIPLE_WITH_ONE &&
        target.Type != CT_TRIPLE_WITH_PAIR) {
        return false;
    }
    const CZelkTableModel engine(CLIENT_TABLE_MODEL_PARAMS);
    const HandTables tables = MakeHandTables(engine, hand);
    // The answer is a triple with two more cards, 3 + 2 = 5, even when the table shows a triple
    // alone or with one.
    if (tables.Cards < 5) return false;
    const int t = FindRankWithCountAbove(tables.Ranks, target.Value, 3);
    if (!t) return false;
    int n = 0;
    engine.PickCardsOfValue(hand, out, HAND_SLOTS, n, t, 3);
    // Two values held once are the first choice to go along, one card of each. Failing that a pair
    // goes, or two cards of another triple, sought above t so that t is not picked again.
    const int s1 = FindRankWithCountAbove(tables.Ranks, 0, 1);
    const int s2 = s1 ? FindRankWithCountAbove(tables.Ranks, s1, 1) : 0;
    if (s1 && s2) {
        engine.PickCardsOfValue(hand, out, HAND_SLOTS, n, s1, 1);
        engine.PickCardsOfValue(hand, out, HAND_SLOTS, n, s2, 1);
    } else {
        int p = FindRankWithCountAbove(tables.Ranks, 0, 2);
        if (!p) p = FindRankWithCountAbove(tables.Ranks, t, 3);
        if (p) engine.PickCardsOfValue(hand, out, HAND_SLOTS, n, p, 2);
    }
    return n == 5 && OfferPlay(out);
}

bool CCardArea::FindBeatingRun(const CardId* hand, CardId* out, const PlayDesc& target,
                               const CardId* targetCards)
{
    ClearCardList(out, HAND_SLOTS);
    const int width = target.Type == CT_STRAIGHT ? 1 : target.Type == CT_PAIR_RUN ? 2 : 0;
    if (!width) return false;
    const CZelkTableModel engine(CLIENT_TABLE_MODEL_PARAMS);
    const HandTables tables = MakeHandTables(engine, hand);
    const int length = CountCardsInList(targetCards, HAND_SLOTS) / width;
    if (length <= 0 || tables.Cards < length) return false;
    // Groups of four or more are never broken up for a run.
    const auto fits = [&](int v) { return tables.Ranks[v] >= width && tables.Ranks[v] < 4; };
    // The search starts one above the target: for a straight of five with target value 3, values 4
    // to 8 are tried first. Jokers are not used, and the first start that fits decides, even if
    // OfferPlay refuses it.
    for (int start = target.Value + 1; start <= BIG_JOKER_VALUE; ++start) {
        int found = 0;
        while (start + found <= BIG_JOKER_VALUE && found < length && fits(start + found)) ++found;
        if (found < length) continue;
        int n = 0;
        for (int v = start; v < start + length; ++v) engine.PickCardsOfValue(hand, out, HAND_SLOTS, n, v, width);
        return n == length * width && OfferPlay(out);
    }
    return false;
}

bool CCardArea::FindBeatingBomb(const CardId* hand, CardId* out, const PlayDesc& target,
                                const CardId* targetCards)
{
    ClearCardList(out, HAND_SLOTS);
    const CZelkTableModel engine(CLIENT_TABLE_MODEL_PARAMS);
    const HandTables tables = MakeHandTables(engine, hand);
    const bool onBomb = target.Type == CT_BOMB;
    // A bomb on the table sets size a and value b: the same size needs a higher value, while a
    // larger size may have any, so 0 replaces b there. Against other plays the search begins at
    // the smallest bomb size with any value.
    const int a = onBomb ? CountCardsInList(targetCards, HAND_SLOTS) : BOMB_MIN_CARDS;
    const int b = onBomb ? target.Value : 0;
    if (tables.Cards < a) return false;
    int value = FindRankWithCountAbove(tables.Ranks, b, a);
    int naturals = a, wilds = 0;
    for (int held = a + 1; !value && held <= 8; ++held) {
        value = FindRankWithCountAbove(tables.Ranks, 0, held);
        naturals = held;
    }
    // Fewest jokers first, then the smallest bomb.
    for (int j = 1; !value && j <= tables.Jokers; ++j) {
        // Against a bomb of four of value 6, one joker is first tried with three cards of a value
        // above 6, then with four cards of any value. k - j is the number of natural cards and
        // stays at least 1.
        for (int k = a; !value && k <= 11; ++k) {
            if (k == j || k - j <= 0) continue;
            value = FindRankWithCountAbove(tables.Ranks, k == a ? b : 0, k - j);
            naturals = k - j;
            wilds = j;
        }
    }
    if (!value) return false;
    int n = 0;
    engine.PickCardsOfValue(hand, out, HAND_SLOTS, n, value, naturals);
    if (wilds) engine.PickWildCards(hand, out, HAND_SLOTS, n, wilds);  // a limit of 0 takes all
    return n == naturals + wilds && OfferPlay(out);
}

bool CCardArea::HasBeatingPlay(bool newRound)
{
    if (newRound) return false;
    CardId selection[HAND_SLOTS], scratch[HAND_SLOTS];
    GetSelected(SEAT_OWN, selection);
    const bool found = FindBeatingLastPlay(scratch);
    // The finders change the selection through OfferPlay, so the one from before the search is put
    // back.
    SelectCards(SEAT_OWN, selection);
    return found;
}

bool CCardArea::HintCycle(int& counter)
{
    CardId out[HAND_SLOTS];
    bool found = false;
    if (counter > 0) {
        CardId selection[HAND_SLOTS];
        GetSelected(SEAT_OWN, selection);
        // The last hint, if still selected, serves as the target, which moves the search upwards.
        // With value 5 on the table and loose 7 and 9 but no bomb, the calls offer 7, then 9, then
        // start over from the table with 7.
        found = FindBeatingPlay(out, selection, m_tableType);
        if (!found) counter = 0;
    }
    if (!found) found = FindBeatingPlay(out, m_tableCards, m_tableType);
    if (found) SelectCards(SEAT_OWN, out);
    RepaintHand(SEAT_OWN);
    if (m_host) m_host->UpdatePlayButton();
    ++counter;
    return found;
}
